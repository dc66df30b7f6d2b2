/*
 * Previews a report page by page, with print and PDF export. open() builds the ReportDocument with
 * today's date and refuses a report wider than its paper. The constructor puts the page view in a
 * scroll area under a button bar and shows page 0. A zero-interval timer then lays out the
 * remaining rows in idle slices until the page count is known. Navigation from buttons and keys
 * goes through showPage(), which clamps the page to those already laid out.
 */
#include "ReportWindow.h"

#include "Clock.h"
#include "Database.h"
#include "Messages.h"
#include "Named.h"
#include "Platform.h"
#include "RecordSetSource.h"
#include "ReportPageView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

ReportWindow* ReportWindow::open(const ReportLayout& layout)
{
    // With no current database there is no source, so the method returns nullptr and shows no
    // message.
    Database* db = Database::current();
    if (!db)
        return nullptr;
    return open(layout, std::make_shared<RecordSetSource>(*db, layout.source()));
}

ReportWindow* ReportWindow::open(const ReportLayout& layout, std::shared_ptr<const ReportSource> source)
{
    ReportDocument document(layout, std::move(source), appClock().today());
    if (!document.fitsPaper()) {
        msgBox(tooWideText(), MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return nullptr;
    }
    // The window is created without a parent, so the caller owns it.
    return new ReportWindow(std::move(document));
}

QString ReportWindow::tooWideText()
{
    return tr("报表宽度超限或操作误. ") + QStringLiteral("\r\n") + tr("请减少一些数据项.");
}

ReportWindow::ReportWindow(ReportDocument document, QWidget* parent) : QDialog(parent), m_document(std::move(document))
{
    setObjectName(m_document.layout().name());
    setWindowTitle(m_document.layout().caption());
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* print = named(new QPushButton(tr("打印(&P)"), this), "cmdPrint");
    auto* pdf = named(new QPushButton(tr("导出PDF(&E)"), this), "cmdExportPdf");
    auto* first = named(new QPushButton(tr("首页"), this), "cmdFirst");
    auto* previous = named(new QPushButton(tr("上一页"), this), "cmdPrevious");
    auto* next = named(new QPushButton(tr("下一页"), this), "cmdNext");
    auto* last = named(new QPushButton(tr("末页"), this), "cmdLast");
    auto* zoomIn = named(new QPushButton(tr("放大"), this), "cmdZoomIn");
    auto* zoomOut = named(new QPushButton(tr("缩小"), this), "cmdZoomOut");
    auto* close = named(new QPushButton(tr("关闭(&X)"), this), "cmdClose");
    m_pageLabel = named(new QLabel(this), "lblPage");
    // Stops a focused button from becoming the dialog's default, so Enter does not press it.
    for (QPushButton* button : {print, pdf, first, previous, next, last, zoomIn, zoomOut, close})
        button->setAutoDefault(false);

    // Created without a parent; setWidget() hands it to the scroll area, which owns it from then
    // on.
    m_view = named(new ReportPageView(m_document), "pageView");
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setWidget(m_view);

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{print, pdf, first, previous, m_pageLabel, next, last, zoomIn, zoomOut})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(print, &QPushButton::clicked, this, &ReportWindow::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportWindow::exportPdf);
    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(m_document.pageCount() - 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Runs before m_layOut exists, which is why showPage() checks the timer for null. The width is
    // the view's width plus 60, capped at 1100.
    showPage(0);
    resize(qMin(m_view->width() + 60, 1100), 760);

    // The pages after the first are laid out a slice at a time while the preview is idle; the
    // count then shows, and the page shown is drawn again with it.
    m_layOut = new QTimer(this);
    // A zero interval fires whenever the event loop is idle, so the window stays responsive
    // between slices.
    m_layOut->setInterval(0);
    connect(m_layOut, &QTimer::timeout, this, [this] {
        // Returns false while rows remain, and the timer fires again. It stops only on true, when
        // the page count is final.
        if (!m_document.layOutRows(2048))
            return;
        m_layOut->stop();
        updatePageLabel();
        m_view->update();
    });
    // When the count is already known after the first page, the timer never runs.
    if (!m_document.pageCountKnown())
        m_layOut->start();
}

int ReportWindow::currentPage() const
{
    return m_view->page();
}

void ReportWindow::showPage(int page)
{
    // Negative pages go to 0. A page not yet laid out falls back to the last one that is, so Next
    // on the last laid-out page stays put.
    page = std::max(page, 0);
    if (!m_document.hasPage(page))
        page = std::max(0, m_document.pagesLaidOut() - 1);
    m_view->setPage(page);
    updatePageLabel();
    // Each new page is shown from its top.
    m_scroll->ensureVisible(0, 0);
    // Stops the timer once the count is known.
    if (m_layOut && m_document.pageCountKnown())
        m_layOut->stop();
}

void ReportWindow::updatePageLabel()
{
    // Shows "…" for the total until the background layout finishes.
    const QString count = m_document.pageCountKnown() ? QString::number(m_document.pageCount()) : QStringLiteral("…");
    m_pageLabel->setText(tr("第 %1 页，共 %2 页").arg(QString::number(currentPage() + 1), count));
}

void ReportWindow::zoomBy(qreal factor)
{
    // The zoom stays between 0.25 and 4. Since 0.8 is 1/1.25, zooming in then out returns to the
    // same zoom unless the clamp cut in; for example, from 3.81 zooming in gives 4.0, and zooming
    // out then gives 3.2.
    m_view->setZoom(std::clamp(m_view->zoom() * factor, 0.25, 4.0));
}

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        showPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(m_document.pageCount() - 1);
        return;
    default:
        // Any other key, such as Escape, keeps the dialog's usual handling.
        QDialog::keyPressEvent(event);
    }
}

void ReportWindow::printReport()
{
    if (!platform().hasPrinter()) {
        notice(tr("没有安装打印机,请安装打印机后再用此功能项."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_document.pageLayout());
    printer.setDocName(m_document.layout().title());
    if (!platform().choosePrinter(printer, this))
        return;
    // The user may have chosen other paper: lay the pages out for it, and refuse it when the
    // report is wider.
    ReportDocument onPaper = m_document;
    onPaper.setPageLayout(printer.pageLayout());
    if (!onPaper.fitsPaper()) {
        msgBox(tooWideText(), MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    if (!onPaper.print(printer))
        msgBox(tr("打印机无法使用,报表未能打印."), MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
}

void ReportWindow::exportPdf()
{
    const QString suggested = QDir::home().filePath(m_document.layout().title() + QStringLiteral(".pdf"));
    QString path = platform().saveFileName(this, tr("导出PDF"), suggested, tr("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // Adds .pdf when the name lacks it in any case: "report" becomes "report.pdf", while
    // "report.PDF" is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!m_document.exportPdf(path)) {
        msgBox(tr("文件“%1”无法写入,PDF 未能导出.").arg(QDir::toNativeSeparators(path)), MsgButtons::Ok,
               MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    notice(tr("报表已导出到文件“%1”.").arg(QDir::toNativeSeparators(path)));
}
