#pragma once

#include "PageCache.h"

#include <QRegularExpressionMatch>
#include <QString>
#include <QVariant>
#include <limits>
#include <map>
#include <string>
#include <vector>

class Database;

// The row ids of an updatable record set, in the set's order.
//
// A set in the order of entry (a table, or a select with a where clause and no order by) reads
// its ids from the table a page at a time: opening costs a count, and each page is found from the
// nearest id already known, so no list of every row is held. A set with an order by of its own
// keeps a list of ids in its order. Ordered by one column that an index keeps in order, it reads
// that list a piece at a time, each piece following on from the last id read, as far as it is
// looked at: opening reads one piece, and the count (size()) reads the rest. Any other order reads
// the whole list when the set opens. Rows the set appends come after the rows it opened with,
// whatever their values; rows added by others are not part of it until it is read again.
class RowKeys {
public:
    explicit RowKeys(Database& db) : m_db(db) {}

    // Throws when the table does not take the clauses.
    void open(const QString& table, const QString& clauses);
    void clear();

    int size() const;
    // The ids known without reading further: size() once the whole list is read.
    int known() const;
    bool allKnown() const;
    // Reads the list on until it holds `count` ids or all there are.
    void knowUpTo(int count) const;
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
    // Where a list read in pieces goes on from. Rows whose sort value is null come first in a
    // rising order and last in a falling one, and are read as a phase of their own, so that each
    // piece is one range of the index.
    struct Pieces {
        QString column;    // quoted
        QString condition; // the where clause's condition; empty for none
        bool descending = false;
        bool inNulls = false;
        bool started = false; // a row of this phase has been read: the last ones below
        int lastType = 0;     // SQLite's storage class of the last sort value read
        qint64 lastInt = 0;
        double lastReal = 0;
        std::string lastBytes;
        qint64 lastId = 0;
        long long changes = 0; // the connection's count of changed rows when the last piece was read
        bool done = true;
    };

    // `bare` is the clauses with their literals blanked, `condition` its leading "where".
    bool openInPieces(const QString& table, const QString& clauses, const QString& bare,
                      const QRegularExpressionMatch& condition);
    void readPieces(int wanted) const;
    // The whole list in the set's order, less the ids already held: the list at open, and the
    // rest of a list in pieces after rows were written.
    void readRest() const;
    void readAll() const { knowUpTo(std::numeric_limits<int>::max()); }
    QString storedCondition() const;
    const std::vector<qint64>& page(int number) const;
    std::vector<qint64> readPage(int first, int count) const;

    Database& m_db;
    QString m_table; // quoted
    bool m_paged = false;
    mutable std::vector<qint64> m_list; // sets with an order of their own
    QString m_order;                    // their clauses, ending in the order by
    mutable Pieces m_pieces;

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
