#pragma once

#include <QVariant>
#include <optional>

// Amounts in yuan are currency: exact to four decimal places. A currency field (declared with
// FieldType::Currency) stores every value rounded to 4 places, so that the double it holds is the
// one nearest to a whole number of ten-thousandths of a yuan; sums are then taken over those
// whole numbers, which add up exactly at every level.

inline constexpr qint64 kCurrencyScale = 10000;
// The largest whole number of ten-thousandths that a double holds exactly (2^53 - 1), that is
// 900,719,925,474.0991 yuan.
inline constexpr qint64 kMaxCurrencyUnits = 9007199254740991;

// A value as whole ten-thousandths of a yuan, rounded half away from zero at the fifth decimal
// as it is written ("1.23456" -> 12346), the decimal digits taken as typed (a double is read
// through its shortest decimal form, so 1.00005 rounds up). Nothing when the value is not a
// finite number or lies beyond kMaxCurrencyUnits.
std::optional<qint64> currencyUnits(const QVariant& value);

// Whole ten-thousandths back as yuan: the double nearest to the decimal amount.
inline double currencyAmount(qint64 units)
{
    return double(units) / double(kCurrencyScale);
}

// Whole ten-thousandths as yuan text with two decimals: 123400 gives "12.34".
inline QString yuanText(qint64 units)
{
    return QString::number(currencyAmount(units), 'f', 2);
}

// The SQL expression that reads a currency column (or any amount expression) as whole
// ten-thousandths, for exact sums, by the rule currencyUnits() follows: qb_units(x). The
// function is the program's own, so the expression goes into queries, never into the file.
QString currencyUnitsSql(const QString& amount);
