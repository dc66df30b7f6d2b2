/*
 * Maps a column's declared type to a field type, and converts a value written in a window into the
 * form its field stores, or into nothing when it does not fit. Text is trimmed before it is
 * parsed. Dates and times are parsed by the DateText helpers. Currency goes through the exact
 * ten-thousandths of CurrencyValue. Integers are range-checked rather than wrapped.
 */
#include "ColumnValue.h"

#include "CurrencyValue.h"
#include "DateText.h"
#include "TextCheck.h"
#include "VbFormat.h"

#include <cmath>

QString quotedName(const QString& name)
{
    // Each inner quote is doubled, so a"b becomes "a""b".
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

FieldType typeFromDeclaration(const QString& declared)
{
    const QString upper = declared.toUpper();
    if (upper.startsWith(QLatin1String("MEMO")))
        return FieldType::Memo;
    // DATETIME is tested before DATE because "DATE" is also a prefix of "DATETIME".
    if (upper.startsWith(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (upper.startsWith(QLatin1String("DATE")))
        return FieldType::Date;
    if (upper.startsWith(QLatin1String("TIME")))
        return FieldType::Time;
    if (upper.startsWith(QLatin1String("CURRENCY")))
        return FieldType::Currency;
    if (upper.startsWith(QLatin1String("BOOLEAN")))
        return FieldType::Boolean;
    // These are substring tests, so BIGINT gives Integer and DOUBLE PRECISION gives Number; any
    // declaration matching none of them is Text.
    if (upper.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("DOUB")) ||
        upper.contains(QLatin1String("FLOA")) || upper.contains(QLatin1String("NUM")))
        return FieldType::Number;
    return FieldType::Text;
}

bool isNumericField(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Number || type == FieldType::Currency ||
           type == FieldType::Boolean;
}

std::optional<QVariant> convertForField(const QVariant& value, FieldType type)
{
    // An empty value converts successfully to a null value for every type, so a cleared cell is
    // accepted rather than refused.
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Only string values yield text; for any other type `text` stays empty, so the text parsers
    // below find nothing in it.
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString stored = plainText(value);
        if (hasControlCharacters(stored))
            return std::nullopt;
        return QVariant(stored);
    }
    case FieldType::Date:
        if (const auto date = toDate(value))
            return QVariant(*date);
        return std::nullopt;
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
            return value;
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        if (const auto moment = parseDateTimeText(text))
            return QVariant(*moment);
        return std::nullopt;
    case FieldType::Time: {
        if (value.typeId() == QMetaType::QTime)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(value.toDateTime().time());
        if (const auto time = parseTimeText(text))
            return QVariant(*time);
        // Text of a date, a space and a time gives only the time after the first space.
        const int space = int(text.indexOf(u' '));
        if (space > 0 && parseDateText(text.left(space)))
            if (const auto time = parseTimeText(text.mid(space + 1)))
                return QVariant(*time);
        return std::nullopt;
    }
    case FieldType::Currency:
        // Stored rounded to four decimals, the amount the settlements sum.
        if (const auto units = currencyUnits(isText ? QVariant(text) : value))
            return QVariant(currencyAmount(*units));
        return std::nullopt;
    case FieldType::Integer:
    case FieldType::Number:
    case FieldType::Boolean: {
        bool ok = false;
        double number = 0;
        // Reading through toLongLong first keeps a value such as 9007199254740993 exact, where a
        // double would round it.
        if (isText && (type == FieldType::Integer || type == FieldType::Boolean)) {
            // Whole numbers are read exactly; only a written fraction goes through a double.
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return QVariant::fromValue<qlonglong>(whole);
        }
        if (isText)
            number = text.toDouble(&ok);
        else if (value.typeId() == QMetaType::Bool)
            number = value.toBool() ? 1 : 0, ok = true;
        else if (value.canConvert<double>() && value.typeId() != QMetaType::QDate)
            number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        if (type == FieldType::Integer || type == FieldType::Boolean) {
            // Beyond 64 bits a whole number does not fit the field: a mismatch, not a wrapped value.
            constexpr double limit = 9223372036854775808.0;
            if (number >= limit || number < -limit)
                return std::nullopt;
            return QVariant::fromValue<qlonglong>(std::llround(number));
        }
        return QVariant(number);
    }
    }
    // Reached only for a type value outside the enumeration.
    return std::nullopt;
}
