#include "DaySettlement.h"

#include "CurrencyValue.h"
#include "DateText.h"
#include "Schema.h"

DaySettlement::DaySettlement(Database& db) : Settlement(db) {}

// Days are stored as yyyy-MM-dd text: a day is its own key and its own range text, and the
// ledger is read in stretches of days through the index on Curency(Date). Days another program
// wrote otherwise (2005/3/7, " 2005-3-7", "2005-03-07 10:30") are summed under the day the program
// reads them as; an index of their own finds them for a run over a few changed days.
const Settlement::Level& DaySettlement::level() const
{
    static const QString odd = QString::fromLatin1(kOddDayCondition);
    static const QString canonical = QStringLiteral("\"Date\" GLOB '%1'").arg(QLatin1String(kCanonicalDayGlob));
    static const Level day{
        QStringLiteral("DayFee"),
        QStringLiteral("Date"),
        QStringLiteral("DayTotal"),
        QStringLiteral("BINARY"),
        QStringLiteral("Curency"),
        QStringLiteral("Date"),
        QStringLiteral("Date"),
        QStringLiteral("coalesce(sum(CASE WHEN OutIn = '收入' THEN %1 ELSE 0 END), 0)").arg(currencyUnitsSql("Fee")),
        QStringLiteral("coalesce(sum(CASE WHEN OutIn = '支出' THEN %1 ELSE 0 END), 0)").arg(currencyUnitsSql("Fee")),
        QStringLiteral("k"),
        QStringLiteral("SELECT min(d) FROM (SELECT * FROM (SELECT \"Date\" AS d FROM Curency WHERE %1 "
                       "ORDER BY \"Date\" LIMIT 1) UNION ALL SELECT min(qb_day(\"Date\")) FROM Curency WHERE %2)")
            .arg(canonical, odd),
        QStringLiteral("SELECT max(d) FROM (SELECT * FROM (SELECT \"Date\" AS d FROM Curency WHERE %1 "
                       "ORDER BY \"Date\" DESC LIMIT 1) UNION ALL SELECT max(qb_day(\"Date\")) FROM Curency WHERE %2)")
            .arg(canonical, odd),
        QStringLiteral("rowid IN (SELECT rowid FROM Curency WHERE \"Date\" IN (SELECT changed FROM "
                       "temp.qb_settlement_changed) UNION ALL SELECT rowid FROM Curency WHERE %1)")
            .arg(odd),
        QStringLiteral("MonthFee"),
        QStringLiteral("substr(changed, 1, 4) || '年' || substr(changed, 6, 2) || '月'"),
        QStringLiteral("NOT (k GLOB '%1')").arg(QLatin1String(kCanonicalDayGlob)),
        QStringLiteral("qb_day(%1)"),
    };
    return day;
}

std::optional<QString> DaySettlement::rangeValue(const QString& text) const
{
    if (const auto date = parseDateText(text))
        return isoDate(*date);
    return std::nullopt;
}

QString DaySettlement::boxText(const QString& value) const
{
    if (const auto date = parseDateText(value))
        return isoDate(*date);
    return value;
}

QStringList DaySettlement::blockStarts(const QString& first, const QString& last) const
{
    return dayBlockStarts(first, last);
}
