// Figures for a ledger of a million rows: opening a data control and grid on it, scrolling to
// the end, and the daily ledger window's open, Add + Save and three deletes near the top (each
// renumbers almost every row), the best of them also as a ratio to the best of three bare
// UPDATEs of the same rows in the same run, and the private memory the window adds over the same
// window on an empty file. Prints times and memory; asserts nothing.
//
//   build/bench_ledger [rows]        (default 1000000)

#include "AnswerEverything.h"
#include "BenchFile.h"
#include "BenchSupport.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Database.h"
#include "RecordSet.h"
#include "Stopwatch.h"
#include "frmCurrency.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <tuple>

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 1000000);

    BenchFile file;
    Database& db = file.db();
    AnswerEverything answers(MsgAnswer::Yes);

    // The daily ledger window on the empty file: what it costs whatever the file holds. A first
    // window is opened and closed before, so that what any first window costs (fonts, styles) is
    // not counted; the memory is read outside the time taken.
    const auto openWindow = [] {
        const double before = privateMb();
        Stopwatch watch;
        auto* window = new frmCurrency;
        window->show();
        settle();
        const Timing opened = watch.elapsed();
        return std::tuple{window, opened, privateMb() - before};
    };
    delete std::get<0>(openWindow());
    settle();
    const auto [emptyWindow, emptyOpened, emptyMb] = openWindow();
    delete emptyWindow;
    settle();
    report("ledger window on an empty file: open", emptyOpened);

    // The window at 10,000 rows, the size the time at full size is compared with.
    const auto bestOpen = [&] {
        return bestOfFive([&] {
            const auto [window, opened, mb] = openWindow();
            delete window;
            settle();
            return opened;
        });
    };
    constexpr int kBaseRows = 10000;
    fillLedger(db, std::min(rows, kBaseRows));
    const Timing baseOpen = bestOpen();
    report("ledger window at 10,000 rows: open (best of five)", baseOpen);

    Stopwatch watch;
    fillLedger(db, rows - std::min(rows, kBaseRows), kBaseRows + 1);
    std::printf("ledger rows: %d\n", rows);
    report("generate the ledger", watch.restart());

    {
        QWidget window;
        window.resize(900, 600);
        auto* control = new DataControl(&window);
        auto* grid = new DataGrid(&window);
        grid->setGeometry(0, 0, 900, 560);
        control->setGeometry(0, 565, 900, 30);
        grid->addColumn(QStringLiteral("No"), QStringLiteral("序号"));
        grid->addColumn(QStringLiteral("Date"), QStringLiteral("费用日期"), QStringLiteral("yyyy-MM-dd"));
        grid->addColumn(QStringLiteral("Item"), QStringLiteral("费用项目"));
        grid->addColumn(QStringLiteral("Fee"), QStringLiteral("费用数额"), QStringLiteral("\"￥\"#,##0.00"));
        grid->setDataControl(control);
        watch.start();
        control->setRecordSource(QStringLiteral("Curency"));
        control->refresh();
        window.show();
        settle();
        report("data control + grid: open, first screen", watch.restart());
        grid->scrollToBottom();
        control->recordset()->moveLast();
        settle();
        report("data control + grid: scroll to the end", watch.restart());
        for (int i = 0; i < 200; ++i) {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() * i / 200);
            QApplication::processEvents();
        }
        report("data control + grid: 200 jumps through it", watch.restart());
    }

    {
        const auto [window, opened, fullMb] = openWindow();
        const Timing fullOpen = bestOpen();
        reportOpen(QStringLiteral("ledger window"), fullOpen, baseOpen);
        watch.start();
        std::printf("ledger window: private memory added %.1f MB (%.1f MB with %d rows, %.1f MB on an empty file)\n",
                    fullMb - emptyMb, fullMb, rows, emptyMb);
        window->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        window->findChild<QLineEdit*>(QStringLiteral("txtItem"))->setText(QStringLiteral("午饭"));
        window->findChild<QLineEdit*>(QStringLiteral("txtFee"))->setText(QStringLiteral("12.5"));
        window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        settle();
        report("ledger window: Add + Save", watch.restart());
        auto* control = window->findChild<DataControl*>(QStringLiteral("Adodc"));
        // Three rounds, each deleting the second row and then running the bare statement on the
        // same rows (their numbering put back afterwards): the best of each side is compared, as
        // one run of either varies by a tenth on a busy machine.
        Timing deleted{1e300, 1e300};
        Timing bare{1e300, 1e300};
        int behind = 0;
        for (int round = 0; round < 3; ++round) {
            control->recordset()->move(1);
            settle();
            const qint64 firstBehind =
                db.scalar(QStringLiteral("SELECT min(rowid) FROM Curency WHERE No > 2"), {}, false).toLongLong();
            watch.start();
            window->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
            settle();
            const Timing one = watch.elapsed();
            report("ledger window: delete row 2 (renumbers all)", one);
            behind = db.scalar(QStringLiteral("SELECT count(*) FROM Curency WHERE rowid >= ?"), {firstBehind}, false)
                         .toInt();
            // What the file itself does for the same rows: one bare statement, committed on its own.
            watch.start();
            db.execute(QStringLiteral("UPDATE Curency SET No = No - 1 WHERE rowid >= ?"), {firstBehind}, nullptr,
                       false);
            const Timing plain = watch.elapsed();
            report("bare UPDATE ... SET No = No - 1, same rows", plain);
            db.execute(QStringLiteral("UPDATE Curency SET No = No + 1 WHERE rowid >= ?"), {firstBehind}, nullptr,
                       false);
            deleted = {std::min(deleted.wall, one.wall), std::min(deleted.cpu, one.cpu)};
            bare = {std::min(bare.wall, plain.wall), std::min(bare.cpu, plain.cpu)};
        }
        std::printf("after the deletes: %d rows, numbered up to %s\n",
                    db.scalar(QStringLiteral("SELECT count(*) FROM Curency"), {}, false).toInt(),
                    qPrintable(db.scalar(QStringLiteral("SELECT max(No) FROM Curency"), {}, false).toString()));
        std::printf("guarded delete: %.2fx the bare UPDATE of the %d rows behind it, best of three "
                    "(processor time: %.2fx)\n",
                    deleted.wall / std::max(bare.wall, 0.001), behind, deleted.cpu / std::max(bare.cpu, 0.001));
        delete window;
    }
    return 0;
}
