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
