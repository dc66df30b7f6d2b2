// Figures for start-up on a large file: from opening the data file to the log-in window painted,
// with the whole-file damage check done first (as before) and done in the background while the
// log-in waits, and each later file's log-in as a ratio to the first file's. Prints times; asserts
// nothing.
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
#include <memory>
#include <vector>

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
    struct File {
        int rows = 0;
        QTemporaryDir dir;
        QString path;
    };
    std::vector<std::unique_ptr<File>> files;
    for (const int rows : intArgs(argc, argv, {0, 1000000})) {
        auto file = std::make_unique<File>();
        file->rows = rows;
        file->path = file->dir.filePath(QStringLiteral("Quillbox.mdb"));
        fillLedger(file->path, rows);
        files.push_back(std::move(file));
    }
    bool whole = false;
    for (const auto& file : files) {
        std::printf("%d ledger rows, file %.1f MB\n", file->rows, QFileInfo(file->path).size() / 1048576.0);
        toLogIn(file->path, Database::Check::Now, &whole); // warms the page cache
        Timing best{1e9, 1e9};
        for (int run = 0; run < 3; ++run) {
            const Timing t = toLogIn(file->path, Database::Check::Now, &whole);
            best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
        }
        report(QStringLiteral("check first, then log-in"), best,
               QStringLiteral("to the log-in window (file whole: %1)").arg(whole ? "yes" : "no"));
    }
    // The files in turn, first in one order, then in the other, so that each is measured in the
    // same states of this process (a big file's check just done leaves the caches cold for
    // whatever comes next).
    std::vector<Timing> best(files.size(), Timing{1e9, 1e9});
    for (int run = 0; run < 8; ++run) {
        for (std::size_t turn = 0; turn < files.size(); ++turn) {
            const std::size_t i = run % 2 == 0 ? turn : files.size() - 1 - turn;
            const Timing t = toLogIn(files[i]->path, Database::Check::Background, &whole);
            best[i] = {std::min(best[i].wall, t.wall), std::min(best[i].cpu, t.cpu)};
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::printf("%d ledger rows:\n", files[i]->rows);
        report(QStringLiteral("log-in, check meanwhile"), best[i],
               QStringLiteral("to the log-in window, best of eight (file whole: %1)").arg(whole ? "yes" : "no"));
        if (i > 0)
            std::printf("start-up: log-in window at %d rows %.1f ms (%.2fx at %d rows)\n", files[i]->rows, best[i].wall,
                        best[i].wall / std::max(best[0].wall, 0.001), files[0]->rows);
    }
    return 0;
}
