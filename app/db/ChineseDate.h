#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The Chinese calendar of a day, by ICU's Chinese calendar (Beijing time): its lunar month and
// day, the solar term that begins on it, and the festival it is.
namespace ChineseDate {

struct Lunar {
    int year = 0;  // the Gregorian year the lunar year begins in
    int month = 0; // 1 to 12
    bool leap = false;
    int day = 0; // 1 to 30
};

Lunar lunarOf(const QDate& day);
// 正月初一, 闰四月十五, 冬月廿三, 腊月三十.
QString lunarText(const Lunar& lunar);
// Only the day (初一 is shown as its month: 正月).
QString shortLunarText(const Lunar& lunar);

// The Gregorian day of a lunar date in lunar year `year`; nothing when that year has no such
// day (a leap month it lacks, a thirtieth of a short month).
std::optional<QDate> gregorianOf(int year, int month, bool leap, int day);

// The solar term (立春 ... 大寒) whose moment falls on this day, Beijing time; empty for none.
// Computed from the sun's apparent longitude.
QString solarTermOf(const QDate& day);

// 除夕, 春节, 元宵, 清明, 端午, 七夕, 中秋, 重阳; empty for none.
QString festivalOf(const QDate& day);

} // namespace ChineseDate
