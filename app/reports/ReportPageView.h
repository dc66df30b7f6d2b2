#pragma once

#include <QWidget>

class ReportDocument;

// One page of a report on screen, drawn when it is painted: only the page in view is ever laid
// out, however long the report.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(const ReportDocument& document, QWidget* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal pixelsPerTwip() const;

    const ReportDocument& m_document;
    int m_page = 0;
    qreal m_zoom = 1.0;
};
