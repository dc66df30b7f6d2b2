// Figures for the money charts on a large ledger: the year chart (twelve months from MonthFee)
// and the expense-by-class chart of a year, each read and drawn. Prints times; asserts nothing.
//
//   build/bench/bench_chart [ledger rows]        (default 1000000)

#include "BenchFile.h"
#include "BenchSupport.h"
#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "Stopwatch.h"
#include "frmFeeChart.h"

#include <QApplication>
#include <QChartView>
#include <QDate>

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 1000000);
    BenchFile file;
    Database& db = file.db();
    fillLedger(db, rows);
    DaySettlement day(db);
    MonthSettlement month(db);
    const auto range = day.proposedRange();
    day.click(range.from, range.to);
    const auto months = month.proposedRange();
    month.click(months.from, months.to);
    const int year = QDate::fromString(range.to, QStringLiteral("yyyy-MM-dd")).year() - 1;

    Stopwatch watch;
    frmFeeChart chart(year);
    chart.resize(820, 560);
    chart.show();
    chart.view()->grab();
    report(QStringLiteral("chart: a year's months read and drawn"), watch.restart(),
           QStringLiteral("%1 ledger rows").arg(rows));
    chart.showClasses();
    chart.view()->grab();
    report(QStringLiteral("chart: a year's expense by class read and drawn"), watch.restart());
    chart.showMonth(6);
    chart.view()->grab();
    report(QStringLiteral("chart: a month's days read and drawn"), watch.restart());
    return 0;
}
