// Figures for the settlements on a large ledger, as ratios to the same daily sums done by one
// plain GROUP BY over the same file: the first daily click on a fresh file (a full run), a click
// after ten entries on one day (only that day, its month and its year are summed again), a full
// run for comparison (and a check that it leaves the same table), the monthly and yearly clicks,
// and a clear of DayFee followed by a click. Each line gives the time on the clock and the
// processor time of this program: on a busy machine the second is the steadier peer. A click
// that writes ends with one commit to the file; the commit of one saved ledger row is timed as
// well, as the floor of any click that writes. Prints times and peak memory; asserts nothing.
//
//   build/bench/bench_settlement [rows ...]        (default 100000 1000000)

#include "BenchFile.h"
#include "BenchSupport.h"
#include "Database.h"
#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "Stopwatch.h"
#include "TableClearer.h"
#include "YearSettlement.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

namespace {

Timing g_groupBy; // the peer of the ratios

// One line with the step also as ratios to the plain GROUP BY, on the clock and in processor time.
void reportVsGroupBy(const char* what, const Timing& t, const QString& note = {})
{
    report(QString::fromLatin1(what), t,
           QStringLiteral("%1x / %2x GROUP BY  %3")
               .arg(t.wall / g_groupBy.wall, 0, 'f', 3)
               .arg(t.cpu / g_groupBy.cpu, 0, 'f', 3)
               .arg(note));
}

int rowCount(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)), {}, false).toInt();
}

// The same daily sums as one plain query; wrapped in a count so that every group is computed.
Timing plainGroupBy(Database& db)
{
    Stopwatch watch;
    db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT Date, sum(CASE WHEN OutIn = '收入' THEN Fee ELSE 0 END), "
                             "sum(CASE WHEN OutIn = '支出' THEN Fee ELSE 0 END) FROM Curency GROUP BY Date)"),
              {}, false);
    return watch.elapsed();
}

QString how(bool ok, const Settlement& s)
{
    return QStringLiteral("%1, %2").arg(ok ? "ok" : "FAILED", s.lastRunWasFull() ? "full run" : "changed keys only");
}

void benchmark(int rows)
{
    std::printf("ledger rows: %d   (times: clock, processor; ratios: clock, processor)\n", rows);
    BenchFile file;
    if (!file.isOpen()) {
        std::printf("  cannot create the database\n");
        return;
    }
    Database& db = file.db();

    Stopwatch watch;
    // One statement, one transaction.
    fillLedger(db, rows);
    report("generate the ledger", watch.elapsed());

    // Best of three, by processor time, so that the peer is the query's own cost.
    g_groupBy = plainGroupBy(db);
    for (int i = 0; i < 2; ++i) {
        const Timing t = plainGroupBy(db);
        g_groupBy = {std::min(g_groupBy.wall, t.wall), std::min(g_groupBy.cpu, t.cpu)};
    }
    report("plain GROUP BY Date (best of 3)", g_groupBy);

    int calls = 0;
    const auto count = [&calls](int) { ++calls; };

    DaySettlement day(db);
    const Settlement::Range days = day.proposedRange();
    watch.start();
    bool ok = day.click(days.from, days.to, count);
    reportVsGroupBy(
        "daily click, fresh file", watch.elapsed(),
        QStringLiteral("%1, %2 days, %3 progress calls").arg(how(ok, day)).arg(rowCount(db, "DayFee")).arg(calls));

    watch.start();
    ok = day.click(days.from, days.to);
    reportVsGroupBy("daily click again, nothing changed", watch.elapsed(), how(ok, day));

    // A day's entries, each saved on its own as the ledger window saves them.
    int next = rows;
    const auto addRows = [&db, &next](const QString& date, int count) {
        for (int i = 0; i < count; ++i)
            db.execute(QStringLiteral("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                                      "VALUES (?, '支出', '午饭', '餐饮类', ?, 12.3456)"),
                       {date, ++next}, nullptr, false);
    };
    watch.start();
    addRows(QStringLiteral("2001-06-14"), 1);
    reportVsGroupBy("save one ledger row (one commit)", watch.elapsed());

    addRows(QStringLiteral("2001-06-15"), 10);
    watch.start();
    ok = day.click(days.from, days.to);
    reportVsGroupBy("daily click after 10 rows on one day", watch.elapsed(), how(ok, day));

    // A full run over the same file leaves the same table.
    db.execute(QStringLiteral("CREATE TEMP TABLE incremental AS SELECT * FROM DayFee"), {}, nullptr, false);
    watch.start();
    ok = day.run(days.from, days.to, {}, Settlement::Mode::Full);
    const Timing full = watch.elapsed();
    const int differing =
        db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT * FROM DayFee EXCEPT SELECT * FROM temp.incremental)"),
                  {}, false)
            .toInt();
    reportVsGroupBy("daily, one full run", full,
                    QStringLiteral("%1, %2 rows differ from the click's").arg(how(ok, day)).arg(differing));

    MonthSettlement month(db);
    const Settlement::Range months = month.proposedRange();
    watch.start();
    ok = month.click(months.from, months.to);
    report("monthly click", watch.elapsed(),
           QStringLiteral("%1, %2 months").arg(how(ok, month)).arg(rowCount(db, "MonthFee")));
    YearSettlement year(db);
    const Settlement::Range years = year.proposedRange();
    watch.start();
    ok = year.click(years.from, years.to);
    report("yearly click", watch.elapsed(),
           QStringLiteral("%1, %2 years").arg(how(ok, year)).arg(rowCount(db, "YearFee")));

    addRows(QStringLiteral("2001-06-16"), 10);
    watch.start();
    ok = day.click(days.from, days.to);
    reportVsGroupBy("daily click after 10 more rows", watch.elapsed(), how(ok, day));
    watch.start();
    ok = month.click(months.from, months.to);
    reportVsGroupBy("monthly click after it", watch.elapsed(), how(ok, month));
    watch.start();
    ok = year.click(years.from, years.to);
    reportVsGroupBy("yearly click after it", watch.elapsed(), how(ok, year));

    watch.start();
    ok = TableClearer(db).clear(2, count);
    report("clear DayFee", watch.elapsed(),
           QStringLiteral("%1, %2 rows left").arg(ok ? "ok" : "FAILED").arg(rowCount(db, "DayFee")));
    watch.start();
    ok = day.click(days.from, days.to);
    reportVsGroupBy("daily click after the clear", watch.elapsed(), how(ok, day));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    for (const int rows : intArgs(argc, argv, {100000, 1000000}))
        benchmark(rows);
    return 0;
}
