/*
 * Builds the day's reminder list from three queries, in a fixed order: friends' birthdays within
 * kBirthdayDays, loans marked to ask about and not yet returned, then diary entries from this
 * month and day in earlier years. Each reminder carries the table and rowid of its row, so a
 * window can be opened on it. A birthday's next date comes from nextBirthday or nextLunarBirthday,
 * and the lunar one goes through ChineseDate's conversions in both directions.
 */
#include "TodayReminders.h"

#include "ChineseDate.h"
#include "CurrencyValue.h"
#include "Database.h"
#include "DateText.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TodayReminders", text);
}

constexpr int kBirthdayDays = 7;

} // namespace

QDate TodayReminders::nextBirthday(const QDate& birthday, const QDate& today)
{
    // Tries this year, then next, and returns the first date not before today. For example, a
    // birthday of 1990-03-05 with today 2024-12-30 finds 2024-03-05 already past and returns
    // 2025-03-05.
    for (int year = today.year(); year <= today.year() + 1; ++year) {
        QDate day(year, birthday.month(), birthday.day());
        if (!day.isValid())
            day = QDate(year, 2, 28);
        if (day >= today)
            return day;
    }
    return {};
}

QDate TodayReminders::nextLunarBirthday(const QDate& birthday, const QDate& today)
{
    const ChineseDate::Lunar born = ChineseDate::lunarOf(birthday);
    const int year = ChineseDate::lunarOf(today).year;
    // Returns the first lunar year's birthday, from the year before today's lunar year to the year
    // after, that converts to a day not before today.
    for (int y = year - 1; y <= year + 1; ++y) {
        // Born in a leap month: the birthday is kept in that month's common one; a thirtieth that
        // a year's month lacks falls on its twenty-ninth.
        std::optional<QDate> day = ChineseDate::gregorianOf(y, born.month, false, born.day);
        if (!day && born.day == 30)
            day = ChineseDate::gregorianOf(y, born.month, false, 29);
        if (day && *day >= today)
            return *day;
    }
    return {};
}

QList<TodayReminders::Reminder> TodayReminders::of(Database& db, const QDate& today)
{
    QList<Reminder> reminders;
    db.forEachRow(
        QStringLiteral("SELECT rowid, Name, Birthday, BirthCal FROM Friend WHERE Birthday IS NOT NULL"), {},
        [&](const QVariantList& row) {
            const auto birthday = toDate(row.at(2));
            if (!birthday)
                return true;
            // Only a BirthCal of 农历 (after trimming) uses the lunar calendar; any other value,
            // empty included, uses the Gregorian one.
            const bool lunar = row.at(3).toString().trimmed() == tr("农历");
            const QDate next = lunar ? nextLunarBirthday(*birthday, today) : nextBirthday(*birthday, today);
            const qint64 days = today.daysTo(next);
            // An invalid next date means no birthday was found. Otherwise days is never negative,
            // because both searches return only days on or after today.
            if (!next.isValid() || days > kBirthdayDays)
                return true;
            // For example, 3 days ahead to 5 March reads 3天后(3月5日).
            const QString when = days == 0   ? tr("今天")
                                 : days == 1 ? tr("明天")
                                             : tr("%1天后(%2月%3日)").arg(days).arg(next.month()).arg(next.day());
            // The age is counted in the birthday's own calendar. For example, born 1990-03-05 with
            // a Gregorian next birthday of 2025-03-05 gives 35.
            const int age = lunar ? ChineseDate::lunarOf(next).year - ChineseDate::lunarOf(*birthday).year
                                  : next.year() - birthday->year();
            reminders.append(
                {Reminder::Kind::Birthday,
                 tr("%1 %2过%3岁%4生日").arg(row.at(1).toString(), when).arg(age).arg(lunar ? tr("农历") : QString()),
                 QStringLiteral("Friend"), row.at(0).toLongLong()});
            return true;
        });
    // Lists loans whose IfAsk is 是 and whose IfReturn is empty or anything but 已还. The amount
    // falls back to ? when Money cannot be read, and the days out fall back to 日期不详 without a
    // date.
    db.forEachRow(QStringLiteral("SELECT rowid, Name, Money, Date, Tag FROM Bill WHERE trim(IfAsk) = '是' AND "
                                 "(IfReturn IS NULL OR trim(IfReturn) <> '已还')"),
                  {}, [&](const QVariantList& row) {
                      const auto since = toDate(row.at(3));
                      const auto units = currencyUnits(row.at(2));
                      const QString amount = units ? yuanText(*units) : QStringLiteral("?");
                      const QString out = since ? tr("已%1天").arg(since->daysTo(today)) : tr("日期不详");
                      const QString tag = row.at(4).toString().trimmed();
                      reminders.append({Reminder::Kind::Loan,
                                        tr("%1 %2 %3元未还,%4,需要追问").arg(row.at(1).toString(), tag, amount, out),
                                        QStringLiteral("Bill"), row.at(0).toLongLong()});
                      return true;
                  });
    // Dates are matched as text. The pattern %-MM-dd catches this month and day in any year, and
    // Date < today's ISO date keeps today's own entry out, so the list runs oldest year first.
    db.forEachRow(
        QStringLiteral("SELECT rowid, Date, Mention FROM Diary WHERE Date LIKE ? AND Date < ? ORDER BY Date"),
        {QStringLiteral("%-") + today.toString(QStringLiteral("MM-dd")), isoDate(today)}, [&](const QVariantList& row) {
            const auto day = toDate(row.at(1));
            if (!day)
                return true;
            // The mention is collapsed to single spaces and cut to 40 characters.
            reminders.append({Reminder::Kind::Diary,
                              tr("那年今日(%1年):%2").arg(day->year()).arg(row.at(2).toString().simplified().left(40)),
                              QStringLiteral("Diary"), row.at(0).toLongLong()});
            return true;
        });
    return reminders;
}
