/*
 * Turns values into whole ten-thousandths of a yuan by reading their decimal text digit by digit,
 * so the digits as written decide the rounding and no binary fraction enters. A double is first
 * written in its shortest decimal form and then read the same way. Whole numbers are scaled
 * directly, and out-of-range values give nothing. currencyUnitsSql wraps an expression in the
 * program's SQL function that applies the same rule.
 */
#include "CurrencyValue.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace {

// Decimal text (blanks around it, a sign, digits with one optional point, an optional exponent)
// rounded to ten-thousandths without passing through binary floating point.
std::optional<qint64> unitsOfDecimalText(const QString& text)
{
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    QString digits;
    // With no point in the text, every digit lies before it.
    int pointAt = -1; // digits before the point
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && pointAt < 0)
            pointAt = int(digits.size());
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (pointAt < 0)
        pointAt = int(digits.size());
    // The exponent only moves the point: "1.5e3" keeps digits "15" and sets pointAt to 4.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        bool ok = false;
        const int exponent = s.mid(i + 1).toInt(&ok);
        // The bound keeps pointAt and unitDigits small ints.
        if (!ok || exponent > 1000 || exponent < -1000)
            return std::nullopt;
        pointAt += exponent;
        i = int(s.size());
    }
    if (i != s.size())
        return std::nullopt;

    // Units are the digits up to the fourth place after the point; the fifth rounds them.
    const int unitDigits = pointAt + 4;
    qint64 units = 0;
    for (int d = 0; d < unitDigits; ++d) {
        // Places past the written digits count as zeros, as an exponent requires.
        const int digit = d >= 0 && d < digits.size() ? digits[d].digitValue() : 0;
        // Checked before multiplying, so units never passes kMaxCurrencyUnits.
        if (units > (kMaxCurrencyUnits - digit) / 10)
            return std::nullopt;
        units = units * 10 + digit;
    }
    const int roundingAt = std::max(unitDigits, 0);
    if (unitDigits >= 0 && roundingAt < digits.size() && digits[roundingAt].digitValue() >= 5) {
        if (units == kMaxCurrencyUnits)
            return std::nullopt;
        ++units;
    }
    return negative ? -units : units;
}

} // namespace

std::optional<qint64> currencyUnits(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return unitsOfDecimalText(value.toString());
    case QMetaType::Bool:
        // True counts as one yuan.
        return value.toBool() ? kCurrencyScale : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 whole = value.toLongLong();
        // The limit is 900,719,925,474 whole yuan.
        if (whole > kMaxCurrencyUnits / kCurrencyScale || whole < -kMaxCurrencyUnits / kCurrencyScale)
            return std::nullopt;
        return whole * kCurrencyScale;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return unitsOfDecimalText(QString::number(d, 'g', QLocale::FloatingPointShortest));
    }
    default:
        return std::nullopt;
    }
}

QString currencyUnitsSql(const QString& amount)
{
    return QStringLiteral("qb_units(%1)").arg(amount);
}
