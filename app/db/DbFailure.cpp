/*
 * Maps an exception from the SQLite wrapper onto a DbFailure kind by its extended result code,
 * falling back to the primary code. For duplicate and required failures it also pulls the column
 * name out of the engine's message.
 */
#include "DbFailure.h"

#include <QRegularExpression>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDb, "quillbox.db", QtCriticalMsg)

namespace {

// "UNIQUE constraint failed: Friend.Name", "NOT NULL constraint failed: Bill.Name",
// "CHECK constraint failed: trim("Name") <> ''".
QString namedColumn(const QString& message)
{
    // The dotted form takes the word after the table name, "Friend.Name" giving "Name"; a message
    // naming several columns yields only the first.
    static const QRegularExpression dotted(QStringLiteral(R"(failed:\s*\w+\.(\w+))"));
    // Used when no dotted name is present, as in CHECK messages: the first double-quoted word,
    // "Name" in trim("Name").
    static const QRegularExpression quoted(QStringLiteral(R"x(failed:.*?"(\w+)")x"));
    if (const auto match = dotted.match(message); match.hasMatch())
        return match.captured(1);
    if (const auto match = quoted.match(message); match.hasMatch())
        return match.captured(1);
    return QString();
}

} // namespace

DbFailure DbFailure::from(const std::exception& e)
{
    DbFailure failure{Kind::Other, {}, QString::fromUtf8(e.what())};
    const auto* engine = dynamic_cast<const SQLite::Exception*>(&e);
    // Exceptions from other sources stay Other, with their text kept as detail.
    if (!engine)
        return failure;
    const int code = engine->getExtendedErrorCode();
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        failure.kind = Kind::Duplicate;
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
    case SQLITE_CONSTRAINT_CHECK:
        // The only checks the file's tables carry are those of required fields.
        failure.kind = Kind::Required;
        break;
    default:
        // Extended codes not matched above fall back to the primary code in their low byte, so
        // every SQLITE_IOERR variant becomes Io.
        switch (code & 0xff) {
        case SQLITE_MISMATCH:
            failure.kind = Kind::WrongType;
            break;
        case SQLITE_TOOBIG:
            failure.kind = Kind::TooLong;
            break;
        case SQLITE_READONLY:
            failure.kind = Kind::ReadOnly;
            break;
        case SQLITE_FULL:
            failure.kind = Kind::DiskFull;
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            failure.kind = Kind::Io;
            break;
        default:
            break;
        }
    }
    if (failure.kind == Kind::Duplicate || failure.kind == Kind::Required)
        failure.column = namedColumn(failure.detail);
    return failure;
}
