/*
 * Formats a value by a classic pattern. vbFormat picks the path: a pattern with an unquoted 0 or #
 * sends a numeric value to formatNumber, which chooses the positive, negative or zero section and
 * lays out its digits in formatNumberSection. Any other pattern turns the value into a moment
 * through toMoment and writes its fields in formatDateTime. A value that fits neither path, and
 * any empty pattern, falls back to plainText. Each helper reads the pattern left to right,
 * toggling a quoted flag at every double quote.
 */
#include "VbFormat.h"

#include "DateText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

bool isDigitPlace(QChar c)
{
    return c == u'0' || c == u'#';
}

// Splits a pattern on ";" outside double quotes.
QStringList sections(const QString& pattern)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (const QChar c : pattern) {
        // The quote characters stay in each part for formatNumberSection to strip, and a ; inside
        // quotes is literal: "0;(0)" gives "0" and "(0)", and a pattern without ; gives one part.
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

bool isNumberPattern(const QString& pattern)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && isDigitPlace(c))
            return true;
    }
    return false;
}

QString formatNumberSection(double value, const QString& section)
{
    // Literal text before and after the digit places, and the digit places themselves.
    QString prefix, suffix, places;
    bool quoted = false, seenPlaces = false, placesDone = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        // A backslash makes the next character literal, going to the prefix until digit places
        // begin and to the suffix after them.
        if (!quoted && c == u'\\' && i + 1 < section.size()) {
            (seenPlaces ? suffix : prefix) += section.at(++i);
            continue;
        }
        const bool placeChar = !quoted && (isDigitPlace(c) || ((c == u',' || c == u'.') && !placesDone));
        // Digit places start at the first unquoted 0, # or point, then take in commas, points and
        // digits until another character ends them; a comma before any digit place stays prefix
        // text.
        if (placeChar && !placesDone && (seenPlaces || isDigitPlace(c) || c == u'.')) {
            seenPlaces = true;
            places += c;
            continue;
        }
        if (seenPlaces)
            placesDone = true;
        (seenPlaces ? suffix : prefix) += c;
    }

    // From "#,##0.00": intPart "#,##0", fracPart "00", so grouping is on, one integer digit is
    // forced, and exactly two decimals are kept.
    const int point = places.indexOf(u'.');
    const QString intPart = point < 0 ? places : places.left(point);
    const QString fracPart = point < 0 ? QString() : places.mid(point + 1);
    const bool thousands = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int maxDecimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minDecimals = int(fracPart.count(u'0'));

    // Half away from zero, as people round money. A value too large for that arithmetic has no
    // fraction left to round and is written out in full.
    const double scale = std::pow(10.0, maxDecimals);
    const double scaled = std::fabs(value) * scale;
    // The 1e-9 nudge lets a product that falls just short of .5, such as 2.675 times 100, still
    // round up to 268.
    const double rounded =
        std::isfinite(scaled) && scaled < 1e300 ? std::round(scaled + 1e-9) / scale : std::fabs(value);
    QString digits = QString::number(rounded, 'f', maxDecimals);
    QString whole = digits, fraction;
    if (const int dot = int(digits.indexOf(u'.')); dot >= 0) {
        whole = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    // Trailing zeros go down to the count of 0 decimal places: with "#.##", 0.5 gives digits
    // "0.50" and fraction "5", and with no 0 before the point the whole part is emptied, giving
    // ".5".
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (thousands) {
        // Commas are inserted every three digits from the right after zero padding, so "1234567"
        // becomes "1,234,567".
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString number = whole;
    // The point is written when decimals remain or are forced; a pattern ending in a bare point,
    // such as "0.", keeps its point.
    if (point >= 0 && (!fraction.isEmpty() || minDecimals > 0))
        number += u'.' + fraction;
    else if (point >= 0 && maxDecimals == 0)
        number += u'.';
    return prefix + number + suffix;
}

QString formatNumber(double value, const QString& pattern)
{
    // Infinity and NaN are never stored; nothing sensible can be shown for them.
    if (!std::isfinite(value))
        return QString();
    const QStringList parts = sections(pattern);
    // A non-empty negative section gets the magnitude, so "0;(0)" writes -5 as "(5)" with no
    // minus; an empty one falls back to the first section.
    if (value < 0 && parts.size() >= 2 && !parts.at(1).isEmpty())
        return formatNumberSection(-value, parts.at(1));
    if (value == 0 && parts.size() >= 3 && !parts.at(2).isEmpty())
        return formatNumberSection(value, parts.at(2));
    const QString text = formatNumberSection(value, parts.at(0));
    // A value that rounds to zero shows no sign.
    const bool showsDigits = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return value < 0 && showsDigits ? u'-' + text : text;
}

QString formatDateTime(const QDateTime& moment, const QString& pattern)
{
    QString out;
    bool afterHour = false;
    bool quoted = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            out += c;
            ++i;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        // A run groups letters that are equal ignoring case, so "yyyy" and "YYYY" are one token; a
        // letter not handled below is copied as its whole run.
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;
        const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
        switch (lower.unicode()) {
        case 'y':
            out += run >= 3 ? QString::number(moment.date().year()).rightJustified(4, u'0')
                            : two(moment.date().year() % 100);
            break;
        case 'm':
            // An m right after an hour token means minutes and uses up the flag, so in "hh:mm" the
            // mm is minutes while a later m is a month again.
            if (afterHour) {
                out += run >= 2 ? two(moment.time().minute()) : QString::number(moment.time().minute());
                afterHour = false;
            } else {
                out += run >= 2 ? two(moment.date().month()) : QString::number(moment.date().month());
            }
            break;
        case 'd':
            out += run >= 2 ? two(moment.date().day()) : QString::number(moment.date().day());
            break;
        case 'h':
            out += run >= 2 ? two(moment.time().hour()) : QString::number(moment.time().hour());
            afterHour = true;
            break;
        case 'n':
            out += run >= 2 ? two(moment.time().minute()) : QString::number(moment.time().minute());
            break;
        case 's':
            out += run >= 2 ? two(moment.time().second()) : QString::number(moment.time().second());
            break;
        default:
            out += pattern.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

std::optional<QDateTime> toMoment(const QVariant& value)
{
    // Dates become midnight moments and a time alone is put on a fixed base day; a string is tried
    // first as a date, taking the text after its first blank as the time, then as a time alone.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        const QString text = value.toString();
        if (const auto date = parseDateText(text)) {
            const int space = int(text.trimmed().indexOf(u' '));
            const auto time = space > 0 ? parseTimeText(text.trimmed().mid(space + 1)) : std::nullopt;
            return QDateTime(*date, time.value_or(QTime(0, 0)));
        }
        if (const auto time = parseTimeText(text))
            return QDateTime(QDate(1899, 12, 30), *time);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString plainText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return isoDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Whole doubles below 1e15 print as integers, so 3.0 gives "3"; others keep 15 significant
        // digits, so 0.1 + 0.2 gives "0.3".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

QString vbFormat(const QVariant& value, const QString& pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (pattern.isEmpty())
        return plainText(value);
    if (isNumberPattern(pattern)) {
        bool ok = false;
        // Text is trimmed before parsing, so " 12.5 " formats as a number; text that is not a
        // number comes back as plain text.
        const double number =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        return ok ? formatNumber(number, pattern) : plainText(value);
    }
    if (const auto moment = toMoment(value))
        return formatDateTime(*moment, pattern);
    return plainText(value);
}
