/*
 * Turns a report layout and its source rows into pages measured in twips, and draws them. prepare
 * works out the fonts, line heights, source columns and shared advance caches of the items once.
 * layOutRows walks the rows in slices and records only the first row of each page; hasPage and
 * pageCount drive it as far as they need. pageItems rebuilds a page's items from those rows on
 * every call, and paintPage draws them for a preview, a printer or a PDF writer. setPageLayout
 * discards the pagination, so the next query lays the pages out again.
 */
#include "ReportDocument.h"

#include "LineBreaking.h"
#include "Messages.h"
#include "PdfTextRepair.h"
#include "PrivateFile.h"
#include "VbFormat.h"

#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kRulePen = 15;   // three quarters of a point
constexpr int kBorderPen = 10; // half a point
constexpr int kTextGap = 57;   // a millimetre kept free at the right of a text, so columns never touch

// Example: a 1440-twip box wraps its text at 1383 twips, while a box of 114 twips or less keeps
// its full width.
int textWidth(int boxWidth)
{
    return boxWidth > 2 * kTextGap ? boxWidth - kTextGap : boxWidth;
}

constexpr qreal kTwipsPerMm = kTwipsPerInch / 25.4;

} // namespace

ReportDocument::ReportDocument(ReportLayout layout, std::shared_ptr<const ReportSource> source, QDate today)
    : m_layout(std::move(layout)), m_source(std::move(source)), m_today(today), m_page(m_layout.pageLayout())
{
    m_rowCount = m_source ? m_source->rowCount() : 0;
    prepare();
}

void ReportDocument::prepare()
{
    // Styles follow the order of each section's items, so index i of m_styles[band] belongs to
    // item i. Items with the same font key share one advance cache.
    QHash<QString, std::shared_ptr<std::vector<float>>> advancesOfFont;
    for (int band = 0; band < 5; ++band) {
        m_styles[band].clear();
        for (const ReportItem& item : m_layout.section(Band(band)).items()) {
            // Font sizes in twips: the painter draws in twips on every device.
            QFont font(m_layout.fontFamily());
            const qreal points = item.pointSize > 0 ? item.pointSize : m_layout.fontPointSize();
            // A point is 20 twips, so a 9-point font gets a pixel size of 180.
            font.setPixelSize(qRound(points * 20));
            font.setBold(item.bold);
            QFontMetricsF metrics(font);
            // -1 for every item that is not a field box, and for all items when there is no
            // source.
            const int column = item.kind == ReportItem::Kind::Field && m_source ? m_source->fieldIndex(item.text) : -1;
            auto& advances = advancesOfFont[font.key()];
            if (!advances)
                advances = std::make_shared<std::vector<float>>(0x10000, std::numeric_limits<float>::quiet_NaN());
            m_styles[band].push_back({font, metrics, int(std::ceil(metrics.lineSpacing())), column, advances});
        }
    }
}

void ReportDocument::setPageLayout(const QPageLayout& page)
{
    // The report keeps its own margins on any paper.
    m_page = QPageLayout(page.pageSize(), page.orientation(), m_layout.pageLayout().margins(QPageLayout::Millimeter),
                         QPageLayout::Millimeter);
    m_page.setMode(QPageLayout::FullPageMode);
    // Clearing the page starts makes the next layOutRows start again from the first row, using the
    // new paper height.
    m_paginated = false;
    m_pageFirstRow.clear();
}

QSizeF ReportDocument::paperTwips() const
{
    return m_page.fullRect(QPageLayout::Millimeter).size() * kTwipsPerMm;
}

QMarginsF ReportDocument::marginsTwips() const
{
    return m_page.margins(QPageLayout::Millimeter) * kTwipsPerMm;
}

bool ReportDocument::fitsPaper() const
{
    const QMarginsF margins = marginsTwips();
    // Paper sizes are not whole twips (A4 is 11905.5 twips wide): compare whole twips.
    return m_layout.width() + qRound(margins.left() + margins.right()) <= qRound(paperTwips().width());
}

int ReportDocument::sectionHeight(Band band) const
{
    const ReportSection& section = m_layout.section(band);
    // A declared height wins even when items reach below it. Otherwise the lowest item bottom is
    // used, and an empty section is 0 high.
    int height = section.declaredHeight();
    if (height > 0)
        return height;
    const auto& styles = m_styles[int(band)];
    for (int i = 0; i < section.items().size(); ++i) {
        const ReportItem& item = section.items().at(i);
        height = std::max(height, item.top + (item.height > 0 ? item.height : styles[i].lineHeight));
    }
    return height;
}

QString ReportDocument::fieldText(const ReportItem& item, const ItemStyle& style, int row) const
{
    // Items with no resolved column show empty text; when there is no source, that is every item.
    if (style.column < 0)
        return QString();
    const QVariant value = m_source->value(row, style.column);
    return item.format.isEmpty() ? plainText(value) : vbFormat(value, item.format);
}

qreal ReportDocument::advance(const ItemStyle& style, QChar c) const
{
    // The cache is written through the shared pointer, which lets this const method fill it.
    // Surrogate halves are measured one by one.
    float& known = (*style.advances)[c.unicode()];
    if (std::isnan(known))
        known = float(style.metrics.horizontalAdvance(c));
    return known;
}

bool ReportDocument::fitsOneLine(const QString& text, const ItemStyle& style, int width) const
{
    qreal sum = 0;
    for (const QChar c : text) {
        // A newline sends the text to the full wrap, even when the text is short.
        if (c == u'\n')
            return false;
        sum += advance(style, c);
    }
    return sum <= width;
}

QStringList ReportDocument::wrap(const QString& text, const ItemStyle& style, int width) const
{
    // Lines are broken by adding up the advances of single characters: shaping every value of a
    // long report would cost seconds, and CJK text has no kerning to lose.
    return LineBreaking::wrap(text, width, [&](QChar c) { return advance(style, c); });
}

int ReportDocument::detailHeight(int row) const
{
    const ReportSection& section = m_layout.section(Band::Detail);
    // The row starts from the section's fixed height, and only growable field boxes can make it
    // taller. Example: a box at top 60 whose text wraps to 3 lines of 240 twips makes the row at
    // least 780 high.
    int height = sectionHeight(Band::Detail);
    const auto& styles = m_styles[int(Band::Detail)];
    for (int i = 0; i < section.items().size(); ++i) {
        const ReportItem& item = section.items().at(i);
        if (item.kind != ReportItem::Kind::Field || !item.canGrow)
            continue;
        const ItemStyle& style = styles[i];
        const QString text = fieldText(item, style, row);
        // Most values fit on one line: measure the wrapping only for those that do not.
        if (fitsOneLine(text, style, textWidth(item.width)))
            continue;
        const int lines = int(wrap(text, style, textWidth(item.width)).size());
        const int boxHeight = std::max(item.height, lines * style.lineHeight);
        height = std::max(height, item.top + boxHeight);
    }
    return height;
}

int ReportDocument::bodyBottom() const
{
    const QMarginsF margins = marginsTwips();
    const int pageHeight = int(paperTwips().height() - margins.top() - margins.bottom());
    return pageHeight - sectionHeight(Band::PageFooter);
}

bool ReportDocument::layOutRows(int rows) const
{
    if (m_paginated)
        return true;
    // An empty page list means layout has not begun or was reset by setPageLayout. The first
    // page's rows start below both the report header and the page header.
    if (m_pageFirstRow.empty()) {
        m_pageFirstRow.assign(1, 0);
        m_nextRow = 0;
        m_pageTop = m_y = sectionHeight(Band::ReportHeader) + sectionHeight(Band::PageHeader);
    }
    const int bottom = bodyBottom();
    const int pageHeaderHeight = sectionHeight(Band::PageHeader);
    // The sum is widened to 64 bits, so paginate's INT_MAX plus m_nextRow cannot overflow; the
    // result is capped at the row count.
    const int end = int(std::min<qint64>(qint64(m_nextRow) + rows, m_rowCount));
    for (; m_nextRow < end; ++m_nextRow) {
        const int height = detailHeight(m_nextRow);
        // A row taller than a whole page still gets a page of its own.
        if (m_y + height > bottom && m_y > m_pageTop) {
            m_pageFirstRow.push_back(m_nextRow);
            // Later pages carry only the page header, so their rows start right below it.
            m_y = m_pageTop = pageHeaderHeight;
        }
        m_y += height;
    }
    if (m_nextRow < m_rowCount)
        return false;
    const int footer = sectionHeight(Band::ReportFooter);
    // A report footer that does not fit after the last row opens a page that holds no rows; that
    // page's first row is the row count itself.
    if (footer > 0 && m_y + footer > bottom && m_y > m_pageTop)
        m_pageFirstRow.push_back(m_rowCount);
    m_footerPage = int(m_pageFirstRow.size()) - 1;
    m_paginated = true;
    return true;
}

void ReportDocument::paginate() const
{
    layOutRows(std::numeric_limits<int>::max());
}

bool ReportDocument::hasPage(int page) const
{
    // A page is whole once the next one has begun, or all pages are laid out.
    while (!m_paginated && int(m_pageFirstRow.size()) < page + 2)
        layOutRows(256);
    return page >= 0 && page < int(m_pageFirstRow.size());
}

int ReportDocument::pageCount() const
{
    paginate();
    return int(m_pageFirstRow.size());
}

void ReportDocument::placeSection(QList<PlacedItem>& out, Band band, int top, int row, const PageContext* context) const
{
    const ReportSection& section = m_layout.section(band);
    const auto& styles = m_styles[int(band)];
    const int reportWidth = m_layout.width();
    // A detail row's height depends on its own values, so a bordered box can stretch down to the
    // row's foot.
    const int sectionBottom = band == Band::Detail ? top + detailHeight(row) : top + sectionHeight(band);
    for (int i = 0; i < section.items().size(); ++i) {
        const ReportItem& item = section.items().at(i);
        const ItemStyle& style = styles[i];
        PlacedItem placed;
        placed.kind = item.kind;
        placed.source = item.text;
        placed.border = item.border;
        placed.pointSize = item.pointSize > 0 ? item.pointSize : m_layout.fontPointSize();
        placed.bold = item.bold;
        placed.alignment = item.alignment;
        int width = item.width;
        if (item.kind == ReportItem::Kind::Rule && width <= 0)
            width = std::max(0, reportWidth - item.left);
        int height = item.height > 0 ? item.height : style.lineHeight;
        if (item.kind == ReportItem::Kind::Label || item.kind == ReportItem::Kind::Field) {
            const QString text = item.kind == ReportItem::Kind::Label
                                     ? (context ? expandPlaceholders(item.text, *context) : item.text)
                                     : fieldText(item, style, row);
            placed.lines = wrap(text, style, textWidth(width));
            if (item.canGrow) {
                height = std::max(height, int(placed.lines.size()) * style.lineHeight);
                // A bordered box in a grown row reaches the row's foot, so table lines join up.
                if (item.border && band == Band::Detail)
                    height = std::max(height, sectionBottom - top - item.top);
            } else {
                // A fixed box keeps the lines that fit, and at least one: a 500-twip box with
                // 240-twip lines keeps 2.
                const int fit = std::max(1, height / std::max(1, style.lineHeight));
                if (placed.lines.size() > fit)
                    placed.lines = placed.lines.mid(0, fit);
            }
        }
        placed.box = QRect(item.left, top + item.top, width, height);
        out << placed;
    }
}

QList<PlacedItem> ReportDocument::pageItems(int page) const
{
    QList<PlacedItem> items;
    if (!hasPage(page))
        return items;
    // Until every page is laid out the count is not known: 0 shows it as such.
    const PageContext context{m_today, page + 1, m_paginated ? int(m_pageFirstRow.size()) : 0, m_layout.title()};
    int y = 0;
    if (page == 0) {
        placeSection(items, Band::ReportHeader, y, -1, &context);
        y += sectionHeight(Band::ReportHeader);
    }
    placeSection(items, Band::PageHeader, y, -1, &context);
    y += sectionHeight(Band::PageHeader);
    const int firstRow = m_pageFirstRow[page];
    // Before pagination finishes, hasPage has already ensured that the next page's start exists.
    // So the row count is used only for the last page, once every page is laid out.
    const int endRow = page + 1 < int(m_pageFirstRow.size()) ? m_pageFirstRow[page + 1] : m_rowCount;
    for (int row = firstRow; row < endRow; ++row) {
        placeSection(items, Band::Detail, y, row, &context);
        y += detailHeight(row);
    }
    // The report footer follows the last row of its page; the page footer is pinned at bodyBottom
    // on every page.
    if (m_paginated && page == m_footerPage)
        placeSection(items, Band::ReportFooter, y, -1, &context);
    placeSection(items, Band::PageFooter, bodyBottom(), -1, &context);
    return items;
}

void ReportDocument::paintPage(QPainter& painter, int page) const
{
    const QList<PlacedItem> items = pageItems(page);
    const QMarginsF margins = marginsTwips();
    painter.save();
    // Items are in twips from the top-left margin, so shifting by the margins puts the painter's
    // origin at the paper corner.
    painter.translate(margins.left(), margins.top());
    painter.setBrush(Qt::NoBrush);
    QFont font(m_layout.fontFamily());
    for (const PlacedItem& item : items) {
        switch (item.kind) {
        case ReportItem::Kind::Rule:
            painter.setPen(QPen(Qt::black, kRulePen));
            painter.drawLine(QPointF(item.box.left(), item.box.top()), QPointF(item.box.right(), item.box.top()));
            break;
        case ReportItem::Kind::Frame:
            painter.setPen(QPen(Qt::black, kRulePen));
            painter.drawRect(item.box);
            break;
        case ReportItem::Kind::Label:
        case ReportItem::Kind::Field: {
            if (item.border) {
                painter.setPen(QPen(Qt::black, kBorderPen));
                painter.drawRect(item.box);
            }
            font.setPixelSize(qRound(item.pointSize * 20));
            font.setBold(item.bold);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(font);
            const int lineHeight = int(std::ceil(metrics.lineSpacing()));
            // Text stays inside its own box: what the box cannot hold is cut, never drawn over
            // the next column.
            painter.save();
            painter.setClipRect(item.box.adjusted(0, 0, 1, 1), Qt::IntersectClip);
            qreal y = item.box.top() + metrics.ascent();
            for (const QString& line : item.lines) {
                qreal x = item.box.left();
                if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                    // Alignment uses the shaped width of the whole line, not the cached sums used
                    // for wrapping. A line wider than its box gets a negative spare and is
                    // clipped.
                    const qreal spare = item.box.width() - metrics.horizontalAdvance(line);
                    x += item.alignment & Qt::AlignRight ? spare : spare / 2;
                }
                painter.drawText(QPointF(x, y), line);
                y += lineHeight;
            }
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

bool ReportDocument::render(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Converts twips to device units: at 1200 dpi, one twip is 1200 / 1440, about 0.83 units.
    const qreal scaleX = device.logicalDpiX() / qreal(kTwipsPerInch);
    const qreal scaleY = device.logicalDpiY() / qreal(kTwipsPerInch);
    // pageCount lays out every page before drawing, so each page's context carries the final page
    // count.
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool ReportDocument::print(QPrinter& printer) const
{
    // Full-page mode puts the painter's origin at the paper corner, which is what paintPage's own
    // margin shift expects.
    printer.setFullPage(true);
    return render(printer);
}

bool ReportDocument::exportPdf(const QString& path) const
{
    QSaveFile file(path);
    if (!PrivateFile::openForWriting(file))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(m_page);
        writer.setTitle(m_layout.title());
        writer.setCreator(kAppTitle);
        if (!render(writer)) {
            // Cancelling leaves any existing file at path as it was.
            file.cancelWriting();
            return false;
        }
    }
    // The text maps are repaired in the committed file. If that repair fails, the PDF stays
    // written but the export reports false.
    return file.commit() && repairPdfTextMap(path, QFont(m_layout.fontFamily()));
}
