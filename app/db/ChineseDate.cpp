/*
 * Converts dates to and from the Chinese lunar calendar and names lunar days, solar terms and
 * festivals. lunarOf and gregorianOf go through one ICU Chinese calendar per thread, set to
 * Beijing time, and take each day at noon so the date cannot slip across midnight. gregorianOf
 * checks its answer by converting it back. solarTermOf compares the sun's ecliptic longitude at
 * the day's start and end and names any 15° boundary crossed between them. festivalOf uses both
 * the lunar date and the terms.
 */
#include "ChineseDate.h"

#include <QTimeZone>
#include <cmath>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace {

// A calendar of ICU's for Beijing time; one a thread, since a calendar is not shared.
icu::Calendar& chinese()
{
    // Made once per thread, on first use, and reused by every later call on that thread.
    thread_local const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(
            icu::TimeZone::createTimeZone("Asia/Shanghai"), icu::Locale("zh_CN@calendar=chinese"), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return *calendar;
}

// Noon of the day in Beijing, in ICU's milliseconds.
UDate noonOf(const QDate& day)
{
    // A fixed UTC+8 offset, so the result does not depend on the machine's time zone.
    return UDate(QDateTime(day, QTime(12, 0), QTimeZone(8 * 3600)).toMSecsSinceEpoch());
}

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// The sun's apparent ecliptic longitude in degrees at a Julian day (low precision, about 0.01°).
double sunLongitude(double julianDay)
{
    // t counts Julian centuries from JD 2451545.0.
    const double t = (julianDay - 2451545.0) / 36525.0;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                     (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = radians(125.04 - 1934.136 * t);
    // Mean longitude plus the equation of centre, less the aberration and nutation terms, folded
    // into [0, 360).
    const double apparent = l0 + c - 0.00569 - 0.00478 * std::sin(omega);
    return std::fmod(std::fmod(apparent, 360.0) + 360.0, 360.0);
}

// The Julian day of midnight beginning a day in Beijing.
double julianDayOf(const QDate& day)
{
    // QDate's Julian day begins at noon UT. Subtracting 0.5 reaches midnight UT, and subtracting
    // 8/24 more reaches midnight in Beijing.
    return double(day.toJulianDay()) - 0.5 - 8.0 / 24.0;
}

// Indexed by longitude divided by 15, starting from 春分 at 0°. For example, 冬至 at 270° is index 18.
const char* const kTerms[24] = {"春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑",
                                "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬",
                                "小雪", "大雪", "冬至", "小寒", "大寒", "立春", "雨水", "惊蛰"};

} // namespace

ChineseDate::Lunar ChineseDate::lunarOf(const QDate& day)
{
    icu::Calendar& calendar = chinese();
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(noonOf(day), status);
    Lunar lunar;
    // ICU months count from 0, so adding 1 gives 1 to 12.
    lunar.month = calendar.get(UCAL_MONTH, status) + 1;
    lunar.leap = calendar.get(UCAL_IS_LEAP_MONTH, status) != 0;
    lunar.day = calendar.get(UCAL_DATE, status);
    // The extended year counts from 2637 BC.
    lunar.year = calendar.get(UCAL_EXTENDED_YEAR, status) - 2637;
    return lunar;
}

QString ChineseDate::lunarText(const Lunar& lunar)
{
    static const QStringList months{"正月", "二月", "三月", "四月", "五月", "六月",
                                    "七月", "八月", "九月", "十月", "冬月", "腊月"};
    static const QStringList digits{"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    QString day;
    // Days 1–10 are 初一 to 初十, 11–19 are 十一 to 十九, 20 is 二十, 21–29 are 廿一 to 廿九, and 30 is 三十. For
    // example, 23 gives 廿三.
    if (lunar.day <= 10)
        day = QStringLiteral("初") + digits.value(lunar.day);
    else if (lunar.day < 20)
        day = QStringLiteral("十") + digits.value(lunar.day - 10);
    else if (lunar.day == 20)
        day = QStringLiteral("二十");
    else if (lunar.day < 30)
        day = QStringLiteral("廿") + digits.value(lunar.day - 20);
    else
        day = QStringLiteral("三十");
    return (lunar.leap ? QStringLiteral("闰") : QString()) + months.value(lunar.month - 1) + day;
}

QString ChineseDate::shortLunarText(const Lunar& lunar)
{
    const QString whole = lunarText(lunar);
    // The first day shows its month; the others their day.
    if (lunar.day == 1)
        return whole.left(whole.size() - 2);
    return whole.right(2);
}

std::optional<QDate> ChineseDate::gregorianOf(int year, int month, bool leap, int day)
{
    icu::Calendar& calendar = chinese();
    UErrorCode status = U_ZERO_ERROR;
    // Cleared and made strict so an impossible field fails at getTime instead of rolling into the
    // next month. Leniency is restored afterwards because lunarOf shares this calendar on the same
    // thread.
    calendar.clear();
    calendar.setLenient(false);
    calendar.set(UCAL_EXTENDED_YEAR, year + 2637);
    calendar.set(UCAL_MONTH, month - 1);
    calendar.set(UCAL_IS_LEAP_MONTH, leap ? 1 : 0);
    calendar.set(UCAL_DATE, day);
    calendar.set(UCAL_HOUR_OF_DAY, 12);
    const UDate when = calendar.getTime(status);
    calendar.setLenient(true);
    if (U_FAILURE(status))
        return std::nullopt;
    const QDate found = QDateTime::fromMSecsSinceEpoch(qint64(when), QTimeZone(8 * 3600)).date();
    // A leap month the year does not have comes back as another month: no such day.
    const Lunar back = lunarOf(found);
    // Converting the result back rejects any date ICU adjusted, such as a thirtieth in a 29-day
    // month.
    if (back.month != month || back.leap != leap || back.day != day)
        return std::nullopt;
    return found;
}

QString ChineseDate::solarTermOf(const QDate& day)
{
    const double start = sunLongitude(julianDayOf(day));
    const double end = sunLongitude(julianDayOf(day) + 1.0);
    // A term falls on the day whose longitude crosses a multiple of 15° before the next midnight.
    // For example, 14.98° to 15.96° gives indexes 0 and 1, naming 清明. The % 24 makes 359.5° to
    // 0.5° name 春分.
    const int before = int(start / 15.0);
    const int after = int(end / 15.0) % 24;
    if (before == after)
        return QString();
    return QString::fromUtf8(kTerms[after]);
}

QString ChineseDate::festivalOf(const QDate& day)
{
    const Lunar lunar = lunarOf(day);
    if (!lunar.leap) {
        // Each lunar date is keyed as month × 100 + day; for example, the eighth month's fifteenth
        // is 815.
        switch (lunar.month * 100 + lunar.day) {
        case 101:
            return QStringLiteral("春节");
        case 115:
            return QStringLiteral("元宵");
        case 505:
            return QStringLiteral("端午");
        case 707:
            return QStringLiteral("七夕");
        case 815:
            return QStringLiteral("中秋");
        case 909:
            return QStringLiteral("重阳");
        default:
            break;
        }
    }
    // The last day of the year, whether the twelfth month has 29 days or 30.
    const Lunar next = lunarOf(day.addDays(1));
    if (next.month == 1 && next.day == 1 && !next.leap)
        return QStringLiteral("除夕");
    // 清明 is a solar term rather than a lunar date, so it is found through solarTermOf.
    if (solarTermOf(day) == QStringLiteral("清明"))
        return QStringLiteral("清明");
    return QString();
}
