#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <future>
#include <memory>

namespace SQLite {
class Database;
}
struct sqlite3;

// The one connection to the database file. It creates the file with every table on first use,
// holds the file exclusively while the program runs (a second copy is refused), and is the only
// class besides the record set that talks to SQLite.
class Database {
public:
    enum class OpenError {
        None,
        NotADatabase, // the file is not a database of ours
        Damaged,      // the file is a database but cannot be read
        Locked,       // another running copy holds it
        TooNew,       // written by a later version of the program
        CannotCreate, // the folder does not take a new file
        IsFolder,     // a folder has the file's name
    };

    // When the whole file is read for damage: before open() returns, or in the background while
    // the log-in waits (open() then still reads the catalogue, and checks at once when the file
    // needs migrating, since nothing may be written to a damaged file).
    enum class Check { Now, Background };

    // Opens the file at `path`, creating it with every table when it is missing. An existing file
    // is never recreated or overwritten; on an error nothing in it has changed.
    static std::unique_ptr<Database> open(const QString& path, OpenError* error = nullptr, Check check = Check::Now);
    ~Database();

    // The result of the whole-file check started by open() with Check::Background: waits for it
    // when it is still running. True when the file is whole (or was checked at open).
    bool integrityChecked();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    SQLite::Database& connection() { return *m_db; }
    sqlite3* handle() const;

    // Runs a statement in the classic dialect (or plain SQLite when `translate` is false).
    bool execute(const QString& sql, const QVariantList& params = {}, QString* error = nullptr, bool translate = true);
    // Runs one plain SQLite statement once for each list of values, prepared once; stops at the
    // first that fails (inside a unit of work, nothing of it is then kept).
    bool executeEach(const QString& sql, const QList<QVariantList>& rows, QString* error = nullptr);
    // Runs a plain SQLite query and hands each row to `row`, read as it comes (a table of a million
    // rows is never held whole); `row` returns false to stop. False when the query failed.
    bool forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<bool(const QVariantList&)>& row);
    // The first column of the first row of a query, or a null value.
    QVariant scalar(const QString& sql, const QVariantList& params = {}, bool translate = true);
    // Puts back the settlements' change record where something of it is missing (the next runs
    // are then full ones); false when the file refused.
    bool ensureChangeRecord();
    // The same for the search index's record of changed rows; a repair asks for the whole index
    // to be built again.
    bool ensureSearchRecord();
    // The columns of a table of the file as the file spells them; empty when it has no such table.
    QStringList columnNames(const QString& table);
    // Rows inserted, updated or deleted through this connection since it opened, triggers
    // included. The file is held exclusively, so while the count stands still nothing in it has
    // changed.
    qint64 changeCount() const;

    // A unit of work of many rows: all or nothing. Commits only through commit(); a scope left
    // without it rolls back. Nests as a savepoint.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        bool commit();

    private:
        Database& m_db;
        QString m_name;
        bool m_done = false;
    };

    // Copies of the file: backup and restore.
    enum class CopyError {
        None,
        NotADatabase, // the file is not a database of ours
        Damaged,      // the file is a database but fails the integrity check
        TooNew,       // written by a later version of the program
        Busy,         // a unit of work is open on this connection
        CannotWrite,  // the target folder or file did not take the copy
        SameFile,     // the target is the open file itself
    };
    // Called between the steps of a backup; writes made through this connection in it are
    // carried into the copy.
    using CopyStep = std::function<void()>;

    // Writes a consistent copy of the open file to `target` (a file path): built under a
    // temporary name in the target's folder, checked, then renamed into place. An earlier file at
    // `target` is kept beside it under keptCopyPath(target), and `target` names a whole file at
    // every instant. Copies an interrupted backup left there go first. On any failure the target
    // folder is as it was.
    CopyError backupTo(const QString& target, const CopyStep& step = {});
    // The same, sealed with a passphrase (BackupCrypto); `target` is a .qbk path. The plain copy
    // is made beside the open file and never reaches the target's folder.
    CopyError sealedBackupTo(const QString& target, const QString& passphrase, const CopyStep& step = {});
    // None when `path` is a file of ours that passes the integrity check.
    static CopyError checkFile(const QString& path);
    // Replaces the open file with a copy of `backup` and reopens it. The backup is checked first;
    // a foreign or damaged one changes nothing. The current file is kept as keptCopyPath(path()),
    // whose name goes to `keptAs`. On any failure the current file stays open as it was.
    CopyError restoreFrom(const QString& backup, QString* keptAs = nullptr);
    // Where a file is kept when a newer copy takes its place: Quillbox-YYYYMMDD-HHMMSS.mdb in the
    // same folder, after the file's modification time, with -2, -3 ... when that name is taken.
    static QString keptCopyPath(const QString& path);
    // When no file stands at `path`: the newest whole copy that a backup, a restore or an earlier
    // version left beside it (a kept copy or a building file), or an empty text.
    static QString leftCopyToPutBack(const QString& path);
    // Copies `copy` to the missing `path`, checked before it takes the name; `copy` stays.
    static bool putBack(const QString& copy, const QString& path);

    // The process-wide connection the windows use.
    static Database* current();
    static void setCurrent(Database* db);

private:
    explicit Database(std::unique_ptr<SQLite::Database> db, QString path);
    void startBackgroundCheck();
    // A backup's first steps: refused targets, leftovers removed; then the consistent, checked
    // copy written into an existing empty file.
    CopyError prepareTarget(const QString& target);
    CopyError copyInto(const QString& building, const CopyStep& step);

    int m_savepointDepth = 0;
    std::unique_ptr<SQLite::Database> m_db;
    QString m_path;
    std::future<bool> m_check;
};

// Binds Qt values to a statement's parameters: dates as yyyy-MM-dd text, null as NULL.
namespace SQLite {
class Statement;
}
void bindValues(SQLite::Statement& statement, const QVariantList& params);
