// Figures for the copying windows (web sites, telephone numbers, organisations, possessions,
// other information) over large tables: opening the window (best of five, also as a ratio to its
// time at 10,000 rows), Add + Save, and a delete of row 2 (which renumbers every row behind it).
// Prints times and peak memory; asserts nothing.
//
//   build/bench_records [rows]        (default 100000)

#include "AnswerEverything.h"
#include "BenchFile.h"
#include "BenchSupport.h"
#include "CopyingWindow.h"
#include "DataControl.h"
#include "Database.h"
#include "RecordSet.h"
#include "Stopwatch.h"
#include "frmFwebsite.h"
#include "frmNowThing.h"
#include "frmOtherInfor.h"
#include "frmUseTele.h"
#include "frmUseUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Table {
    const char* name;
    const char* window;
    QString columns;
    QString values; // of row n, in SQL
    int keyBox;
    std::function<CopyingWindow*()> make;
};

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 100000);

    BenchFile file;
    Database& db = file.db();
    AnswerEverything answers(MsgAnswer::Yes);

    const Table tables[] = {
        {"Fwebsite", "frmFwebsite", "No, URL, Class, Mention", "n, 'www.site' || n || '.cn', '综合类', '用途' || n", 1,
         [] { return new frmFwebsite; }},
        {"UseTele", "frmUseTele", "No, Tele, Use, Memo", "n, '010-' || n, '用途' || n, ''", 1,
         [] { return new frmUseTele; }},
        {"UseUnit", "frmUseUnit", "No, Unit, Addr, Tele, Contact, Memo",
         "n, '单位' || n, '地址' || n, '010-' || n, '联系人', ''", 1, [] { return new frmUseUnit; }},
        {"NowThing", "frmNowThing", "No, Name, Provider, BDate, Price, Tele, Contact, ProductAddr, Memo",
         "n, '物品' || n, '商店', date('1990-01-01', '+' || (n % 5000) || ' days'), (n % 997) * 1.5, '010', "
         "'老王', '上海', ''",
         1, [] { return new frmNowThing; }},
        {"OtherInfor", "frmOtherInfor", "No, InforSource, Infor, InforDate, UseMention, Memo",
         "n, '报纸', '信息' || n, date('1990-01-01', '+' || (n % 5000) || ' days'), '', ''", 2,
         [] { return new frmOtherInfor; }},
    };

    std::printf("rows per table: %d\n", rows);
    // A first window opened and closed, so that what any first window costs (fonts, styles) is
    // not counted in the first table's figures.
    delete tables[0].make();
    settle();
    constexpr int kBaseRows = 10000;
    Stopwatch watch;
    for (const Table& table : tables) {
        const auto openOnce = [&] {
            Stopwatch clock;
            CopyingWindow* window = table.make();
            window->show();
            settle();
            const Timing opened = clock.elapsed();
            delete window;
            settle();
            return opened;
        };
        // The window at 10,000 rows, the size the time at full size is compared with.
        fillRows(db, QString::fromLatin1(table.name), std::min(rows, kBaseRows), table.columns, table.values);
        const Timing base = bestOfFive(openOnce);
        watch.start();
        fillRows(db, QString::fromLatin1(table.name), rows - std::min(rows, kBaseRows), table.columns, table.values,
                 kBaseRows + 1);
        report(QStringLiteral("%1: generate").arg(table.name), watch.restart());
        const Timing full = bestOfFive(openOnce);
        reportOpen(QString::fromLatin1(table.window), full, base);

        CopyingWindow* window = table.make();
        window->show();
        settle();
        watch.start();

        window->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        auto* key = window->findChild<QWidget*>(QStringLiteral("txtFields(%1)").arg(table.keyBox));
        if (auto* line = qobject_cast<QLineEdit*>(key))
            line->setText(QStringLiteral("新的一条"));
        else
            key->setProperty("plainText", QStringLiteral("新的一条"));
        window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        settle();
        report(QStringLiteral("%1: Add + Save").arg(table.window), watch.restart());

        auto* control = window->findChild<DataControl*>(QStringLiteral("Adodc"));
        control->recordset()->move(1);
        settle();
        watch.start();
        window->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
        settle();
        report(QStringLiteral("%1: delete row 2 (renumbers all)").arg(table.window), watch.restart());

        const int n = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name), {}, false).toInt();
        const qlonglong sum =
            db.scalar(QStringLiteral("SELECT sum(No) FROM %1").arg(table.name), {}, false).toLongLong();
        std::printf("  after: %d rows, numbers %s (messages shown: %d)\n", n,
                    sum == qlonglong(n) * (n + 1) / 2 ? "1..n without a gap" : "NOT contiguous", answers.shown);
        answers.shown = 0;
        delete window;
    }
    return 0;
}
