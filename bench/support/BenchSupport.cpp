/*
 * Shared measuring helpers for the benchmarks: memory and processor-time readings, event settling,
 * argument parsing, best-of-five timing, report lines and row generation. Each report line reads
 * the peak resident size at the moment it prints, and that peak never falls during a run. fillRows
 * generates n from `from` to `from + rows - 1` with a recursive SQL sequence and evaluates the
 * caller's values expression once per n. fillLedger is fillRows with fixed ledger columns.
 */
#include "BenchSupport.h"

#include "Database.h"
#include "Stopwatch.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return usage.ru_maxrss / 1024.0;
}

double privateMb()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    // Reads 0 where the rollup file cannot be opened.
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    double kb = 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            kb += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    return kb / 1024.0;
}

double cpuMs()
{
    timespec t{};
    // Processor time of every thread of this process, not just the calling one.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void settle()
{
    // Several passes, so that events posted while one pass runs are handled by the next.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int intArg(int argc, char* argv[], int index, int fallback)
{
    // A non-numeric argument gives 0, not the fallback.
    return index < argc ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
}

QList<int> intArgs(int argc, char* argv[], const QList<int>& fallback)
{
    QList<int> numbers;
    for (int i = 1; i < argc; ++i)
        numbers << intArg(argc, argv, i, 0);
    // The fallback is used only when no argument at all is given.
    return numbers.isEmpty() ? fallback : numbers;
}

Timing bestOfFive(const std::function<Timing()>& run)
{
    Timing best = run();
    for (int i = 1; i < 5; ++i) {
        const Timing t = run();
        // Chosen by wall time alone; the processor time kept is from that same run.
        if (t.wall < best.wall)
            best = t;
    }
    return best;
}

void reportOpen(const QString& what, const Timing& best, const Timing& atTenThousand)
{
    std::printf("%s: open %.1f ms, best of five (%.2fx its time at 10,000 rows)\n", qPrintable(what), best.wall,
                best.wall / std::max(atTenThousand.wall, 0.001));
    std::fflush(stdout);
}

void report(const QString& what, const Timing& t, const QString& note)
{
    std::printf("%-46s %9.1f ms wall %9.1f ms cpu   peak %7.1f MB%s%s\n", qPrintable(what), t.wall, t.cpu, peakMb(),
                note.isEmpty() ? "" : "  ", qPrintable(note));
    std::fflush(stdout);
}

void fillRows(Database& db, const QString& table, int rows, const QString& columns, const QString& values, int from)
{
    // The first row only when any is asked for, so that zero rows leaves the table empty.
    db.execute(QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT %2 WHERE %1 > 0 UNION ALL SELECT n + 1 FROM seq "
                              "WHERE n < %1 + %2 - 1) ")
                       .arg(rows)
                       .arg(from) +
                   QStringLiteral("INSERT INTO %1 (%2) SELECT ").arg(table, columns) + values +
                   QStringLiteral(" FROM seq"),
               {}, nullptr, false);
}

void fillLedger(Database& db, int rows, int from)
{
    // Twelve rows per day, with every sixth row income.
    fillRows(db, QStringLiteral("Curency"), rows, QStringLiteral("Date, OutIn, Item, Class, No, Fee"),
             QStringLiteral("date('1990-01-01', '+' || (n / 12) || ' days'), "
                            "CASE WHEN n % 6 = 0 THEN '收入' ELSE '支出' END, '项目' || (n % 40), "
                            "CASE n % 4 WHEN 0 THEN '餐饮类' WHEN 1 THEN '交通类' WHEN 2 THEN '购物类' "
                            "ELSE '其他类' END, n, (n % 997) / 10.0"),
             from);
}
