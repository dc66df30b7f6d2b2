/*
 * Expands the % placeholders of one label's text for one page, copying every other character as it
 * is.
 */
#include "ReportPlaceholders.h"

QString expandPlaceholders(const QString& text, const PageContext& context)
{
    // Text with no % sign is returned as it is, without building a new string.
    if (!text.contains(u'%'))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A % as the last character has no letter after it, so it is copied as it is.
        if (c != u'%' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        switch (text.at(i + 1).unicode()) {
        case 'd':
        case 'D':
            result += context.today.toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case 'p':
            result += QString::number(context.page);
            break;
        case 'P':
            result += context.pageCount > 0 ? QString::number(context.pageCount) : QStringLiteral("…");
            break;
        case 'i':
            result += context.title;
            break;
        // An unknown letter copies only the %; the `continue` skips the `++i` below, so the next
        // character is read again and may start a placeholder itself. For example, "%%p" on page 3
        // gives "%3".
        default:
            result += c;
            continue;
        }
        // Skips the letter just replaced, so it is not copied as well.
        ++i;
    }
    return result;
}
