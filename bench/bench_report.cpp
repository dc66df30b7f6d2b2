// Figures for the printed address book over a large table: opening its preview (the pass that
// counts the pages, then the first page drawn), paging to the last page, and writing the first
// and the whole report as PDF. Prints times and peak memory; asserts nothing.
//
//   build/bench_report [rows] [pdf]   (default 100000 rows; with a pdf path, the whole report is
//                                      written there too)

#include "BenchFile.h"
#include "BenchSupport.h"
#include "Database.h"
#include "ReportWindow.h"
#include "Stopwatch.h"
#include "rptFriend.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 100000);
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    BenchFile file;

    Stopwatch watch;
    // Every seventh address is long enough to wrap onto a second line.
    fillRows(file.db(), QStringLiteral("Friend"), rows,
             QStringLiteral("No, Name, Birthday, HomeAddr, PostCode, OfficeTele, Pager, Mobile"),
             QStringLiteral("n, '朋友' || n, date('1950-01-01', '+' || (n % 20000) || ' days'), "
                            "CASE WHEN n % 7 = 0 THEN '北京市海淀区中关村南大街' || n || '号理工大学科技园' "
                            "ELSE '上海市南京路' || (n % 900) || '号' END, "
                            "printf('%06d', n % 1000000), '010-' || (60000000 + n), '191' || n, "
                            "'139' || (10000000 + n)"));
    std::printf("friends: %d\n", rows);
    report("generate the table", watch.restart());

    std::unique_ptr<ReportWindow> window(ReportWindow::open(rptFriendLayout()));
    window->show();
    window->grab(); // the first page drawn
    report("preview: page 1 shown", watch.restart());
    const int pages = window->document().pageCount();
    std::printf("pages: %d\n", pages);
    report("every page laid out (the count known)", watch.restart());

    window->showPage(pages - 1);
    window->grab();
    report("show the last page", watch.restart());

    if (!pdf.isEmpty()) {
        window->document().exportPdf(pdf);
        report("write the whole report as PDF", watch.restart());
    }
    return 0;
}
