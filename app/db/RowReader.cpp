/*
 * Wraps one prepared SQLite statement for forward reading: the constructor prepares it or throws,
 * step() moves through the rows, and the accessors read columns of the current row by 0-based
 * index. value() turns SQLite's storage class and the column's FieldType into the QVariant kinds
 * the windows use. The statement is owned and finalized by the destructor, which is why copying is
 * deleted.
 */
#include "RowReader.h"

#include "DateText.h"

#include <SQLiteCpp/Exception.h>
#include <cmath>
#include <sqlite3.h>

RowReader::RowReader(sqlite3* db, const std::string& sql) : m_db(db)
{
    // With no tail pointer kept, only the first statement in sql is prepared.
    const int result = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_statement, nullptr);
    if (result != SQLITE_OK) {
        // A failed prepare leaves the statement null, and finalizing null does nothing.
        sqlite3_finalize(m_statement);
        throw SQLite::Exception(db, result);
    }
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_statement);
}

bool RowReader::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Any other result code, such as a busy or constraint error, becomes an exception carrying the
    // connection's message.
    throw SQLite::Exception(m_db, result);
}

int RowReader::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString RowReader::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, index));
}

const char* RowReader::declaredType(int index) const
{
    return sqlite3_column_decltype(m_statement, index);
}

qint64 RowReader::int64(int index) const
{
    return sqlite3_column_int64(m_statement, index);
}

QVariant RowReader::value(int index, FieldType type, bool typed) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(m_statement, index);
        // Integers in Number or Currency columns come back as double, so the column's values share
        // one type.
        if (typed && (type == FieldType::Number || type == FieldType::Currency))
            return double(number);
        return QVariant::fromValue<qlonglong>(number);
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(m_statement, index);
        // Reals in Integer columns round to the nearest whole number, with halves away from zero:
        // 2.5 gives 3.
        if (typed && type == FieldType::Integer)
            return QVariant::fromValue<qlonglong>(std::llround(number));
        return number;
    }
    default: {
        // Text and blob alike are decoded as UTF-8 from their bytes; a date, date-time or time
        // text that does not parse comes back as plain text.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
        const QString text = QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, index));
        if (typed && type == FieldType::Date) {
            if (const auto date = parseDateText(text))
                return *date;
        } else if (typed && type == FieldType::DateTime) {
            if (const auto moment = parseDateTimeText(text))
                return *moment;
        } else if (typed && type == FieldType::Time) {
            if (const auto time = parseTimeText(text))
                return *time;
        }
        return text;
    }
    }
}
