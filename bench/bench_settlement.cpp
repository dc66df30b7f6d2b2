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
#include <ctime>
#include <sys/resource.h>

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Clock time and processor time since start().
struct Timing {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    void start()
    {
        m_timer.start();
        m_cpu = cpuMs();
    }
    Timing elapsed() const { return {m_timer.nsecsElapsed() / 1e6, cpuMs() - m_cpu}; }

private:
    QElapsedTimer m_timer;
    double m_cpu = 0;
};

Timing g_groupBy; // the peer of the ratios

void report(const char* what, const Timing& t, const QString& note = {}, bool ratio = false)
{
    QString ratios;
    if (ratio)
        ratios = QStringLiteral("%1x / %2x GROUP BY  ")
                     .arg(t.wall / g_groupBy.wall, 0, 'f', 3)
                     .arg(t.cpu / g_groupBy.cpu, 0, 'f', 3);
    std::printf("  %-40s %8.1f ms  cpu %7.1f ms  peak %5.1f MB  %s%s\n", what, t.wall, t.cpu, peakMb(),
                qPrintable(ratios), qPrintable(note));
    std::fflush(stdout);
}

int rowCount(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)), {}, false).toInt();
}

// The same daily sums as one plain query; wrapped in a count so that every group is computed.
Timing plainGroupBy(Database& db)
{
    Stopwatch watch;
    watch.start();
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
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    if (!db) {
        std::printf("  cannot create the database\n");
        return;
    }
    Database::setCurrent(db.get());

    Stopwatch watch;
    watch.start();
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
    report("generate the ledger", watch.elapsed());

    // Best of three, by processor time, so that the peer is the query's own cost.
    g_groupBy = plainGroupBy(*db);
    for (int i = 0; i < 2; ++i) {
        const Timing t = plainGroupBy(*db);
        g_groupBy = {std::min(g_groupBy.wall, t.wall), std::min(g_groupBy.cpu, t.cpu)};
    }
    report("plain GROUP BY Date (best of 3)", g_groupBy);

    int calls = 0;
    const auto count = [&calls](int) { ++calls; };

    DaySettlement day(*db);
    const Settlement::Range days = day.proposedRange();
    watch.start();
    bool ok = day.click(days.from, days.to, count);
    report("daily click, fresh file", watch.elapsed(),
           QStringLiteral("%1, %2 days, %3 progress calls").arg(how(ok, day)).arg(rowCount(*db, "DayFee")).arg(calls),
           true);

    watch.start();
    ok = day.click(days.from, days.to);
    report("daily click again, nothing changed", watch.elapsed(), how(ok, day), true);

    // A day's entries, each saved on its own as the ledger window saves them.
    int next = rows;
    const auto addRows = [&db, &next](const QString& date, int count) {
        for (int i = 0; i < count; ++i)
            db->execute(QStringLiteral("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                                       "VALUES (?, '支出', '午饭', '餐饮类', ?, 12.3456)"),
                        {date, ++next}, nullptr, false);
    };
    watch.start();
    addRows(QStringLiteral("2001-06-14"), 1);
    report("save one ledger row (one commit)", watch.elapsed(), {}, true);

    addRows(QStringLiteral("2001-06-15"), 10);
    watch.start();
    ok = day.click(days.from, days.to);
    report("daily click after 10 rows on one day", watch.elapsed(), how(ok, day), true);

    // A full run over the same file leaves the same table.
    db->execute(QStringLiteral("CREATE TEMP TABLE incremental AS SELECT * FROM DayFee"), {}, nullptr, false);
    watch.start();
    ok = day.run(days.from, days.to, {}, Settlement::Mode::Full);
    const Timing full = watch.elapsed();
    const int differing =
        db->scalar(QStringLiteral("SELECT count(*) FROM (SELECT * FROM DayFee EXCEPT SELECT * FROM temp.incremental)"),
                   {}, false)
            .toInt();
    report("daily, one full run", full,
           QStringLiteral("%1, %2 rows differ from the click's").arg(how(ok, day)).arg(differing), true);

    MonthSettlement month(*db);
    const Settlement::Range months = month.proposedRange();
    watch.start();
    ok = month.click(months.from, months.to);
    report("monthly click", watch.elapsed(),
           QStringLiteral("%1, %2 months").arg(how(ok, month)).arg(rowCount(*db, "MonthFee")));
    YearSettlement year(*db);
    const Settlement::Range years = year.proposedRange();
    watch.start();
    ok = year.click(years.from, years.to);
    report("yearly click", watch.elapsed(),
           QStringLiteral("%1, %2 years").arg(how(ok, year)).arg(rowCount(*db, "YearFee")));

    addRows(QStringLiteral("2001-06-16"), 10);
    watch.start();
    ok = day.click(days.from, days.to);
    report("daily click after 10 more rows", watch.elapsed(), how(ok, day), true);
    watch.start();
    ok = month.click(months.from, months.to);
    report("monthly click after it", watch.elapsed(), how(ok, month), true);
    watch.start();
    ok = year.click(years.from, years.to);
    report("yearly click after it", watch.elapsed(), how(ok, year), true);

    watch.start();
    ok = TableClearer(*db).clear(2, count);
    report("clear DayFee", watch.elapsed(),
           QStringLiteral("%1, %2 rows left").arg(ok ? "ok" : "FAILED").arg(rowCount(*db, "DayFee")));
    watch.start();
    ok = day.click(days.from, days.to);
    report("daily click after the clear", watch.elapsed(), how(ok, day), true);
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
