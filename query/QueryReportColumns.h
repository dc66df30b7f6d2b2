#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <optional>

// Where the columns of the banded query report go, from the number of result columns: every
// column the same width (3.9 cm up to 6 columns, 2.0 cm up to 12, 1.3 cm beyond), side by side
// from the left margin. Lengths in twips, 567 to the centimetre.
class QueryReportColumns {
public:
    static constexpr int kTwipsPerCm = 567;
    static constexpr int kMaxColumns = 22;
    static constexpr int kMargin = 1440; // each of the four page margins

    struct Paper {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
    };

    explicit QueryReportColumns(int columns) : m_columns(columns) {}

    int columns() const { return m_columns; }
    // Column width in centimetres.
    float columnCm() const;
    // Width of each column's box.
    int columnWidth() const;
    // Left edge of column i, from 0.
    int columnLeft(int i) const;
    // Width of the report: the sum of the boxes, each rounded to whole twips.
    int reportWidth() const;

    // Whether the report and its margins fit paper of that width, with at most 22 columns.
    bool fits(int paperWidthTwips) const;
    // The smallest paper the report fits: A4 upright, A4 across, A3 across; none beyond.
    std::optional<Paper> paper() const;

private:
    int m_columns;
};
