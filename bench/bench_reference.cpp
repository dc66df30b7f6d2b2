// Figures for the reference windows on large tables: a bank-account table, a lottery table and
// a timetable of 100,000 rows each, opening the window and moving to the last row; and the stops
// window opening on one service of a timetable of 100,000 stops. Prints times and peak memory;
// asserts nothing.
//
//   build/bench_reference [rows]        (default 100000)

#include "AppState.h"
#include "DataControl.h"
#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"
#include "ReferenceWindow.h"
#include "ReferenceWindows.h"
#include "WindowHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <sys/resource.h>

namespace {

class OkToEverything : public MessageService {
public:
    MsgAnswer show(const MessageRequest& r) override
    {
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
};

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void report(const char* what, qint64 ms)
{
    std::printf("%-52s %8lld ms   peak %7.1f MB\n", what, static_cast<long long>(ms), peakMb());
    std::fflush(stdout);
}

QString series(int rows, const QString& insert)
{
    return QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) ")
               .arg(rows) +
           insert;
}

// Opens a window by kind, shows it and moves to its last row with the data control's arrow.
void openAndMoveLast(const char* kind, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    auto* window = qobject_cast<ReferenceWindow*>(WindowHost::instance().show(QString::fromLatin1(kind)));
    settle();
    const qint64 opened = timer.restart();
    window->dataControl()->findChild<QToolButton*>(QStringLiteral("navLast"))->click();
    settle();
    const qint64 moved = timer.restart();
    std::printf("%s: %d rows, at row %d\n", kind, window->dataControl()->recordset()->recordCount(),
                window->dataControl()->recordset()->absolutePosition());
    report((QByteArray(what) + " open").constData(), opened);
    report((QByteArray(what) + " move to the last row").constData(), moved);
    WindowHost::instance().unloadAll();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    Database::setCurrent(db.get());
    OkToEverything answers;
    setMessageService(&answers);
    WindowHost::instance().setBlockingModal(false);
    registerReferenceWindows();

    QElapsedTimer timer;
    timer.start();
    db->execute(series(rows, QStringLiteral("INSERT INTO BankAct (Name, Bank, ActNo, BegDate, BegMoney, NowMoney) "
                                            "SELECT '户' || n, '银行' || (n % 20), 'A' || n, "
                                            "date('1990-01-01', '+' || (n % 5000) || ' days'), n % 1000, n % 777 "
                                            "FROM seq")),
                {}, nullptr, false);
    db->execute(series(rows, QStringLiteral("INSERT INTO Lottery (IssueNo, GoalNumber, SpeNumber, OpenDate, LotType, "
                                            "LotName) SELECT n, '01 02 03 04 05 06', n % 10, "
                                            "date('1990-01-01', '+' || (n % 5000) || ' days'), '组合', '双色球' "
                                            "FROM seq")),
                {}, nullptr, false);
    // 100,000 stops: 5,000 services of 20 stops each.
    db->execute(series(rows, QStringLiteral("INSERT INTO TrainPast (TrSeq, Sta, AriTime, DriTime, HowLong) "
                                            "SELECT 'K' || (n % 5000), '站' || n, '08:00:00', '08:05:00', n % 3000 "
                                            "FROM seq")),
                {}, nullptr, false);
    db->execute(series(rows, QStringLiteral("INSERT INTO TrainSche (TrSeq, BeginSt, EndSt, BeginTime, HowLong) "
                                            "SELECT 'K' || (n % 5000), '甲' || n, '乙' || n, '2003-01-05 08:00:00', "
                                            "n % 3000 FROM seq")),
                {}, nullptr, false);
    std::printf("rows per table: %d\n", rows);
    report("generate the tables", timer.restart());

    openAndMoveLast("frmBankAct", "bank accounts");
    openAndMoveLast("frmLottery", "lottery draws");
    openAndMoveLast("frmTrainSche", "timetable");

    // The stops window on the service shown in the timetable.
    auto* timetable = qobject_cast<ReferenceWindow*>(WindowHost::instance().show(QStringLiteral("frmTrainSche")));
    settle();
    timer.restart();
    timetable->button(QStringLiteral("cmdTrainPast"))->click();
    settle();
    const qint64 stops = timer.restart();
    auto* stopsWindow = qobject_cast<ReferenceWindow*>(WindowHost::instance().window(QStringLiteral("frmTrainPast")));
    std::printf("stops of service %s: %d of %d\n", qPrintable(appState().TrainNo),
                stopsWindow->dataControl()->recordset()->recordCount(), rows);
    report("stops window opens on one service", stops);
    WindowHost::instance().unloadAll();

    setMessageService(nullptr);
    Database::setCurrent(nullptr);
    return 0;
}
