// Figures for 全局搜索 on a large file: building the index whole (as the first start of a file of
// the version before does), a keystroke (the slowest of typical searches typed a character at a
// time), and a ledger row saved with the index's triggers against the same without them.
// Prints times and peak memory; asserts nothing.
//
//   build/bench/bench_search [ledger rows]        (default 1000000; a tenth as many friends and
//                                                   diary entries)

#include "BenchFile.h"
#include "BenchSupport.h"
#include "Database.h"
#include "GlobalSearch.h"
#include "Stopwatch.h"

#include <QCoreApplication>

namespace {

// One ledger row saved on its own, as Save does: a statement and a commit; the mean of `count`.
double saveRowMs(Database& db, int count)
{
    Stopwatch watch;
    for (int i = 0; i < count; ++i)
        db.execute(QStringLiteral("INSERT INTO Curency (No, Date, OutIn, Item, Class, Fee) "
                                  "VALUES (?, '2024-05-01', '支出', '午饭 面条', '餐饮类', 12.5)"),
                   {i}, nullptr, false);
    return watch.elapsed().wall / count;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 1000000);
    BenchFile file;
    Database& db = file.db();
    fillLedger(db, rows);
    fillRows(db, QStringLiteral("Friend"), rows / 10, QStringLiteral("No, Name, Mobile, Email, HomeAddr"),
             QStringLiteral("n, substr('张王李赵钱孙周吴郑冯陈褚卫蒋沈韩杨朱秦尤许何吕施', n % 24 + 1, 1) || "
                            "substr('伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂', (n / 24) % 24 + 1, 1) || "
                            "substr('一二三四五六七八九十', n % 10 + 1, 1), '139' || printf('%08d', n), "
                            "'user' || n || '@example.cn', '北京市海淀区中关村大街' || n || '号'"));
    fillRows(db, QStringLiteral("Diary"), rows / 10, QStringLiteral("Date, Weekday, Weather, Mention"),
             QStringLiteral("date('2000-01-01', '+' || n || ' days'), '星期一', '晴', "
                            "'今天和朋友去了公园散步，天气很好，晚上吃了火锅。第' || n || '篇'"));

    Stopwatch watch;
    const bool built = GlobalSearch::build(db);
    report(QStringLiteral("search: index built"), watch.elapsed(),
           QStringLiteral("%1 ledger rows, %2 friends, %2 diary entries%3")
               .arg(rows)
               .arg(rows / 10)
               .arg(built ? "" : ", FAILED"));

    // Typical searches, typed a character at a time: the slowest keystroke counts.
    const QStringList typed{"火锅", "zhangwei", "zw", "13900001234", "中关村", "Kitty", "公园散步"};
    double slowest = 0;
    QString slowestAt;
    for (const QString& text : typed) {
        for (int length = 1; length <= text.size(); ++length) {
            const QString prefix = text.left(length);
            watch.start();
            const int hits = int(GlobalSearch::search(db, prefix).size());
            const double ms = watch.elapsed().wall;
            if (ms > slowest) {
                slowest = ms;
                slowestAt = QStringLiteral("“%1”, %2 hits").arg(prefix).arg(hits);
            }
        }
    }
    std::printf("search: %.1f ms per keystroke (the slowest, at %s)\n", slowest, qPrintable(slowestAt));

    // An import of many rows at once: the first search after it indexes them.
    const int written = std::max(1, rows / 10);
    fillRows(db, QStringLiteral("Curency"), written, QStringLiteral("No, Date, OutIn, Item, Class, Fee"),
             QStringLiteral("n, '2024-06-01', '支出', '导入的交易' || n, '其他类', 1"));
    watch.start();
    GlobalSearch::search(db, QStringLiteral("导入"));
    report(QStringLiteral("search: the first search after %1 rows written").arg(written), watch.elapsed());

    const double withIndex = saveRowMs(db, 200);
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db.execute(QStringLiteral("DROP TRIGGER SearchCurency%1").arg(QLatin1String(event)), {}, nullptr, false);
    const double withoutIndex = saveRowMs(db, 200);
    std::printf("search: a ledger row saved in %.3f ms, %.2fx its time without the index (%.3f ms)\n", withIndex,
                withIndex / withoutIndex, withoutIndex);
    return 0;
}
