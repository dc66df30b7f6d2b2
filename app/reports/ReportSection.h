#pragma once

#include "ReportItem.h"

#include <QList>

// A band of a report: its items and its height in twips. A report declares its sections in a few
// chained calls:
//     layout.pageHeader().label(tr("姓名"), 567, 1134).label(tr("电话"), 1701, 1134).rule(330);
class ReportSection {
public:
    // 0 (the default) makes the section as tall as its lowest item.
    ReportSection& setHeight(int twips);
    ReportSection& label(const QString& text, int left, int width, int top = 0);
    // A label in the title font (larger, bold).
    ReportSection& title(const QString& text, int left, int width, int top = 0);
    // A field box; it may grow by default, so a long value wraps onto more lines.
    ReportSection& field(const QString& name, int left, int width, int top = 0);
    ReportSection& rule(int top, int left = 0, int width = 0);
    ReportSection& frame(int left, int top, int width, int height);
    ReportSection& add(const ReportItem& item);

    // The item added last, to change what the short calls do not set.
    ReportItem& last() { return m_items.last(); }

    const QList<ReportItem>& items() const { return m_items; }
    QList<ReportItem>& items() { return m_items; }
    int declaredHeight() const { return m_height; }
    bool isEmpty() const { return m_items.isEmpty() && m_height == 0; }

private:
    QList<ReportItem> m_items;
    int m_height = 0;
};
