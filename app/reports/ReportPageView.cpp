/*
 * Shows one page of a report document on a white widget sized to the paper at the chosen zoom, and
 * draws it with the same paintPage routine used for printing.
 */
#include "ReportPageView.h"

#include "ReportDocument.h"

#include <QPainter>

ReportPageView::ReportPageView(const ReportDocument& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void ReportPageView::setPage(int page)
{
    m_page = page;
    update();
}

void ReportPageView::setZoom(qreal zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

qreal ReportPageView::pixelsPerTwip() const
{
    // At zoom 1 and 96 dpi, an A4 width of about 11905.5 twips becomes 794 pixels.
    return m_zoom * logicalDpiX() / kTwipsPerInch;
}

QSize ReportPageView::sizeHint() const
{
    const QSizeF paper = m_document.paperTwips() * pixelsPerTwip();
    return QSize(qRound(paper.width()), qRound(paper.height()));
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixelsPerTwip(), pixelsPerTwip());
    m_document.paintPage(painter, m_page);
}
