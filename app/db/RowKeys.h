#pragma once

#include "PageCache.h"

#include <QString>
#include <QVariant>
#include <map>
#include <vector>

class Database;

// The row ids of an updatable record set, in the set's order.
//
// A set in the order of entry (a table, or a select with a where clause and no order by) reads
// its ids from the table a page at a time: opening costs a count, and each page is found from the
// nearest id already known, so no list of every row is held. A set with an order by of its own
// keeps the list of ids read when it opened. Rows the set appends come after the rows it opened
// with, whatever their values; rows added by others are not part of it until it is read again.
class RowKeys {
public:
    explicit RowKeys(Database& db) : m_db(db) {}

    // Throws when the table does not take the clauses.
    void open(const QString& table, const QString& clauses);
    void clear();

    int size() const;
    // The id at a 0-based index; -1 when there is none (the row went from the table meanwhile).
    qint64 at(int index) const;
    // The index of a row id in the set; -1 when the set does not hold it.
    int indexOf(qint64 rowid) const;
    void append(qint64 rowid);
    void erase(int index);
    // Whether the ids rise from `index` to the end, so "rowid >= at(index)" takes in those rows.
    bool ascendingFrom(int index) const;
    // "FROM … WHERE … ORDER BY …": the rows the set opened with, in its order, for reading in one
    // pass. The rows it appended follow them.
    QString orderedFrom() const;
    // The first index at or after `start` whose row satisfies `predicate`, an SQL condition with
    // one ? for `bound`; size() when none does. Throws on an engine error.
    int findFrom(int start, const QString& predicate, const QVariant& bound) const;

private:
    QString storedCondition() const;
    const std::vector<qint64>& page(int number) const;
    std::vector<qint64> readPage(int first, int count) const;

    Database& m_db;
    QString m_table; // quoted
    bool m_paged = false;
    std::vector<qint64> m_list; // sets with an order of their own
    QString m_order;            // their clauses, ending in the order by

    // Sets in the order of entry: the rows with ids up to m_ceiling that meet m_filter when the
    // set opened, less those deleted since; then the ids appended.
    QString m_filter;
    qint64 m_ceiling = 0;
    int m_stored = 0;
    std::vector<qint64> m_appended;
    // Ids known at indexes (the first and last of every page read), from which pages are found.
    mutable std::map<int, qint64> m_known;
    static constexpr int kPage = 512;
    mutable PageCache<std::vector<qint64>> m_pages{16};
};
