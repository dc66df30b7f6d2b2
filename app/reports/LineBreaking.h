#pragma once

#include <QString>
#include <QStringList>

// Where report text breaks into lines: after a blank, or before or after an ideograph, but never
// before closing punctuation; anywhere where a line must break.
namespace LineBreaking {

// Ideographs and kana: a line may break before or after any of them.
bool breaksAround(QChar c);
// Closing punctuation (，。、）》 and the like) never starts a line.
bool mayStartLine(QChar c);

// Breaks text into lines no wider than `width`, each character as wide as `advance(c)` says.
// Line feeds end lines; blanks where a line broke are not carried to the next one. A width of 0
// or less breaks only at line feeds.
template <typename Advance> QStringList wrap(const QString& text, int width, Advance advance)
{
    QStringList lines;
    const QStringList paragraphs = text.split(u'\n');
    for (QString paragraph : paragraphs) {
        paragraph.remove(u'\r');
        if (width <= 0) {
            lines << paragraph;
            continue;
        }
        qsizetype start = 0;
        while (true) {
            qreal used = 0;
            qsizetype end = start;
            qsizetype lastBreak = -1; // a line may end before this index
            while (end < paragraph.size()) {
                const QChar c = paragraph.at(end);
                const qreal a = advance(c);
                if (used + a > width && end > start)
                    break;
                used += a;
                ++end;
                if (end < paragraph.size() && mayStartLine(paragraph.at(end)) &&
                    (c.isSpace() || breaksAround(c) || breaksAround(paragraph.at(end))))
                    lastBreak = end;
            }
            if (end < paragraph.size() && lastBreak > start)
                end = lastBreak;
            lines << paragraph.mid(start, end - start);
            start = end;
            // Blanks where a line broke are not carried to the next one.
            while (start < paragraph.size() && paragraph.at(start).isSpace())
                ++start;
            if (start >= paragraph.size())
                break;
        }
    }
    return lines;
}

} // namespace LineBreaking
