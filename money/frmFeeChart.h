#pragma once

#include <QDialog>

class QChartView;
class QLabel;
class QPushButton;

// 图表: a year's twelve months as income and expense bars with the balance as a line; a click on
// a month shows its days; 分类 shows the expense of the year (or the month shown) by class, with
// amounts and shares. 导出 saves the chart as PNG, SVG or PDF.
class frmFeeChart : public QDialog {
    Q_OBJECT
public:
    explicit frmFeeChart(int year, QWidget* parent = nullptr);

    void showYear();
    void showMonth(int month);
    void showClasses();
    // Saves the chart shown; the format follows the name's suffix.
    bool exportTo(const QString& path);
    QChartView* view() const { return m_view; }
    int shownMonth() const { return m_month; }

private:
    void cmdExport_Click();

    int m_year;
    int m_month = 0; // 0: the whole year
    QChartView* m_view;
    QLabel* lblNote;
    QPushButton* cmdYear;
    QPushButton* cmdClasses;
    QPushButton* cmdExport;
    QPushButton* cmdClose;
};
