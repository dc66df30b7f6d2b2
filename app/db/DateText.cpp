/*
 * Turns date and time text into Qt values and dates back into stored text. parseDateText first
 * tries a quick reader that only takes the exact stored form, and uses the general pattern only
 * when the text does not have that shape. parseDateTimeText relies on parseDateText to accept the
 * whole text, then reads the time after the first blank or T. isoDate writes four-digit years back
 * in the form the quick reader takes.
 */
#include "DateText.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

int digitAt(const QString& text, int i)
{
    // Only ASCII 0-9 count; any other character gives -1.
    const char16_t c = text.at(i).unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// "2003-01-05" as stored: read without the general pattern, which costs more than the rest of
// reading a row. Anything else, even a valid form, answers nothing here.
std::optional<QDate> storedFormDate(const QString& text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const int d = digitAt(text, i);
            if (d < 0)
                return std::nullopt;
            parts[p] = parts[p] * 10 + d;
        }
    // Fields are not range-checked here: "2003-02-30" yields an invalid QDate, which the caller
    // rejects.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

std::optional<QDate> parseDateText(const QString& text)
{
    // Text with the stored shape is settled here either way: an impossible day gives nothing
    // without trying the general pattern.
    if (const auto stored = storedFormDate(text))
        return stored->isValid() ? stored : std::nullopt;
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    // A time part, when present, must be a real time of day, so "2003-01-05 25:00" gives nothing
    // even though only the date is returned.
    if (match.hasCaptured(4) && !QTime::isValid(match.captured(4).toInt(), match.captured(5).toInt(),
                                                match.hasCaptured(6) ? match.captured(6).toInt() : 0))
        return std::nullopt;
    return date;
}

QString withFullYear(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{2})([-/]\d{1,2}[-/]\d{1,2})\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return text;
    const int year = match.captured(1).toInt();
    // The pivot is at 30: "29-1-1" becomes "2029-1-1" and "30-1-1" becomes "1930-1-1"; month, day
    // and separators are kept as typed.
    return QString::number(year < 30 ? 2000 + year : 1900 + year) + match.captured(2);
}

std::optional<QTime> parseTimeText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.hasCaptured(3) ? match.captured(3).toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTimeText(const QString& text)
{
    const auto date = parseDateText(text);
    if (!date)
        return std::nullopt;
    const QString trimmed = text.trimmed();
    // parseDateText has already accepted the whole text, so the first blank or T after trimming
    // marks where the time begins; "1959-2-8 15:02" splits at index 8, leaving "15:02".
    const int space = int(trimmed.indexOf(QRegularExpression(QStringLiteral("[ T]"))));
    if (space < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = parseTimeText(trimmed.mid(space + 1));
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

QString isoDate(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Invalid dates and years without four digits go to Qt's formatter; the rest are written digit
    // by digit, 2003 giving 2, 0, 0 and 3 from /1000, /100%10, /10%10 and %10.
    if (!date.isValid() || year < 1000 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

std::optional<QDate> toDate(const QVariant& value)
{
    // Only these three types are read: a number or any other variant gives nothing, and a
    // QDateTime keeps only its date.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional(value.toDateTime().date()) : std::nullopt;
    case QMetaType::QString:
        return parseDateText(value.toString());
    default:
        return std::nullopt;
    }
}
