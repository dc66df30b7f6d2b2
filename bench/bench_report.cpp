// Figures for the printed address book over a large table: opening its preview (the pass that
// counts the pages, then the first page drawn), paging to the last page, and writing the first
// and the whole report as PDF. Prints times and peak memory; asserts nothing.
//
//   build/bench_report [rows] [pdf]   (default 100000 rows; with a pdf path, the whole report is
//                                      written there too)

#include "Database.h"
#include "Messages.h"
#include "ReportWindow.h"
#include "rptFriend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Processor time used so far, so that a figure taken on a busy machine still says something.
qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 g_cpuMark = 0;

void report(const char* what, qint64 ms)
{
    const qint64 cpu = cpuMs();
    std::printf("%-44s %8lld ms (cpu %6lld ms)   peak %7.1f MB\n", what, static_cast<long long>(ms),
                static_cast<long long>(cpu - g_cpuMark), peakMb());
    g_cpuMark = cpu;
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    Database::setCurrent(db.get());

    QElapsedTimer timer;
    timer.start();
    g_cpuMark = cpuMs();
    // Every seventh address is long enough to wrap onto a second line.
    db->execute(QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                               "INSERT INTO Friend (No, Name, Birthday, HomeAddr, PostCode, OfficeTele, Pager, Mobile) "
                               "SELECT n, '朋友' || n, date('1950-01-01', '+' || (n % 20000) || ' days'), "
                               "CASE WHEN n % 7 = 0 THEN '北京市海淀区中关村南大街' || n || '号理工大学科技园' "
                               "ELSE '上海市南京路' || (n % 900) || '号' END, "
                               "printf('%06d', n % 1000000), '010-' || (60000000 + n), '191' || n, "
                               "'139' || (10000000 + n) FROM seq")
                    .arg(rows),
                {}, nullptr, false);
    std::printf("friends: %d\n", rows);
    report("generate the table", timer.restart());

    std::unique_ptr<ReportWindow> window(ReportWindow::open(rptFriendLayout()));
    const int pages = window->document().pageCount();
    window->show();
    window->grab(); // the first page drawn
    std::printf("pages: %d\n", pages);
    report("open the preview (count pages, draw page 1)", timer.restart());

    window->showPage(pages - 1);
    window->grab();
    report("show the last page", timer.restart());

    if (!pdf.isEmpty()) {
        window->document().exportPdf(pdf);
        report("write the whole report as PDF", timer.restart());
    }
    return 0;
}
