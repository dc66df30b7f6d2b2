#pragma once

#include "Schema.h"

#include <QVariant>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A statement read forward a row at a time through SQLite's own calls, for reading results
// whole: a wrapper object for every value read would cost more than reading the value.
class RowReader {
public:
    // Throws SQLite::Exception when the statement does not prepare.
    RowReader(sqlite3* db, const std::string& sql);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row; false past the last. Throws SQLite::Exception on an engine error.
    bool step();

    int columnCount() const;
    QString columnName(int index) const;
    // The column's declared type; nothing for a computed column.
    const char* declaredType(int index) const;

    qint64 int64(int index) const;
    // A value of the current row (index from 0) as the windows see it: dates as QDate, numbers as
    // numbers. `typed` says the column has a declared type (a computed column has none and is read
    // as it comes).
    QVariant value(int index, FieldType type, bool typed) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};
