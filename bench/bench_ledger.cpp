// Figures for a ledger of a million rows: opening a data control and grid on it, scrolling to
// the end, and the daily ledger window's open, Add + Save and a delete near the top (which
// renumbers almost every row), the delete also as a ratio to one bare UPDATE of the same rows in
// the same run. Prints times and peak memory; asserts nothing.
//
//   build/bench_ledger [rows]        (default 1000000)

#include "DataControl.h"
#include "DataGrid.h"
#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"
#include "frmCurrency.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

class YesToEverything : public MessageService {
public:
    MsgAnswer show(const MessageRequest& r) override
    {
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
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
    std::printf("%-44s %8lld ms   peak %7.1f MB\n", what, static_cast<long long>(ms), peakMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;

    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("Quillbox.mdb")));
    Database::setCurrent(db.get());
    YesToEverything answers;
    setMessageService(&answers);

    QElapsedTimer timer;
    timer.start();
    // About twelve entries a day, income and expense, several classes.
    db->execute(
        QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                       "INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                       "SELECT date('1990-01-01', '+' || (n / 12) || ' days'), "
                       "CASE WHEN n % 6 = 0 THEN '收入' ELSE '支出' END, '项目' || (n % 40), "
                       "CASE n % 4 WHEN 0 THEN '餐饮类' WHEN 1 THEN '交通类' WHEN 2 THEN '购物类' ELSE '其他类' END, "
                       "n, (n % 997) / 10.0 FROM seq")
            .arg(rows),
        {}, nullptr, false);
    std::printf("ledger rows: %d\n", rows);
    report("generate the ledger", timer.restart());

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
        timer.restart();
        control->setRecordSource(QStringLiteral("Curency"));
        control->refresh();
        window.show();
        settle();
        report("data control + grid: open, first screen", timer.restart());
        grid->scrollToBottom();
        control->recordset()->moveLast();
        settle();
        report("data control + grid: scroll to the end", timer.restart());
        for (int i = 0; i < 200; ++i) {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() * i / 200);
            QApplication::processEvents();
        }
        report("data control + grid: 200 jumps through it", timer.restart());
    }

    {
        timer.restart();
        auto* window = new frmCurrency;
        window->show();
        settle();
        report("ledger window: open", timer.restart());
        window->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        window->findChild<QLineEdit*>(QStringLiteral("txtItem"))->setText(QStringLiteral("午饭"));
        window->findChild<QLineEdit*>(QStringLiteral("txtFee"))->setText(QStringLiteral("12.5"));
        window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        settle();
        report("ledger window: Add + Save", timer.restart());
        auto* control = window->findChild<DataControl*>(QStringLiteral("Adodc"));
        control->recordset()->move(1);
        settle();
        const qint64 firstBehind =
            db->scalar(QStringLiteral("SELECT min(rowid) FROM Curency WHERE No > 2"), {}, false).toLongLong();
        timer.restart();
        window->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
        settle();
        const qint64 deleteMs = timer.restart();
        report("ledger window: delete row 2 (renumbers all)", deleteMs);
        const QVariant last = db->scalar(QStringLiteral("SELECT max(No) FROM Curency"), {}, false);
        const int behind =
            db->scalar(QStringLiteral("SELECT count(*) FROM Curency WHERE rowid >= ?"), {firstBehind}, false).toInt();
        std::printf("after the delete: %d rows, numbered up to %s\n",
                    db->scalar(QStringLiteral("SELECT count(*) FROM Curency"), {}, false).toInt(),
                    qPrintable(last.toString()));
        // What the file itself does for the same rows: one bare statement, committed on its own.
        timer.restart();
        db->execute(QStringLiteral("UPDATE Curency SET No = No - 1 WHERE rowid >= ?"), {firstBehind}, nullptr, false);
        const qint64 bareMs = timer.restart();
        report("bare UPDATE ... SET No = No - 1, same rows", bareMs);
        std::printf("guarded delete: %.2fx the bare UPDATE of the %d rows behind it\n",
                    double(deleteMs) / double(std::max<qint64>(bareMs, 1)), behind);
        db->execute(QStringLiteral("UPDATE Curency SET No = No + 1 WHERE rowid >= ?"), {firstBehind}, nullptr, false);
        delete window;
    }
    setMessageService(nullptr);
    Database::setCurrent(nullptr);
    return 0;
}
