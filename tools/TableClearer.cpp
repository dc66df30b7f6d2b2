/*
 * Empties one of three fixed tables inside one database transaction, deleting by row-id ranges so
 * that progress can be reported between blocks.
 */
#include "TableClearer.h"

#include "Database.h"

#include <algorithm>

namespace {

// Rows go in at most this many blocks of at least this many, by row id.
constexpr qint64 kRowsPerBlock = 4096;
constexpr qint64 kMaxBlocks = 20;

void report(const TableClearer::Progress& progress, int percent)
{
    if (progress)
        progress(percent);
}

} // namespace

TableClearer::TableClearer(Database& db) : m_db(db) {}

QString TableClearer::tableName(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("YearFee");
    case 1:
        return QStringLiteral("MonthFee");
    case 2:
        return QStringLiteral("DayFee");
    default:
        return {};
    }
}

bool TableClearer::clear(int index, const Progress& progress)
{
    const QString table = tableName(index);
    if (table.isEmpty())
        return false;
    try {
        Database::Transaction transaction(m_db);
        report(progress, 0);
        // On an empty table min and max are NULL and read as 0. The rows > 0 test below then skips
        // every delete, and the empty table still commits.
        const qint64 first =
            m_db.scalar(QStringLiteral("SELECT min(rowid) FROM %1").arg(table), {}, false).toLongLong();
        const qint64 last = m_db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(table), {}, false).toLongLong();
        const qint64 rows = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table), {}, false).toLongLong();
        const qint64 blocks = std::clamp<qint64>(rows / kRowsPerBlock, 1, kMaxBlocks);
        // The blocks together cover every row id from the first to the last.
        const qint64 span = (last - first) / blocks + 1;
        const QString deleteBlock = QStringLiteral("DELETE FROM %1 WHERE rowid BETWEEN ?1 AND ?2").arg(table);
        for (qint64 i = 0; rows > 0 && i < blocks; ++i) {
            const qint64 from = first + i * span;
            if (!m_db.execute(deleteBlock, {from, from + span - 1}, nullptr, false))
                return false;
            // Progress stays at most 99 until the commit; with 2 blocks it reports 49, then 99.
            report(progress, int(99 * (i + 1) / blocks));
        }
        if (!transaction.commit())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Reached only after a successful commit.
    report(progress, 100);
    return true;
}
