#pragma once

#include "ReportDocument.h"

#include <QDialog>
#include <memory>

class QLabel;
class QTimer;
class QScrollArea;
class ReportPageView;

// The preview of a report, a page at a time, with the commands to print it and to save it as
// PDF. Its object name is the report's kind ("rptFriend"), so the main window opens it by name.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // Opens a report over its source in the current database, or, when it is wider than its
    // paper, says so and returns nullptr.
    static ReportWindow* open(const ReportLayout& layout);
    static ReportWindow* open(const ReportLayout& layout, std::shared_ptr<const ReportSource> source);

    ReportWindow(ReportDocument document, QWidget* parent = nullptr);

    const ReportDocument& document() const { return m_document; }
    int currentPage() const;
    void showPage(int page);

    // The message for a report that does not fit its paper.
    static QString tooWideText();

    void printReport();
    void exportPdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePageLabel();
    void zoomBy(qreal factor);

    ReportDocument m_document;
    ReportPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QTimer* m_layOut = nullptr; // lays out the pages after the first
};
