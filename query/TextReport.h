#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class RecordSet;

// The query result as a text file in fixed columns, for a fixed-width viewer: the title, a rule,
// the column captions, a rule, one line per row, a rule and the print date. Column j takes
// width(j) + 1 screen columns: the value and at least one blank, or the value cut to that width.
// Widths are counted on screen (a Chinese character takes two columns and is never cut in half),
// so every column starts at its fixed place. UTF-8, lines ending with CR LF.
class TextReport {
public:
    TextReport(QString title, QStringList captions, QVector<int> widths);

    // The caption line: each caption padded to its width and one blank; a longer one is whole.
    QString headerLine() const;
    // The sum over the columns of width + 1.
    int totalWidth() const;
    QString rowLine(const QStringList& values) const;

    // The whole file, rows from the record set's first row to its last.
    bool write(QIODevice& out, RecordSet& rows, const QDate& printDate) const;
    bool writeFile(const QString& path, RecordSet& rows, const QDate& printDate) const;

    // The text of one value in the file: blanks at its start dropped, line breaks and tabs as
    // blanks so that the row stays on one line.
    static QString valueText(const QVariant& value);

private:
    // A value and the blank after it, cut or padded to column j and that blank.
    void appendCell(QString& line, QStringView text, qsizetype j) const;
    QString m_title;
    QStringList m_captions;
    QVector<int> m_widths;
};
