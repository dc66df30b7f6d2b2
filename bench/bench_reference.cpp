// Figures for the reference windows on large tables: a bank-account table, a lottery table and
// a timetable of 100,000 rows each, opening the window (best of five, also as a ratio to its
// time at 10,000 rows) and moving to the last row; and the stops window opening on one service
// of a timetable of 100,000 stops. Prints times and peak memory; asserts nothing.
//
//   build/bench_reference [rows]        (default 100000)

#include "AnswerEverything.h"
#include "AppState.h"
#include "BenchFile.h"
#include "BenchSupport.h"
#include "DataControl.h"
#include "Database.h"
#include "RecordSet.h"
#include "ReferenceWindow.h"
#include "ReferenceWindows.h"
#include "Stopwatch.h"
#include "WindowHost.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

namespace {

// Opens a window by kind, shows it and moves to its last row with the data control's arrow.
void openAndMoveLast(const char* kind, const QString& what)
{
    Stopwatch watch;
    auto* window = qobject_cast<ReferenceWindow*>(WindowHost::instance().show(QString::fromLatin1(kind)));
    settle();
    const Timing opened = watch.restart();
    window->dataControl()->findChild<QToolButton*>(QStringLiteral("navLast"))->click();
    settle();
    const Timing moved = watch.restart();
    std::printf("%s: %d rows, at row %d\n", kind, window->dataControl()->recordset()->recordCount(),
                window->dataControl()->recordset()->absolutePosition());
    report(what + QStringLiteral(" open, once"), opened);
    report(what + QStringLiteral(" move to the last row"), moved);
    WindowHost::instance().unloadAll();
}

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 100000);

    BenchFile file;
    Database& db = file.db();
    AnswerEverything answers(MsgAnswer::No);
    WindowHost::instance().setBlockingModal(false);
    registerReferenceWindows();

    // Rows numbered from..from+count-1 of every table.
    const auto fill = [&](int count, int from) {
        fillRows(db, QStringLiteral("BankAct"), count, QStringLiteral("Name, Bank, ActNo, BegDate, BegMoney, NowMoney"),
                 QStringLiteral("'户' || n, '银行' || (n % 20), 'A' || n, date('1990-01-01', '+' || (n % 5000) || "
                                "' days'), n % 1000, n % 777"),
                 from);
        fillRows(db, QStringLiteral("Lottery"), count,
                 QStringLiteral("IssueNo, GoalNumber, SpeNumber, OpenDate, LotType, LotName"),
                 QStringLiteral("n, '01 02 03 04 05 06', n % 10, date('1990-01-01', '+' || (n % 5000) || ' days'), "
                                "'组合', '双色球'"),
                 from);
        // 5,000 services, of 20 stops each at 100,000 rows.
        fillRows(db, QStringLiteral("TrainPast"), count, QStringLiteral("TrSeq, Sta, AriTime, DriTime, HowLong"),
                 QStringLiteral("'K' || (n % 5000), '站' || n, '08:00:00', '08:05:00', n % 3000"), from);
        fillRows(db, QStringLiteral("TrainSche"), count, QStringLiteral("TrSeq, BeginSt, EndSt, BeginTime, HowLong"),
                 QStringLiteral("'K' || (n % 5000), '甲' || n, '乙' || n, '2003-01-05 08:00:00', n % 3000"), from);
    };
    const char* const kinds[] = {"frmBankAct", "frmLottery", "frmTrainSche"};
    const auto openOnce = [](const char* kind) {
        Stopwatch clock;
        WindowHost::instance().show(QString::fromLatin1(kind));
        settle();
        const Timing opened = clock.elapsed();
        WindowHost::instance().unloadAll();
        settle();
        return opened;
    };
    // A first window opened and closed, so that what any first window costs (fonts, styles) is
    // not counted; then each window at 10,000 rows, the size the time at full size is compared
    // with.
    openOnce(kinds[0]);
    constexpr int kBaseRows = 10000;
    fill(std::min(rows, kBaseRows), 1);
    QList<Timing> base;
    for (const char* kind : kinds)
        base << bestOfFive([&] { return openOnce(kind); });

    Stopwatch watch;
    fill(rows - std::min(rows, kBaseRows), kBaseRows + 1);
    std::printf("rows per table: %d\n", rows);
    report("generate the tables", watch.restart());
    for (int i = 0; i < base.size(); ++i) {
        const Timing full = bestOfFive([&] { return openOnce(kinds[i]); });
        reportOpen(QString::fromLatin1(kinds[i]), full, base[i]);
    }

    openAndMoveLast("frmBankAct", QStringLiteral("bank accounts"));
    openAndMoveLast("frmLottery", QStringLiteral("lottery draws"));
    openAndMoveLast("frmTrainSche", QStringLiteral("timetable"));

    // The stops window on the service shown in the timetable.
    auto* timetable = qobject_cast<ReferenceWindow*>(WindowHost::instance().show(QStringLiteral("frmTrainSche")));
    settle();
    watch.start();
    timetable->button(QStringLiteral("cmdTrainPast"))->click();
    settle();
    const Timing stops = watch.elapsed();
    auto* stopsWindow = qobject_cast<ReferenceWindow*>(WindowHost::instance().window(QStringLiteral("frmTrainPast")));
    std::printf("stops of service %s: %d of %d\n", qPrintable(appState().TrainNo),
                stopsWindow->dataControl()->recordset()->recordCount(), rows);
    report("stops window opens on one service", stops);
    WindowHost::instance().unloadAll();
    return 0;
}
