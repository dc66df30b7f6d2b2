#include "Database.h"

#include "DateText.h"
#include "PrivateFile.h"
#include "Schema.h"
#include "SchemaBuilder.h"
#include "SqlDialect.h"
#include "TextCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <sqlite3.h>
#include <stdexcept>

namespace {

Database* g_current = nullptr;

std::unique_ptr<SQLite::Database> connect(const QString& path, int flags)
{
    auto db = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(), flags);
    registerSqlFunctions(db->getHandle());
    db->exec("PRAGMA busy_timeout=0");
    // Held from the first read to the end of the program: a second running copy is refused.
    db->exec("PRAGMA locking_mode=EXCLUSIVE");
    db->exec("PRAGMA synchronous=FULL");
    db->exec("PRAGMA foreign_keys=OFF");
    // A row an INSERT OR REPLACE puts out is counted as removed.
    db->exec("PRAGMA recursive_triggers=ON");
    // Room for the pages a renumbering or a settlement run touches.
    db->exec("PRAGMA cache_size=-32768");
    return db;
}

Database::OpenError classify(const SQLite::Exception& e)
{
    switch (e.getErrorCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Database::OpenError::Locked;
    case SQLITE_NOTADB:
        return Database::OpenError::NotADatabase;
    default:
        return Database::OpenError::Damaged;
    }
}

// A new file is built under a temporary name and moved into place whole, so that an interrupted
// first start never leaves half a database behind.
bool createFile(const QString& path)
{
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    try {
        auto db = connect(building, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Private before the first byte is written; the journal takes the file's mode.
        PrivateFile::restrict(building);
        SQLite::Transaction tx(*db);
        createSchema(*db);
        tx.commit();
    } catch (const std::exception&) {
        QFile::remove(building);
        return false;
    }
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        return false;
    }
    return true;
}

// A NUL in a statement's text would end the statement there and run a shorter one.
void refuseControlCharacters(const QString& sql)
{
    if (hasControlCharacters(sql))
        throw std::invalid_argument("control character in a statement");
}

// Reads every page of the file; true when it is whole.
bool fileIsWhole(sqlite3* handle)
{
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK)
        return false;
    const bool whole = sqlite3_step(check) == SQLITE_ROW &&
                       qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    return whole;
}

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, OpenError* error, Check check)
{
    OpenError dummy;
    OpenError& result = error ? *error : dummy;
    result = OpenError::None;

    if (QFileInfo(path).isDir()) {
        result = OpenError::IsFolder;
        return nullptr;
    }
    if (!QFileInfo::exists(path) && !createFile(path)) {
        result = OpenError::CannotCreate;
        return nullptr;
    }
    // A file made readable by others (by an earlier version, or a copy) is closed to them now.
    PrivateFile::restrict(path);
    try {
        auto db = connect(path, SQLite::OPEN_READWRITE);
        // Reading the catalogue tells a foreign or damaged file and a file held by another copy.
        {
            SQLite::Statement probe(*db, "SELECT count(*) FROM sqlite_master");
            probe.executeStep();
        }
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        // Checked in the background only when open() writes nothing; the connection must then be
        // usable from two threads, which SQLite's serialized mode guarantees.
        // Another program may have taken the change record's triggers with a table it re-created.
        const bool repair =
            version == kSchemaVersion && (!changeRecordWhole(*db) || !searchRecordWhole(*db) || !rowCountsWhole(*db));
        const bool background =
            check == Check::Background && version == kSchemaVersion && !repair && sqlite3_threadsafe() == 1;
        if (!background && !fileIsWhole(db->getHandle())) {
            result = OpenError::Damaged;
            return nullptr;
        }
        if (version > kSchemaVersion) {
            result = OpenError::TooNew;
            return nullptr;
        }
        if (!hasSchemaTables(*db) && version == 0) {
            // Some other program's database: not ours to change.
            result = OpenError::NotADatabase;
            return nullptr;
        }
        // Takes the exclusive lock now and keeps it.
        db->exec("BEGIN EXCLUSIVE");
        try {
            migrateSchema(*db, version);
            if (repair && !changeRecordWhole(*db))
                repairChangeRecord(*db);
            if (repair && !searchRecordWhole(*db))
                repairSearchRecord(*db);
            if (repair && !rowCountsWhole(*db))
                repairRowCounts(*db);
            db->exec("COMMIT");
        } catch (...) {
            db->exec("ROLLBACK");
            throw;
        }
        std::unique_ptr<Database> opened(new Database(std::move(db), path));
        if (background)
            opened->startBackgroundCheck();
        return opened;
    } catch (const SQLite::Exception& e) {
        result = classify(e);
        return nullptr;
    }
}

Database::Database(std::unique_ptr<SQLite::Database> db, QString path) : m_db(std::move(db)), m_path(std::move(path)) {}

void Database::startBackgroundCheck()
{
    sqlite3* handle = m_db->getHandle();
    m_check = std::async(std::launch::async, [handle] { return fileIsWhole(handle); });
}

bool Database::integrityChecked()
{
    if (!m_check.valid())
        return true;
    const bool whole = m_check.get();
    m_check = std::async(std::launch::deferred, [whole] { return whole; });
    return whole;
}

Database::~Database()
{
    // A check still running reads through this connection: stop it before the connection goes.
    if (m_check.valid()) {
        sqlite3_interrupt(m_db->getHandle());
        m_check.wait();
    }
    if (g_current == this)
        g_current = nullptr;
}

sqlite3* Database::handle() const
{
    return m_db->getHandle();
}

qint64 Database::changeCount() const
{
    return sqlite3_total_changes64(m_db->getHandle());
}

void bindValues(SQLite::Statement& statement, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int index = i + 1;
        if (v.isNull() || !v.isValid()) {
            statement.bind(index);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            statement.bind(index, static_cast<int64_t>(v.toLongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // Infinity and NaN are no amounts: the statement fails rather than storing them.
            if (!std::isfinite(v.toDouble()))
                throw std::invalid_argument("not a finite number");
            statement.bind(index, v.toDouble());
            break;
        case QMetaType::QDate:
            statement.bind(index, isoDate(v.toDate()).toStdString());
            break;
        case QMetaType::QTime:
            statement.bind(index, v.toTime().toString(QStringLiteral("HH:mm:ss")).toStdString());
            break;
        case QMetaType::QDateTime:
            statement.bind(index, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
            break;
        default:
            statement.bind(index, v.toString().toStdString());
            break;
        }
    }
}

bool Database::execute(const QString& sql, const QVariantList& params, QString* error, bool translate)
{
    try {
        refuseControlCharacters(sql);
        SQLite::Statement statement(*m_db, (translate ? translateSql(sql) : sql).toStdString());
        bindValues(statement, params);
        statement.exec();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool Database::executeEach(const QString& sql, const QList<QVariantList>& rows, QString* error)
{
    try {
        refuseControlCharacters(sql);
        SQLite::Statement statement(*m_db, sql.toStdString());
        for (const QVariantList& values : rows) {
            statement.reset();
            statement.clearBindings();
            bindValues(statement, values);
            statement.exec();
        }
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<bool(const QVariantList&)>& row)
{
    try {
        refuseControlCharacters(sql);
        SQLite::Statement statement(*m_db, sql.toStdString());
        bindValues(statement, params);
        QVariantList values;
        while (statement.executeStep()) {
            values.clear();
            for (int i = 0; i < statement.getColumnCount(); ++i) {
                const SQLite::Column column = statement.getColumn(i);
                switch (column.getType()) {
                case SQLITE_INTEGER:
                    values << QVariant::fromValue<qlonglong>(column.getInt64());
                    break;
                case SQLITE_FLOAT:
                    values << column.getDouble();
                    break;
                case SQLITE_NULL:
                    values << QVariant();
                    break;
                default:
                    values << QString::fromUtf8(column.getText());
                    break;
                }
            }
            if (!row(values))
                break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, bool translate)
{
    try {
        refuseControlCharacters(sql);
        SQLite::Statement statement(*m_db, (translate ? translateSql(sql) : sql).toStdString());
        bindValues(statement, params);
        if (!statement.executeStep())
            return {};
        const SQLite::Column column = statement.getColumn(0);
        switch (column.getType()) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qlonglong>(column.getInt64());
        case SQLITE_FLOAT:
            return column.getDouble();
        case SQLITE_NULL:
            return {};
        default:
            return QString::fromStdString(column.getString());
        }
    } catch (const std::exception&) {
        return {};
    }
}

bool Database::ensureSearchRecord()
{
    try {
        if (searchRecordWhole(*m_db))
            return true;
        Transaction repair(*this);
        repairSearchRecord(*m_db);
        return repair.commit();
    } catch (const std::exception&) {
        return false;
    }
}

bool Database::ensureChangeRecord()
{
    try {
        if (changeRecordWhole(*m_db))
            return true;
        Transaction repair(*this);
        repairChangeRecord(*m_db);
        return repair.commit();
    } catch (const std::exception&) {
        return false;
    }
}

QStringList Database::columnNames(const QString& table)
{
    QStringList names;
    try {
        refuseControlCharacters(table);
        // Tables only: a view or a table-valued function is no table the windows may name.
        SQLite::Statement statement(*m_db, "SELECT p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                           "WHERE m.type = 'table' AND m.name = ?1 COLLATE NOCASE ORDER BY p.cid");
        statement.bind(1, table.toStdString());
        while (statement.executeStep())
            names << QString::fromStdString(statement.getColumn(0).getString());
    } catch (const std::exception&) {
        names.clear();
    }
    return names;
}

Database::Transaction::Transaction(Database& db) : m_db(db)
{
    m_name = QStringLiteral("qb%1").arg(++m_db.m_savepointDepth);
    m_db.m_db->exec(("SAVEPOINT " + m_name).toStdString());
}

Database::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.m_db->exec(("ROLLBACK TO " + m_name).toStdString());
            m_db.m_db->exec(("RELEASE " + m_name).toStdString());
        } catch (...) {
        }
        --m_db.m_savepointDepth;
    }
}

bool Database::Transaction::commit()
{
    if (m_done)
        return true;
    try {
        m_db.m_db->exec(("RELEASE " + m_name).toStdString());
        m_done = true;
        --m_db.m_savepointDepth;
        return true;
    } catch (...) {
        return false;
    }
}

Database* Database::current()
{
    return g_current;
}

void Database::setCurrent(Database* db)
{
    g_current = db;
}
