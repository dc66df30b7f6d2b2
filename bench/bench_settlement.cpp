// Figures for the settlements on a large ledger: one click of the daily, monthly and yearly
// statistics (three runs each, over the whole span) and a clear of DayFee, against the same daily
// sums done by one plain GROUP BY over the same file. A click's later runs end early when nothing
// has been written since the run before; three runs that all do the whole work are timed too.
// Prints times and peak memory; asserts nothing.
//
//   build/bench/bench_settlement [rows ...]        (default 100000 1000000)

#include "Database.h"
#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "TableClearer.h"
#include "YearSettlement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void report(const char* what, double ms, const QString& note = {})
{
    std::printf("  %-40s %9.1f ms   peak %7.1f MB  %s\n", what, ms, peakMb(), qPrintable(note));
    std::fflush(stdout);
}

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int rowCount(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)), {}, false).toInt();
}

// The same daily sums as one plain query; wrapped in a count so that every group is computed.
double plainGroupByMs(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT Date, sum(CASE WHEN OutIn = '收入' THEN Fee ELSE 0 END), "
                             "sum(CASE WHEN OutIn = '支出' THEN Fee ELSE 0 END) FROM Curency GROUP BY Date)"),
              {}, false);
    return elapsedMs(timer);
}

void benchmark(int rows)
{
    std::printf("ledger rows: %d\n", rows);
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    if (!db) {
        std::printf("  cannot create the database\n");
        return;
    }
    Database::setCurrent(db.get());

    QElapsedTimer timer;
    timer.start();
    // About twelve entries a day, income and expense, several classes; one statement, one
    // transaction.
    db->execute(
        QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                       "INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                       "SELECT date('1990-01-01', '+' || (n / 12) || ' days'), "
                       "CASE WHEN n % 6 = 0 THEN '收入' ELSE '支出' END, '项目' || (n % 40), "
                       "CASE n % 4 WHEN 0 THEN '餐饮类' WHEN 1 THEN '交通类' WHEN 2 THEN '购物类' ELSE '其他类' END, "
                       "n, (n % 997) / 10.0 FROM seq")
            .arg(rows),
        {}, nullptr, false);
    report("generate the ledger", elapsedMs(timer));

    double groupBy = plainGroupByMs(*db);
    for (int i = 0; i < 2; ++i)
        groupBy = std::min(groupBy, plainGroupByMs(*db));
    report("plain GROUP BY Date (best of 3)", groupBy);

    int calls = 0;
    const auto count = [&calls](int) { ++calls; };

    DaySettlement day(*db);
    const Settlement::Range days = day.proposedRange();
    timer.restart();
    bool ok = day.click(days.from, days.to, count);
    const double dayMs = elapsedMs(timer);
    report("daily click, DayFee empty", dayMs,
           QStringLiteral("%1, %2 days, %3 progress calls, %4x GROUP BY")
               .arg(ok ? "ok" : "FAILED")
               .arg(rowCount(*db, "DayFee"))
               .arg(calls)
               .arg(dayMs / groupBy, 0, 'f', 2));

    calls = 0;
    timer.restart();
    ok = day.click(days.from, days.to, count);
    const double againMs = elapsedMs(timer);
    report("daily click again", againMs,
           QStringLiteral("%1, %2 progress calls, %3x GROUP BY")
               .arg(ok ? "ok" : "FAILED")
               .arg(calls)
               .arg(againMs / groupBy, 0, 'f', 2));

    // The same three runs with none of them ending early, for comparison.
    timer.restart();
    ok = true;
    for (int i = 0; i < Settlement::kRunsPerClick; ++i)
        ok = day.run(days.from, days.to) && ok;
    const double fullMs = elapsedMs(timer);
    report("daily, three full runs", fullMs,
           QStringLiteral("%1, %2x GROUP BY").arg(ok ? "ok" : "FAILED").arg(fullMs / groupBy, 0, 'f', 2));

    MonthSettlement month(*db);
    const Settlement::Range months = month.proposedRange();
    timer.restart();
    ok = month.click(months.from, months.to);
    report("monthly click", elapsedMs(timer),
           QStringLiteral("%1, %2 months").arg(ok ? "ok" : "FAILED").arg(rowCount(*db, "MonthFee")));
    timer.restart();
    ok = month.click(months.from, months.to);
    report("monthly click again", elapsedMs(timer), ok ? "ok" : "FAILED");

    YearSettlement year(*db);
    const Settlement::Range years = year.proposedRange();
    timer.restart();
    ok = year.click(years.from, years.to);
    report("yearly click", elapsedMs(timer),
           QStringLiteral("%1, %2 years").arg(ok ? "ok" : "FAILED").arg(rowCount(*db, "YearFee")));

    timer.restart();
    ok = TableClearer(*db).clear(2, count);
    report("clear DayFee", elapsedMs(timer),
           QStringLiteral("%1, %2 rows left").arg(ok ? "ok" : "FAILED").arg(rowCount(*db, "DayFee")));
    Database::setCurrent(nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int rows : sizes)
        benchmark(rows);
    return 0;
}
