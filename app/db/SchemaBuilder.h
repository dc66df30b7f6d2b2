#pragma once

namespace SQLite {
class Database;
}

// Lays out a new file: every table, the data dictionary, the password row, the schema version.
void createSchema(SQLite::Database& db);
// Whether the file holds the tables of this program.
bool hasSchemaTables(SQLite::Database& db);
// Brings a file of an earlier schema version up to date, inside the caller's transaction.
void migrateSchema(SQLite::Database& db, int fromVersion);
// Whether the settlements' change record is whole: its tables, its triggers and the indexes the
// settlements read through. Another program that drops and re-creates Curency takes its
// triggers with it.
bool changeRecordWhole(SQLite::Database& db);
// Puts back what is missing of the change record, inside the caller's transaction; every
// settlement's next run is then a full one.
void repairChangeRecord(SQLite::Database& db);

// The search index: the full-text table, and the record of the rows changed since it was brought
// up to date (filled by triggers on every table a person writes; a row of table '*' asks for the
// whole index to be built). Whether it is whole, and putting back what is missing of it (the
// whole index is then built again).
bool searchRecordWhole(SQLite::Database& db);
void repairSearchRecord(SQLite::Database& db);

// The row counts of the tables a person writes, kept by triggers. Whether they are whole (their
// table, its rows and the triggers), and putting them back and counting every table again.
bool rowCountsWhole(SQLite::Database& db);
void repairRowCounts(SQLite::Database& db);
