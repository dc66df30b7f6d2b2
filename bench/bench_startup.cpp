// Figures for start-up on a large file: from opening the data file to the log-in window painted,
// with the whole-file damage check done first (as before) and done in the background while the
// log-in waits. Prints times; asserts nothing.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup [rows ...]   (default 0 1000000)

#include "BenchSupport.h"
#include "Database.h"
#include "Stopwatch.h"
#include "frmLogin.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

void fillLedger(const QString& path, int rows)
{
    auto db = Database::open(path);
    fillRows(*db, QStringLiteral("Curency"), rows, QStringLiteral("Date, OutIn, Item, Class, No, Fee"),
             QStringLiteral("date('2000-01-01', '+' || (n / 300) || ' days'), "
                            "CASE WHEN n % 7 = 0 THEN '收入' ELSE '支出' END, '午饭' || (n % 50), '餐饮类', n, "
                            "(n % 9973) / 100.0"));
}

// Opens the file and paints the log-in window; returns the time that took.
Timing toLogIn(const QString& path, Database::Check check, bool* whole)
{
    Stopwatch watch;
    auto db = Database::open(path, nullptr, check);
    Database::setCurrent(db.get());
    Timing t;
    {
        frmLogin login;
        login.show();
        login.repaint();
        QCoreApplication::processEvents();
        t = watch.elapsed();
    }
    *whole = db->integrityChecked();
    Database::setCurrent(nullptr);
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    for (const int rows : intArgs(argc, argv, {0, 1000000})) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillbox.mdb"));
        fillLedger(path, rows);
        std::printf("%d ledger rows, file %.1f MB\n", rows, QFileInfo(path).size() / 1048576.0);
        bool whole = false;
        toLogIn(path, Database::Check::Now, &whole); // warms the page cache for both
        for (const auto& [name, check] : {std::pair{"check first, then log-in", Database::Check::Now},
                                          std::pair{"log-in, check meanwhile", Database::Check::Background}}) {
            Timing best{1e9, 1e9};
            for (int run = 0; run < 3; ++run) {
                const Timing t = toLogIn(path, check, &whole);
                best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
            }
            report(QString::fromLatin1(name), best,
                   QStringLiteral("to the log-in window (file whole: %1)").arg(whole ? "yes" : "no"));
        }
    }
    return 0;
}
