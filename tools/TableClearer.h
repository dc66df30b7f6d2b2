#pragma once

#include <QString>
#include <functional>

class Database;

// Empties one of the three statistics tables, the way the clear-tables window offers them:
// index 0 YearFee, 1 MonthFee, 2 DayFee. The ledger and every other table are never touched.
// No widgets: the window calls it.
class TableClearer {
public:
    // Called with a percentage that only grows, ending at 100; the window repaints in it.
    using Progress = std::function<void(int percent)>;

    static constexpr int kTableCount = 3;

    explicit TableClearer(Database& db);

    // "YearFee", "MonthFee" or "DayFee"; empty for any other index.
    static QString tableName(int index);

    // Deletes every row of the table in one transaction, in blocks so that the progress moves.
    // As the rows go, the file ends the settlements' change record of the table and of the one
    // built from it, so that their next runs are full ones. An empty table clears fine. False for
    // an unknown index or when the database refused; then the table is as it was.
    bool clear(int index, const Progress& progress = {});

private:
    Database& m_db;
};
