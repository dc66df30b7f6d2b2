// Figures for start-up on a large file: from opening the data file to the log-in window painted,
// with the whole-file damage check done first (as before) and done in the background while the
// log-in waits. Prints times; asserts nothing.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup [rows ...]   (default 0 1000000)

#include "Database.h"
#include "frmLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void fillLedger(const QString& path, qint64 rows)
{
    auto db = Database::open(path);
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                               "SELECT date('2000-01-01', '+' || (i / 300) || ' days'), "
                               "CASE WHEN i % 7 = 0 THEN '收入' ELSE '支出' END, '午饭' || (i % 50), '餐饮类', i, "
                               "(i % 9973) / 100.0 FROM n")
                    .arg(rows),
                {}, nullptr, false);
}

// Opens the file and paints the log-in window; returns the milliseconds that took.
double toLogIn(const QString& path, Database::Check check, bool* whole)
{
    QElapsedTimer timer;
    timer.start();
    auto db = Database::open(path, nullptr, check);
    Database::setCurrent(db.get());
    double ms = 0;
    {
        frmLogin login;
        login.show();
        login.repaint();
        QCoreApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
    }
    *whole = db->integrityChecked();
    Database::setCurrent(nullptr);
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QList<qint64> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toLongLong();
    if (sizes.isEmpty())
        sizes = {0, 1000000};
    for (const qint64 rows : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillbox.mdb"));
        fillLedger(path, rows);
        std::printf("%lld ledger rows, file %.1f MB\n", static_cast<long long>(rows),
                    QFileInfo(path).size() / 1048576.0);
        bool whole = false;
        toLogIn(path, Database::Check::Now, &whole); // warms the page cache for both
        for (const auto& [name, check] : {std::pair{"check first, then log-in", Database::Check::Now},
                                          std::pair{"log-in, check meanwhile", Database::Check::Background}}) {
            double best = 1e9;
            for (int run = 0; run < 3; ++run)
                best = std::min(best, toLogIn(path, check, &whole));
            std::printf("  %-28s %8.1f ms to the log-in window (file whole: %s)\n", name, best, whole ? "yes" : "no");
        }
    }
    return 0;
}
