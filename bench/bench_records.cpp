// Figures for the copying windows (web sites, telephone numbers, organisations, possessions,
// other information) over large tables: opening the window, Add + Save, and a delete of row 2
// (which renumbers every row behind it). Prints times and peak memory; asserts nothing.
//
//   build/bench_records [rows]        (default 100000)

#include "CopyingWindow.h"
#include "DataControl.h"
#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"
#include "frmFwebsite.h"
#include "frmNowThing.h"
#include "frmOtherInfor.h"
#include "frmUseTele.h"
#include "frmUseUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

class YesToEverything : public MessageService {
public:
    MsgAnswer show(const MessageRequest& r) override
    {
        ++shown;
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    int shown = 0;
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

void report(const QString& what, qint64 ms)
{
    std::printf("%-44s %8lld ms   peak %7.1f MB\n", qPrintable(what), static_cast<long long>(ms), peakMb());
    std::fflush(stdout);
}

struct Table {
    const char* name;
    const char* window;
    QString fill; // columns and the values of row n, in SQL
    int keyBox;
    std::function<CopyingWindow*()> make;
};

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
    YesToEverything answers;
    setMessageService(&answers);

    const Table tables[] = {
        {"Fwebsite", "frmFwebsite",
         "(No, URL, Class, Mention) SELECT n, 'www.site' || n || '.cn', '综合类', '用途' || n", 1,
         [] { return new frmFwebsite; }},
        {"UseTele", "frmUseTele", "(No, Tele, Use, Memo) SELECT n, '010-' || n, '用途' || n, ''", 1,
         [] { return new frmUseTele; }},
        {"UseUnit", "frmUseUnit",
         "(No, Unit, Addr, Tele, Contact, Memo) SELECT n, '单位' || n, '地址' || n, '010-' || n, '联系人', ''", 1,
         [] { return new frmUseUnit; }},
        {"NowThing", "frmNowThing",
         "(No, Name, Provider, BDate, Price, Tele, Contact, ProductAddr, Memo) SELECT n, '物品' || n, '商店', "
         "date('1990-01-01', '+' || (n % 5000) || ' days'), (n % 997) * 1.5, '010', '老王', '上海', ''",
         1, [] { return new frmNowThing; }},
        {"OtherInfor", "frmOtherInfor",
         "(No, InforSource, Infor, InforDate, UseMention, Memo) SELECT n, '报纸', '信息' || n, "
         "date('1990-01-01', '+' || (n % 5000) || ' days'), '', ''",
         2, [] { return new frmOtherInfor; }},
    };

    std::printf("rows per table: %d\n", rows);
    QElapsedTimer timer;
    for (const Table& table : tables) {
        timer.start();
        db->execute(QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                                   "INSERT INTO %2 %3 FROM seq")
                        .arg(rows)
                        .arg(QString::fromLatin1(table.name), table.fill),
                    {}, nullptr, false);
        report(QStringLiteral("%1: generate").arg(table.name), timer.restart());

        CopyingWindow* window = table.make();
        window->show();
        settle();
        report(QStringLiteral("%1: open").arg(table.window), timer.restart());

        window->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        auto* key = window->findChild<QWidget*>(QStringLiteral("txtFields(%1)").arg(table.keyBox));
        if (auto* line = qobject_cast<QLineEdit*>(key))
            line->setText(QStringLiteral("新的一条"));
        else
            key->setProperty("plainText", QStringLiteral("新的一条"));
        window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        settle();
        report(QStringLiteral("%1: Add + Save").arg(table.window), timer.restart());

        auto* control = window->findChild<DataControl*>(QStringLiteral("Adodc"));
        control->recordset()->move(1);
        settle();
        timer.restart();
        window->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
        settle();
        report(QStringLiteral("%1: delete row 2 (renumbers all)").arg(table.window), timer.restart());

        const int n = db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name), {}, false).toInt();
        const qlonglong sum =
            db->scalar(QStringLiteral("SELECT sum(No) FROM %1").arg(table.name), {}, false).toLongLong();
        std::printf("  after: %d rows, numbers %s (messages shown: %d)\n", n,
                    sum == qlonglong(n) * (n + 1) / 2 ? "1..n without a gap" : "NOT contiguous", answers.shown);
        answers.shown = 0;
        delete window;
    }
    setMessageService(nullptr);
    Database::setCurrent(nullptr);
    return 0;
}
