/*
 * Builds a section's item list through chained calls. Each short call fills one ReportItem and
 * appends it through add(), then returns the section so the next call can chain. Afterwards,
 * last() lets the caller change what the short call left at its defaults.
 */
#include "ReportSection.h"

ReportSection& ReportSection::setHeight(int twips)
{
    m_height = twips;
    return *this;
}

ReportSection& ReportSection::label(const QString& text, int left, int width, int top)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Label;
    item.text = text;
    item.left = left;
    item.width = width;
    item.top = top;
    return add(item);
}

// Adds a plain label, then changes the item just appended to 16 points and bold. This relies on
// label() appending exactly one item.
ReportSection& ReportSection::title(const QString& text, int left, int width, int top)
{
    label(text, left, width, top);
    last().pointSize = 16;
    last().bold = true;
    return *this;
}

ReportSection& ReportSection::field(const QString& name, int left, int width, int top)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Field;
    item.text = name;
    item.left = left;
    item.width = width;
    item.top = top;
    // Turned on here so a long field value wraps onto more lines; a caller can turn it off again
    // through last().
    item.canGrow = true;
    return add(item);
}

ReportSection& ReportSection::rule(int top, int left, int width)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Rule;
    item.left = left;
    item.top = top;
    item.width = width;
    // A rule always gets a fixed 15-twip height; only its position and width come from the caller.
    item.height = 15;
    return add(item);
}

ReportSection& ReportSection::frame(int left, int top, int width, int height)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Frame;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    return add(item);
}

// Appends a copy of the item, so changing the caller's item later leaves the section as it is.
ReportSection& ReportSection::add(const ReportItem& item)
{
    m_items.append(item);
    return *this;
}
