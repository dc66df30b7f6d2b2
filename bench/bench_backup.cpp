// Figures for backups of a large file: a plain backup and a sealed one (BackupCrypto) of the same
// file, and the ratio. Prints times and peak memory; asserts nothing.
//
//   build/bench/bench_backup [ledger rows]        (default 810000: a file of about 75 MB)

#include "BenchFile.h"
#include "BenchSupport.h"
#include "Database.h"
#include "Stopwatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = intArg(argc, argv, 1, 810000);
    BenchFile file;
    Database& db = file.db();
    fillLedger(db, rows);
    QTemporaryDir medium;
    std::printf("file: %.1f MB\n", double(QFileInfo(db.path()).size()) / (1 << 20));

    Stopwatch watch;
    db.backupTo(medium.filePath("Quillbox.mdb"));
    const Timing plain = watch.elapsed();
    report(QStringLiteral("backup: plain"), plain);
    watch.start();
    db.sealedBackupTo(medium.filePath("Quillbox.qbk"), QStringLiteral("a passphrase"));
    const Timing sealed = watch.elapsed();
    report(QStringLiteral("backup: sealed"), sealed);
    std::printf("backup: sealed %.2fx the plain backup\n", sealed.wall / plain.wall);
    return 0;
}
