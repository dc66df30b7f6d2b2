#pragma once

#include <QString>
#include <QStringList>

// Where the columns of the banded query report go, from the number of result columns: every
// column the same width (3.9 cm up to 6 columns, 2.0 cm up to 12, 1.3 cm beyond), side by side
// from the left margin, under one caption line. Lengths in twips, 567 to the centimetre.
class ReportLayout {
public:
    static constexpr int kTwipsPerCm = 567;
    static constexpr int kMaxColumns = 22;
    static constexpr int kMargin = 1440; // each of the four page margins

    explicit ReportLayout(int columns) : m_columns(columns) {}

    int columns() const { return m_columns; }
    // Column width in centimetres.
    float columnCm() const;
    // Target length of each caption in the caption line, in bytes (two per character).
    int captionBytes() const;
    // Width of each column's box.
    int columnWidth() const;
    // Left edge of column i, from 0.
    int columnLeft(int i) const;
    // Width of the report: the sum of the boxes, each rounded to whole twips.
    int reportWidth() const;
    // Width of the page-header rules and caption label.
    int ruleWidth() const;

    // The caption line: up to 12 columns each caption padded with blanks towards its column's
    // share, counting two bytes per character; beyond 12 the captions one blank apart.
    QString captionLine(const QStringList& captions) const;

    // Whether the report and its margins fit paper of that width, with at most 22 columns.
    bool fits(int paperWidthTwips) const;

private:
    int m_columns;
};
