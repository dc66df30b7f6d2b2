/*
 * Holds a report's declared settings behind chaining setters and derives two values from them: the
 * page layout for printers and writers, and the report's width when none is set.
 */
#include "ReportLayout.h"

#include <algorithm>

// The %i title is the caption until setTitle replaces it.
ReportLayout::ReportLayout(const QString& name, const QString& caption)
    : m_name(name), m_caption(caption), m_title(caption)
{
}

ReportLayout& ReportLayout::setTitle(const QString& title)
{
    m_title = title;
    return *this;
}

ReportLayout& ReportLayout::setSource(const QString& source)
{
    m_source = source;
    return *this;
}

ReportLayout& ReportLayout::setPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    m_paper = paper;
    m_orientation = orientation;
    return *this;
}

ReportLayout& ReportLayout::setMargins(int left, int top, int right, int bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
    return *this;
}

QPageLayout ReportLayout::pageLayout() const
{
    // Millimetres, not points: paper sizes in points are rounded to whole points.
    const qreal mm = 25.4 / kTwipsPerInch;
    // Converts twips to millimetres: the default 567-twip side margins become 10 mm, and the
    // 720-twip top and bottom margins become 12.7 mm.
    const QMarginsF margins(m_margins.left() * mm, m_margins.top() * mm, m_margins.right() * mm,
                            m_margins.bottom() * mm);
    QPageLayout layout(QPageSize(m_paper), m_orientation, margins, QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

ReportLayout& ReportLayout::setFont(const QString& family, qreal pointSize)
{
    m_fontFamily = family;
    m_fontPointSize = pointSize;
    return *this;
}

ReportLayout& ReportLayout::setWidth(int twips)
{
    m_width = twips;
    return *this;
}

int ReportLayout::width() const
{
    if (m_width > 0)
        return m_width;
    // Every section counts, and an empty layout is 0 wide.
    int right = 0;
    for (const ReportSection& section : m_sections)
        for (const ReportItem& item : section.items())
            right = std::max(right, item.left + item.width);
    return right;
}
