#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;
class RecordSet;

// The query result as comma-separated values for a spreadsheet: UTF-8 with a byte-order mark
// (so that Chinese opens correctly), the captions as the first record, CR LF between records,
// and a field in double quotes, its quotes doubled, when it holds a comma, a quote or a line break.
class CsvExport {
public:
    explicit CsvExport(QStringList captions) : m_captions(std::move(captions)) {}

    static QString field(const QString& text);
    // A value as its cell's text: a text that a spreadsheet would take for a formula (it begins
    // with =, +, -, @, a tab or a carriage return) gets a quote before it.
    static QString cellText(const QVariant& value);
    static QString record(const QStringList& fields);

    bool write(QIODevice& out, RecordSet& rows) const;
    bool writeFile(const QString& path, RecordSet& rows) const;

private:
    QStringList m_captions;
};
