/*
 * Turns a record set into comma-separated bytes. cellText gives each value its text and guards
 * text that looks like a formula, field quotes that text when needed, and write gathers the rows
 * into a buffer that goes to the device whenever it reaches 1 MiB. writeFile wraps write in a
 * QSaveFile, so commit is reached only when every write succeeded, and the writing is cancelled
 * otherwise.
 */
#include "CsvExport.h"

#include "PrivateFile.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QSaveFile>
#include <algorithm>

QString CsvExport::field(const QString& text)
{
    const bool plain = std::none_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; });
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvExport::cellText(const QVariant& value)
{
    const QString text = plainText(value);
    if (value.typeId() != QMetaType::QString || text.isEmpty())
        return text;
    // A spreadsheet takes a text that begins so for a formula (=HYPERLINK(...)); with a quote
    // before it, it shows the text as it is. Numbers and dates are written unchanged.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only string values get the quote: the text "-5" becomes "'-5", while an int -5 is not a
    // QString and stays "-5".
    return formulaStarts.contains(text.at(0)) ? u'\'' + text : text;
}

QString CsvExport::record(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << field(f);
    return out.join(u',') + QStringLiteral("\r\n");
}

bool CsvExport::write(QIODevice& out, RecordSet& rows) const
{
    // The UTF-8 byte-order mark goes first, ahead of the caption record.
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += record(m_captions).toUtf8();
    bool written = true;
    QString line; // one row's text, its room kept from row to row
    const auto each = [&](const QVector<QVariant>& values) {
        line.resize(0);
        for (qsizetype j = 0; j < values.size(); ++j) {
            if (j > 0)
                line += u',';
            line += field(cellText(values.at(j)));
        }
        line += QLatin1String("\r\n");
        bytes += line.toUtf8();
        // Each row is appended to the buffer, which is written once it holds at least 1 MiB.
        // Returning written hands a failed write back through forEachRow's result.
        if (bytes.size() >= (1 << 20)) {
            written = out.write(bytes) == bytes.size();
            bytes.clear();
        }
        return written;
    };
    // A record set that is not open gives a file with only the mark and the captions.
    if (rows.isOpen() && !rows.forEachRow(each))
        return false;
    return out.write(bytes) == bytes.size();
}

bool CsvExport::writeFile(const QString& path, RecordSet& rows) const
{
    QSaveFile file(path);
    if (!PrivateFile::openForWriting(file))
        return false;
    if (!write(file, rows)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
