/*
 * Shows a year's income and expense as charts in a dialog, and saves the shown chart to a file.
 * barChart turns a list of FeeChartData bars into grouped income and expense bars, with an
 * optional balance line. showYear, showMonth and showClasses each build a fresh chart from the
 * current database, swap it into the single QChartView and delete the old one. m_month records
 * which month the class pie should cover, with 0 meaning the whole year. exportTo picks SVG, PDF
 * or PNG by suffix and writes through a QSaveFile, so a failed draw leaves no partial file.
 */
#include "frmFeeChart.h"

#include "ControlMakers.h"
#include "Database.h"
#include "FeeChartData.h"
#include "Messages.h"
#include "Named.h"
#include "Platform.h"
#include "PrivateFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPieSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Builds a new chart that the caller owns. Each bar adds one category, so the label, the income
// and expense values and the balance point all share the index i, and the x axis lists labels in
// bar order.
QChart* barChart(const QString& title, const QList<FeeChartData::Bar>& bars, bool withBalance)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* income = new QBarSet(QObject::tr("收入"));
    auto* expense = new QBarSet(QObject::tr("支出"));
    auto* balance = new QLineSeries;
    balance->setName(QObject::tr("余额"));
    // Income, expense and balance each in a colour of its own.
    income->setColor(QColor(0x2e, 0x7d, 0xc8));
    expense->setColor(QColor(0xe0, 0x6c, 0x2c));
    balance->setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    QStringList labels;
    // Both ends start at 0, so the axis always includes zero. low only drops for a negative
    // balance, and high only rises with the largest income or expense.
    double low = 0;
    double high = 0;
    for (int i = 0; i < bars.size(); ++i) {
        const FeeChartData::Bar& bar = bars.at(i);
        *income << bar.income;
        *expense << bar.expense;
        balance->append(i, bar.income - bar.expense);
        labels << bar.label;
        low = std::min({low, bar.income - bar.expense});
        high = std::max({high, bar.income, bar.expense});
    }
    auto* series = new QBarSeries;
    series->append(income);
    series->append(expense);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    // Example: income 300 and expense 500 give low -200 and high 500, so the axis runs from -200
    // to 525. With no bars, or all values zero, high equals low and the range becomes 0 to 1, so
    // the axis is never empty.
    y->setRange(low, high > low ? high * 1.05 : low + 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    if (withBalance) {
        chart->addSeries(balance);
        balance->attachAxis(x);
        balance->attachAxis(y);
    } else {
        // The balance series was made before knowing whether it is wanted. When it is not added to
        // the chart nothing owns it, so it is deleted here.
        delete balance;
    }
    return chart;
}

} // namespace

frmFeeChart::frmFeeChart(int year, QWidget* parent) : QDialog(parent), m_year(year)
{
    setObjectName(QStringLiteral("frmFeeChart"));
    setWindowTitle(tr("收支图表"));
    resize(820, 560);
    m_view = named(new QChartView(this), "chvChart");
    m_view->setRenderHint(QPainter::Antialiasing);
    lblNote = named(new QLabel(this), "lblNote");
    cmdYear = namedButton(QStringLiteral("cmdYear"), tr("全年(&Y)"), this);
    cmdClasses = namedButton(QStringLiteral("cmdClasses"), tr("分类(&K)"), this);
    cmdExport = namedButton(QStringLiteral("cmdExport"), tr("导出(&E)..."), this);
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNote, 1);
    for (QPushButton* b : {cmdYear, cmdClasses, cmdExport, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(cmdYear, &QPushButton::clicked, this, &frmFeeChart::showYear);
    connect(cmdClasses, &QPushButton::clicked, this, &frmFeeChart::showClasses);
    connect(cmdExport, &QPushButton::clicked, this, &frmFeeChart::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    showYear();
}

void frmFeeChart::showYear()
{
    // Resetting to 0 makes a class pie shown next cover the whole year.
    m_month = 0;
    QChart* chart = barChart(tr("%1年各月收支").arg(m_year), FeeChartData::months(*Database::current(), m_year), true);
    // A click on a month's bar shows its days.
    if (auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0)))
        connect(bars, &QBarSeries::clicked, this, [this](int index, QBarSet*) { showMonth(index + 1); });
    // setChart releases the chart it replaces without deleting it, so the old one is fetched
    // before the swap and deleted after it.
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    lblNote->setText(tr("单击某月的柱形可查看该月每天的收支."));
}

void frmFeeChart::showMonth(int month)
{
    // Setting m_month makes a following class pie cover this month. The daily chart has no balance
    // line and no click handler.
    m_month = month;
    QChart* chart = barChart(tr("%1年%2月每天收支").arg(m_year).arg(month),
                             FeeChartData::days(*Database::current(), m_year, month), false);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    lblNote->setText(tr("按“全年”回到各月."));
}

void frmFeeChart::showClasses()
{
    const QList<FeeChartData::Bar> classes = FeeChartData::classes(*Database::current(), m_year, m_month);
    // The total is summed first because every slice label shows its share of it. Example: classes
    // of 30 and 70 give a total of 100 and labels showing 30.0% and 70.0%. A zero total shows 0.0%
    // instead of dividing by zero.
    double total = 0;
    for (const FeeChartData::Bar& c : classes)
        total += c.expense;
    auto* pie = new QPieSeries;
    for (const FeeChartData::Bar& c : classes) {
        QPieSlice* slice = pie->append(tr("%1 %2元 (%3%)")
                                           .arg(c.label)
                                           .arg(c.expense, 0, 'f', 2)
                                           .arg(total > 0 ? c.expense * 100 / total : 0, 0, 'f', 1),
                                       c.expense);
        slice->setLabelVisible(true);
    }
    auto* chart = new QChart;
    chart->setTitle(m_month == 0 ? tr("%1年支出分类").arg(m_year) : tr("%1年%2月支出分类").arg(m_year).arg(m_month));
    chart->addSeries(pie);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    lblNote->setText(classes.isEmpty() ? tr("这段时间没有支出.") : tr("共支出%1元.").arg(total, 0, 'f', 2));
}

// Returns false when the file cannot be opened, nothing was drawn, or the commit fails. A failed
// draw cancels the write, so no partial file replaces the target.
bool frmFeeChart::exportTo(const QString& path)
{
    // Written whole under a temporary name, readable by the user alone: the chart shows the
    // user's money.
    QSaveFile file(path);
    if (!PrivateFile::openForWriting(file))
        return false;
    // The output takes the view's current on-screen size, so a larger window exports a larger SVG
    // or PNG. The PDF page is A4 landscape.
    const QSize size = m_view->size();
    bool drawn = false;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(m_view->chart()->title());
        QPainter painter(&svg);
        m_view->render(&painter);
        // An SVG counts as drawn only if the painter ended cleanly and some bytes reached the
        // file.
        drawn = painter.end() && file.size() > 0;
    } else if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(m_view->chart()->title());
        QPainter painter(&pdf);
        m_view->render(&painter);
        drawn = painter.end();
    } else {
        // Any other suffix is written as a PNG grab of the view. In practice that suffix is .png,
        // since cmdExport_Click adds it.
        drawn = m_view->grab().save(&file, "PNG");
    }
    if (!drawn) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void frmFeeChart::cmdExport_Click()
{
    QString path = platform().saveFileName(this, tr("导出图表"), QDir::home().filePath(tr("收支图表.png")),
                                           tr("PNG 图片 (*.png);;SVG 图形 (*.svg);;PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name without one of the three suffixes gets .png, so the format exportTo picks matches the
    // file name. For example, "chart" becomes "chart.png", while "chart.svg" stays SVG.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // On failure the user is told the file could not be written, and the success notice is
    // skipped.
    if (!exportTo(path)) {
        msgBox(tr("文件“%1”无法写入,图表未能导出.").arg(QDir::toNativeSeparators(path)), MsgButtons::Ok,
               MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    notice(tr("图表已导出到文件“%1”.").arg(QDir::toNativeSeparators(path)));
}
