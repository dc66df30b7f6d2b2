/*
 * Computes the report's horizontal geometry from the column count alone. columnCm picks the width
 * band, columnWidth and columnLeft turn it into twips, and paper tries three sheets, smallest
 * first, through fits.
 */
#include "QueryReportColumns.h"

#include <QSize>
#include <cmath>

float QueryReportColumns::columnCm() const
{
    if (m_columns > 12)
        return 1.3f;
    if (m_columns >= 7)
        return 2.0f;
    return 3.9f;
}

int QueryReportColumns::columnWidth() const
{
    // Example: 5 columns are 3.9 cm each, and 567 × 3.9 = 2211.3 rounds to 2211 twips.
    return int(std::lround(float(kTwipsPerCm) * columnCm()));
}

int QueryReportColumns::columnLeft(int i) const
{
    // The left edge is rounded from i × the exact width, not from i × columnWidth. At 1.3 cm a box
    // is 737 twips, yet column 10 starts at 7371.
    return int(std::lround(float(i) * float(kTwipsPerCm) * columnCm()));
}

int QueryReportColumns::reportWidth() const
{
    return m_columns * columnWidth();
}

bool QueryReportColumns::fits(int paperWidthTwips) const
{
    // Example: 13 columns give 13 × 737 + 2880 = 12461, more than A4 upright (595 pt × 20 = 11900)
    // but within A4 across (16840).
    return m_columns >= 1 && m_columns <= kMaxColumns && reportWidth() + 2 * kMargin <= paperWidthTwips;
}

std::optional<QueryReportColumns::Paper> QueryReportColumns::paper() const
{
    for (const Paper candidate :
         {Paper{QPageSize::A4, QPageLayout::Portrait}, Paper{QPageSize::A4, QPageLayout::Landscape},
          Paper{QPageSize::A3, QPageLayout::Landscape}}) {
        const QSize size = QPageSize::sizePoints(candidate.size);
        // The width across is the short side upright and the long side across.
        const int across = candidate.orientation == QPageLayout::Portrait ? size.width() : size.height();
        // Points to twips: 20 to the point.
        if (fits(across * 20))
            return candidate;
    }
    return std::nullopt;
}
