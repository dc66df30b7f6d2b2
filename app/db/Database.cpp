#include "Database.h"

#include "DateText.h"
#include "Schema.h"
#include "SchemaBuilder.h"
#include "SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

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

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, OpenError* error)
{
    OpenError dummy;
    OpenError& result = error ? *error : dummy;
    result = OpenError::None;

    if (!QFileInfo::exists(path) && !createFile(path)) {
        result = OpenError::CannotCreate;
        return nullptr;
    }
    try {
        auto db = connect(path, SQLite::OPEN_READWRITE);
        // Reading the catalogue tells a foreign or damaged file and a file held by another copy.
        {
            SQLite::Statement probe(*db, "SELECT count(*) FROM sqlite_master");
            probe.executeStep();
        }
        SQLite::Statement check(*db, "PRAGMA quick_check(1)");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
            result = OpenError::Damaged;
            return nullptr;
        }
        const int version = db->execAndGet("PRAGMA user_version").getInt();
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
            db->exec("COMMIT");
        } catch (...) {
            db->exec("ROLLBACK");
            throw;
        }
        return std::unique_ptr<Database>(new Database(std::move(db), path));
    } catch (const SQLite::Exception& e) {
        result = classify(e);
        return nullptr;
    }
}

Database::Database(std::unique_ptr<SQLite::Database> db, QString path) : m_db(std::move(db)), m_path(std::move(path))
{
}

Database::~Database()
{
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

QVariant Database::scalar(const QString& sql, const QVariantList& params, bool translate)
{
    try {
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
