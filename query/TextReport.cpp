/*
 * Writes a fixed-column text report. headerLine pads the captions, valueText cleans each value,
 * and appendCell fits it to width + 1 screen columns through DisplayWidth. write emits the title,
 * rules and captions, each row through forEachRow, then the closing rule and date, buffering UTF-8
 * bytes and flushing at 1 MiB. writeFile commits its QSaveFile only when write succeeded.
 */
#include "TextReport.h"

#include "DisplayWidth.h"
#include "PrivateFile.h"
#include "RecordSet.h"
#include "TextCheck.h"
#include "VbFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Only leading whitespace is dropped. Trailing blanks stay, and the fitting pads or cuts them
// anyway.
QString leftTrimmed(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return start == 0 ? text : text.mid(start);
}

} // namespace

TextReport::TextReport(QString title, QStringList captions, QVector<int> widths)
    : m_title(std::move(title)), m_captions(std::move(captions)), m_widths(std::move(widths))
{
}

QString TextReport::headerLine() const
{
    QString header;
    for (qsizetype i = 0; i < m_captions.size(); ++i) {
        const QString h = m_captions.at(i).trimmed();
        // Example: caption "日期" at width 10 takes 4 columns, gets 6 blanks, then one more. A wider
        // caption has its padding clamped to 0 and pushes later captions right.
        const int pad = m_widths.value(i) - DisplayWidth::of(h);
        header += h + QString(std::max(pad, 0), u' ') + u' ';
    }
    return header;
}

int TextReport::totalWidth() const
{
    int total = 0;
    for (qsizetype i = 0; i < m_captions.size(); ++i)
        total += m_widths.value(i) + 1;
    return total;
}

QString TextReport::valueText(const QVariant& value)
{
    QString text = plainText(value);
    // Line breaks, tabs and control characters (an escape would start a terminal sequence in
    // the viewer) are written as blanks. Most values have none and are not copied.
    const auto unwritable = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t' || isControlCharacter(c); };
    if (std::any_of(text.cbegin(), text.cend(), unwritable))
        std::replace_if(text.begin(), text.end(), unwritable, QChar(u' '));
    return leftTrimmed(text);
}

void TextReport::appendCell(QString& line, QStringView text, qsizetype j) const
{
    // A negative width is clamped to 0, so every column keeps at least its one blank.
    DisplayWidth::appendFitted(line, text, std::max(m_widths.value(j), 0) + 1);
}

QString TextReport::rowLine(const QStringList& values) const
{
    QString line;
    for (qsizetype j = 0; j < values.size(); ++j)
        appendCell(line, leftTrimmed(values.at(j)), j);
    return line;
}

bool TextReport::write(QIODevice& out, RecordSet& rows, const QDate& printDate) const
{
    // Written in pieces, so that a long result is never held twice in memory.
    QByteArray bytes;
    const auto put = [&](const QString& line) {
        bytes += line.toUtf8();
        bytes += kLineEnd;
        if (bytes.size() < (1 << 20))
            return true;
        const bool written = out.write(bytes) == bytes.size();
        bytes.clear();
        return written;
    };
    const QString rule(totalWidth(), u'_');
    bool ok = true;
    for (const QString& line : {m_title.trimmed(), QString(26, u'_'), QString(), headerLine(), QString(), rule})
        ok = put(line) && ok;
    QString line; // one row's text, its room kept from row to row
    const auto each = [&](const QVector<QVariant>& values) {
        line.resize(0);
        for (qsizetype j = 0; j < values.size(); ++j)
            appendCell(line, valueText(values.at(j)), j);
        return put(line);
    };
    // The && stops at the first failure: no rows are walked and no more lines are put. A record
    // set that is not open gives the header and footer with no rows.
    ok = ok && (!rows.isOpen() || rows.forEachRow(each));
    ok = ok && put(rule) &&
         put(QString(16, u' ') + QCoreApplication::translate("TextReport", "打印日期:") +
             printDate.toString(QStringLiteral("yyyy-MM-dd")));
    return ok && out.write(bytes) == bytes.size();
}

bool TextReport::writeFile(const QString& path, RecordSet& rows, const QDate& printDate) const
{
    QSaveFile file(path);
    if (!PrivateFile::openForWriting(file))
        return false;
    if (!write(file, rows, printDate)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
