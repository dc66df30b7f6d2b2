#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The tables of the database file, their fields in stored order, and the rows of the data
// dictionary that describe them. This is the one place that knows the shape of the file.

enum class FieldType {
    Text,     // short text
    Memo,     // long text
    Date,     // calendar day, stored as yyyy-MM-dd
    Time,     // time of day, stored as HH:mm:ss
    DateTime, // a day and a time of day, stored as yyyy-MM-dd HH:mm:ss
    Integer,  // whole number
    Number,   // floating number
    Currency, // amount in yuan, exact to four decimals (CurrencyValue.h)
    Boolean,
};

struct FieldDef {
    const char* name;
    FieldType type;
    const char* caption = nullptr; // Chinese caption for the dictionary; nullptr keeps it out
    int width = 0;                 // display width in characters; 0 takes the type's default
    bool required = false;         // neither null nor empty
    bool unique = false;
};

struct TableDef {
    const char* name;
    const char* caption; // Chinese caption for the dictionary; nullptr when users may not query it
    std::vector<FieldDef> fields;
};

// The schema version stored in PRAGMA user_version; raise it with a migration step.
inline constexpr int kSchemaVersion = 5;

// Every table, record tables in the order of the main window's menus (the dictionary lists them
// so), followed by the system tables.
const std::vector<TableDef>& schemaTables();

const TableDef* findTableDef(QStringView name);
const FieldDef* findFieldDef(const TableDef& table, QStringView field);

// A day as the settlements key it: yyyy-mm-dd. Rows whose Date is written otherwise (by another
// program) are found through an index of their own and keyed by the date the program reads.
inline constexpr char kCanonicalDayGlob[] = "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]";
// The condition on Curency that the index of such rows answers, word for word.
inline constexpr char kOddDayCondition[] = "NOT (\"Date\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')";

// The tables a person writes, as the search index numbers them: an entry of the index has the
// rowid number * kSearchRowidScale + the row's own rowid.
struct SearchTable {
    int number;
    const char* name;
};
const std::vector<SearchTable>& searchTables();
inline constexpr qint64 kSearchRowidScale = qint64(1) << 40;

// The dictionary's type code of a field: "fd", "fi", "fn", "fc", "ft" or "fm".
QString dictionaryTypeCode(FieldType type);
// The display width the dictionary lists for a field.
int dictionaryWidth(const FieldDef& field);
