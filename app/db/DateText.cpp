#include "DateText.h"

#include <QDateTime>
#include <QRegularExpression>

std::optional<QDate> parseDateText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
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
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> toDate(const QVariant& value)
{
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
