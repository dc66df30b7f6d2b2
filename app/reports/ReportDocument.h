#pragma once

#include "PlacedItem.h"
#include "ReportLayout.h"
#include "ReportPlaceholders.h"
#include "ReportSource.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// A report layout over its rows, laid out on pages. Pages are laid out as far as the page asked
// for, so the first page of a long report shows at once; the rest follow in slices
// (layOutRows), and %P reads "…" until the last page is laid out. Printing and PDF lay out every
// page first. Only where each page starts is kept, and a page is laid out again from its own
// rows whenever it is drawn, so a long report costs no more memory than a short one. One painter
// routine draws a page for the preview, the printer and PDF alike.
class ReportDocument {
public:
    ReportDocument(ReportLayout layout, std::shared_ptr<const ReportSource> source, QDate today);

    const ReportLayout& layout() const { return m_layout; }
    int rowCount() const { return m_rowCount; }

    // The paper, orientation and margins the pages are laid out for (the layout's own at first).
    QPageLayout pageLayout() const { return m_page; }
    void setPageLayout(const QPageLayout& page);
    // False when the report is wider than the paper less its left and right margins.
    bool fitsPaper() const;
    // The page's size and margins in twips.
    QSizeF paperTwips() const;
    QMarginsF marginsTwips() const;

    // Lays out every page first.
    int pageCount() const;
    // Whether the page count is known yet.
    bool pageCountKnown() const { return m_paginated; }
    // Lays out the pages as far as this one (0-based); false when the report has no such page.
    bool hasPage(int page) const;
    // Lays out up to `rows` more rows; true once every page is laid out.
    bool layOutRows(int rows) const;
    // The pages laid out so far (the last of them may still grow).
    int pagesLaidOut() const { return int(m_pageFirstRow.size()); }
    // What page `page` (0-based) shows, in twips from its top-left margin: the layout as data.
    QList<PlacedItem> pageItems(int page) const;

    // Draws a page; the painter's unit is one twip and its origin the paper's top-left corner.
    void paintPage(QPainter& painter, int page) const;
    // Every page onto a printer or PDF writer already set to pageLayout(); false when the device
    // could not be opened.
    bool render(QPagedPaintDevice& device) const;
    bool print(QPrinter& printer) const;
    bool exportPdf(const QString& path) const;

private:
    struct ItemStyle {
        QFont font;
        QFontMetricsF metrics;
        int lineHeight = 0;
        int column = -1; // field boxes: the source column
        // Advances of single characters, filled as they are met (NaN: not yet measured); shared
        // by the items of one font.
        std::shared_ptr<std::vector<float>> advances;
    };
    using Band = ReportLayout::Band;

    void prepare();
    void paginate() const;
    const ItemStyle& style(Band band, int index) const { return m_styles[int(band)][index]; }
    int sectionHeight(Band band) const;
    int detailHeight(int row) const;
    QString fieldText(const ReportItem& item, const ItemStyle& style, int row) const;
    QStringList wrap(const QString& text, const ItemStyle& style, int width) const;
    bool fitsOneLine(const QString& text, const ItemStyle& style, int width) const;
    qreal advance(const ItemStyle& style, QChar c) const;
    void placeSection(QList<PlacedItem>& out, Band band, int top, int row, const PageContext* context) const;
    int bodyBottom() const;

    ReportLayout m_layout;
    std::shared_ptr<const ReportSource> m_source;
    QDate m_today;
    QPageLayout m_page;
    int m_rowCount = 0;
    std::vector<ItemStyle> m_styles[5];

    mutable bool m_paginated = false;
    mutable std::vector<int> m_pageFirstRow; // where each page's rows begin
    mutable int m_footerPage = 0;            // the page with the report footer
    mutable int m_nextRow = 0;               // the first row not yet laid out
    mutable int m_y = 0;                     // where it goes on the last page
    mutable int m_pageTop = 0;               // where that page's rows begin
};
