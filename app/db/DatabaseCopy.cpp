// Backup and restore of the open database file: the Database members that copy the file whole.
#include "Database.h"

#include "Schema.h"
#include "SchemaBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Pages copied in one step of a backup; writes made between steps are carried into the copy.
constexpr int kPagesPerStep = 64;

std::string encoded(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QStringList tableNames(SQLite::Database& db)
{
    QStringList names;
    SQLite::Statement query(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (query.executeStep())
        names << QString::fromStdString(query.getColumn(0).getString());
    return names;
}

// A new, empty file in `folder` that no other file is called by; empty when the folder takes none.
QString newTemporaryFile(const QString& folder, const QString& name)
{
    QTemporaryFile file(folder + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

void removeCopy(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Writes `source` into `target` byte for byte and waits until the disk holds it.
bool copyBytes(const QString& source, const QString& target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty())
        if (out.write(block) != block.size())
            return false;
    return in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
}

} // namespace

Database::CopyError Database::checkFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return CopyError::NotADatabase;
    try {
        SQLite::Database db(encoded(path), SQLite::OPEN_READONLY);
        db.exec("PRAGMA busy_timeout=0");
        {
            SQLite::Statement probe(db, "SELECT count(*) FROM sqlite_master");
            probe.executeStep();
        }
        SQLite::Statement check(db, "PRAGMA integrity_check");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok")
            return CopyError::Damaged;
        if (db.execAndGet("PRAGMA user_version").getInt() > kSchemaVersion)
            return CopyError::TooNew;
        if (!hasSchemaTables(db))
            return CopyError::NotADatabase;
        return CopyError::None;
    } catch (const SQLite::Exception& e) {
        switch (e.getErrorCode()) {
        case SQLITE_NOTADB:
            return CopyError::NotADatabase;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return CopyError::Busy;
        default:
            return CopyError::Damaged;
        }
    }
}

QString Database::keptCopyPath(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
                         info.lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".mdb");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-%1.mdb").arg(n);
    return candidate;
}

Database::CopyError Database::backupTo(const QString& target, const CopyStep& step)
{
    if (m_savepointDepth > 0 || !sqlite3_get_autocommit(handle()))
        return CopyError::Busy;
    const QFileInfo targetInfo(target);
    if (!QFileInfo(targetInfo.absolutePath()).isDir() || (targetInfo.exists() && !targetInfo.isFile()))
        return CopyError::CannotWrite;
    const QString building = newTemporaryFile(targetInfo.absolutePath(), targetInfo.fileName());
    if (building.isEmpty())
        return CopyError::CannotWrite;
    auto removeBuilding = qScopeGuard([&] { removeCopy(building); });

    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(encoded(building).c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        return CopyError::CannotWrite;
    }
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", handle(), "main")) {
        while ((rc = sqlite3_backup_step(backup, kPagesPerStep)) == SQLITE_OK)
            if (step)
                step();
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(copy);
    if (rc != SQLITE_DONE)
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? CopyError::Busy : CopyError::CannotWrite;

    // The copy must read back whole, with the same tables as the file it came from.
    if (checkFile(building) != CopyError::None)
        return CopyError::CannotWrite;
    try {
        SQLite::Database written(encoded(building), SQLite::OPEN_READONLY);
        if (tableNames(written) != tableNames(*m_db))
            return CopyError::CannotWrite;
    } catch (const std::exception&) {
        return CopyError::CannotWrite;
    }

    QString kept;
    if (targetInfo.exists()) {
        kept = keptCopyPath(target);
        if (!QFile::rename(target, kept))
            return CopyError::CannotWrite;
    }
    if (!QFile::rename(building, target)) {
        if (!kept.isEmpty())
            QFile::rename(kept, target);
        return CopyError::CannotWrite;
    }
    removeBuilding.dismiss();
    return CopyError::None;
}

Database::CopyError Database::restoreFrom(const QString& backup, QString* keptAs)
{
    // A statement still running (a record set being read) would keep the old file open.
    if (m_savepointDepth > 0 || !sqlite3_get_autocommit(handle()) || sqlite3_next_stmt(handle(), nullptr))
        return CopyError::Busy;
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(m_path).canonicalFilePath())
        return CopyError::Busy;
    if (const CopyError error = checkFile(backup); error != CopyError::None)
        return error;

    const QFileInfo current(m_path);
    const QString building = newTemporaryFile(current.absolutePath(), current.fileName());
    if (building.isEmpty())
        return CopyError::CannotWrite;
    auto removeBuilding = qScopeGuard([&] { removeCopy(building); });
    if (!copyBytes(backup, building) || checkFile(building) != CopyError::None)
        return CopyError::CannotWrite;

    const QString kept = keptCopyPath(m_path);
    // The damage check of the start may still be reading through the connection.
    if (m_check.valid())
        m_check.wait();
    // Closing cleanly leaves no journal to be played into the file that takes this one's place.
    m_db.reset();
    const auto reopenCurrent = [this] {
        auto again = Database::open(m_path);
        if (again)
            m_db = std::move(again->m_db);
    };
    if (!QFile::rename(m_path, kept)) {
        reopenCurrent();
        return CopyError::CannotWrite;
    }
    if (!QFile::rename(building, m_path)) {
        QFile::rename(kept, m_path);
        reopenCurrent();
        return CopyError::CannotWrite;
    }
    removeBuilding.dismiss();
    auto restored = Database::open(m_path);
    if (!restored) {
        QFile::remove(m_path);
        QFile::rename(kept, m_path);
        reopenCurrent();
        return CopyError::CannotWrite;
    }
    m_db = std::move(restored->m_db);
    m_savepointDepth = 0;
    if (keptAs)
        *keptAs = kept;
    return CopyError::None;
}
