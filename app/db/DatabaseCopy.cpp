// Backup and restore of the open database file: the Database members that copy the file whole.
#include "Database.h"

#include "BackupCrypto.h"
#include "PrivateFile.h"
#include "Schema.h"
#include "SchemaBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

// The name a copy is built under in `folder` before it takes its final name.
QString temporaryPattern(const QString& folder, const QString& name)
{
    return folder + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX");
}

// A new, empty file in `folder` that no other file is called by; empty when the folder takes none.
QString newTemporaryFile(const QString& folder, const QString& name)
{
    QTemporaryFile file(temporaryPattern(folder, name));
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

// Copies that an interrupted backup or restore left in `folder` under their building names.
QStringList leftBuildingFiles(const QString& folder, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(name)));
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : names)
        if (pattern.match(entry).hasMatch())
            found << QDir(folder).filePath(entry);
    return found;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Makes the renames in `folder` survive a power cut.
void syncFolder(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

// Writes `source` into `target` byte for byte and waits until the disk holds it.
bool copyBytes(const QString& source, const QString& target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFile::kMode))
        return false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty())
        if (out.write(block) != block.size())
            return false;
    return in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
}

// Gives the file at `path` a second name `kept`, leaving `path` in place: a hard link, or a copy
// with the same modification time on media that have no links (FAT).
bool keepAlso(const QString& path, const QString& kept)
{
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0) {
        PrivateFile::restrict(kept);
        return true;
    }
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!copyBytes(path, kept)) {
        QFile::remove(kept);
        return false;
    }
    QFile copy(kept);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

// Puts the file `building` in place of `target` in one step; whatever stood there is kept as
// `kept` first. At every instant `target` names a whole file.
bool replaceKeeping(const QString& target, const QString& building, const QString& kept)
{
    if (!kept.isEmpty() && !keepAlso(target, kept))
        return false;
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(target).constData()) != 0) {
        if (!kept.isEmpty())
            QFile::remove(kept);
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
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
    const QString suffix = u'.' + info.suffix();
    QString candidate = stem + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-%1").arg(n) + suffix;
    return candidate;
}

Database::CopyError Database::copyInto(const QString& building, const CopyStep& step)
{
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
    return CopyError::None;
}

Database::CopyError Database::prepareTarget(const QString& target)
{
    if (m_savepointDepth > 0 || !sqlite3_get_autocommit(handle()))
        return CopyError::Busy;
    const QFileInfo targetInfo(target);
    // Renaming a copy over the open file would take the file in use away from the program.
    if (sameFile(target, m_path))
        return CopyError::SameFile;
    if (!QFileInfo(targetInfo.absolutePath()).isDir() || (targetInfo.exists() && !targetInfo.isFile()))
        return CopyError::CannotWrite;
    for (const QString& left : leftBuildingFiles(targetInfo.absolutePath(), targetInfo.fileName()))
        removeCopy(left);
    return CopyError::None;
}

Database::CopyError Database::backupTo(const QString& target, const CopyStep& step)
{
    if (const CopyError refused = prepareTarget(target); refused != CopyError::None)
        return refused;
    const QFileInfo targetInfo(target);
    const QString building = newTemporaryFile(targetInfo.absolutePath(), targetInfo.fileName());
    if (building.isEmpty())
        return CopyError::CannotWrite;
    auto removeBuilding = qScopeGuard([&] { removeCopy(building); });
    if (const CopyError failed = copyInto(building, step); failed != CopyError::None)
        return failed;
    if (!replaceKeeping(target, building, targetInfo.exists() ? keptCopyPath(target) : QString()))
        return CopyError::CannotWrite;
    removeBuilding.dismiss();
    return CopyError::None;
}

Database::CopyError Database::sealedBackupTo(const QString& target, const QString& passphrase, const CopyStep& step)
{
    if (const CopyError refused = prepareTarget(target); refused != CopyError::None)
        return refused;
    // The plain copy never goes to the medium: it is built beside the open file, readable by the
    // user alone, and removed when the sealed one is made.
    const QFileInfo current(m_path);
    // Plain copies a killed sealed backup left beside the open file go first.
    for (const QString& left : leftBuildingFiles(current.absolutePath(), current.fileName()))
        removeCopy(left);
    const QString plain = newTemporaryFile(current.absolutePath(), current.fileName());
    if (plain.isEmpty())
        return CopyError::CannotWrite;
    auto removePlain = qScopeGuard([&] { removeCopy(plain); });
    if (const CopyError failed = copyInto(plain, step); failed != CopyError::None)
        return failed;

    const QFileInfo targetInfo(target);
    const QString building = newTemporaryFile(targetInfo.absolutePath(), targetInfo.fileName());
    if (building.isEmpty())
        return CopyError::CannotWrite;
    auto removeBuilding = qScopeGuard([&] { removeCopy(building); });
    // Sealed, then read back whole and unchanged before it takes the name.
    if (BackupCrypto::seal(plain, building, passphrase) != BackupCrypto::Result::Ok ||
        BackupCrypto::open(building, QString(), passphrase) != BackupCrypto::Result::Ok)
        return CopyError::CannotWrite;
    if (!replaceKeeping(target, building, targetInfo.exists() ? keptCopyPath(target) : QString()))
        return CopyError::CannotWrite;
    removeBuilding.dismiss();
    return CopyError::None;
}

Database::CopyError Database::restoreFrom(const QString& backup, QString* keptAs)
{
    // A statement still running (a record set being read) would keep the old file open. Prepared
    // statements at rest (the full-text index keeps its own) do not.
    if (m_savepointDepth > 0 || !sqlite3_get_autocommit(handle()))
        return CopyError::Busy;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(handle(), nullptr); statement;
         statement = sqlite3_next_stmt(handle(), statement))
        if (sqlite3_stmt_busy(statement))
            return CopyError::Busy;
    if (sameFile(backup, m_path))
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
    if (!replaceKeeping(m_path, building, kept)) {
        reopenCurrent();
        return CopyError::CannotWrite;
    }
    removeBuilding.dismiss();
    auto restored = Database::open(m_path);
    if (!restored) {
        // The kept file goes back under the name in one step.
        std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(m_path).constData());
        reopenCurrent();
        return CopyError::CannotWrite;
    }
    m_db = std::move(restored->m_db);
    m_savepointDepth = 0;
    if (keptAs)
        *keptAs = kept;
    return CopyError::None;
}

QString Database::leftCopyToPutBack(const QString& path)
{
    if (QFileInfo::exists(path))
        return {};
    const QFileInfo info(path);
    const QRegularExpression dated(
        QStringLiteral("^%1-\\d{8}-\\d{6}(-\\d+)?\\.%2$")
            .arg(QRegularExpression::escape(info.completeBaseName()), QRegularExpression::escape(info.suffix())));
    QStringList candidates = leftBuildingFiles(info.absolutePath(), info.fileName());
    for (const QString& entry : QDir(info.absolutePath()).entryList(QDir::Files))
        if (dated.match(entry).hasMatch())
            candidates << info.dir().filePath(entry);
    QString newest;
    QDateTime newestTime;
    for (const QString& candidate : candidates) {
        const QDateTime modified = QFileInfo(candidate).lastModified();
        if ((newest.isEmpty() || modified > newestTime) && checkFile(candidate) == CopyError::None) {
            newest = candidate;
            newestTime = modified;
        }
    }
    return newest;
}

bool Database::putBack(const QString& copy, const QString& path)
{
    if (QFileInfo::exists(path) || checkFile(copy) != CopyError::None)
        return false;
    const QFileInfo info(path);
    const QString building = newTemporaryFile(info.absolutePath(), info.fileName());
    if (building.isEmpty())
        return false;
    // The copy itself stays where it is: putting it back loses nothing.
    if (!copyBytes(copy, building) || checkFile(building) != CopyError::None ||
        !replaceKeeping(path, building, QString())) {
        removeCopy(building);
        return false;
    }
    return true;
}
