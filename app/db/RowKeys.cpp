/*
 * Maps the indexes of a record set to the rowids of its table, over one connection. open chooses
 * one of two modes from the clauses. With no clauses, or a leading where and no order by, the set
 * is paged: pages of kPage ids are read by rowid and cached, and the first and last id of each
 * page read go into m_known as anchors for later pages and for indexOf. Any other clauses fill
 * m_list, either in pieces along an index (readPieces, driven by knowUpTo) or whole (readRest).
 * at, indexOf, findFrom, erase and size all branch on m_paged, and in the list mode several of
 * them read the whole list first.
 */
#include "RowKeys.h"

#include "ColumnValue.h"
#include "Database.h"
#include "SimpleSelect.h"

#include <QRegularExpression>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <sqlite3.h>
#include <unordered_set>

// Returns every field to its state before open; shrink_to_fit gives back the memory of a large
// list, which clear alone would keep.
void RowKeys::clear()
{
    m_table.clear();
    m_paged = false;
    m_list.clear();
    m_list.shrink_to_fit();
    m_order.clear();
    // A fresh Pieces has done set to true, so knowUpTo reads nothing until openInPieces starts a
    // walk.
    m_pieces = Pieces();
    m_filter.clear();
    m_ceiling = 0;
    m_stored = 0;
    m_appended.clear();
    m_known.clear();
    m_pages.clear();
}

void RowKeys::open(const QString& table, const QString& clauses)
{
    clear();
    m_table = quotedName(table);
    SQLite::Database& db = m_db.connection();
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral(R"(^\s*where\b)"), QRegularExpression::CaseInsensitiveOption);
    // Literals are blanked first, so an "order by" or "where" inside a quoted string does not
    // decide the mode.
    const QString bare = withoutLiterals(clauses);
    const auto condition = where.match(bare);
    // For example, "" and "WHERE Fee > 0" are paged, while "WHERE Fee > 0 ORDER BY No" goes to the
    // list path below.
    if (!bare.contains(orderBy) && (clauses.trimmed().isEmpty() || condition.hasMatch())) {
        m_paged = true;
        // The filter is cut from the original clauses at the match's end in bare; blanking keeps
        // positions, so the literals come back intact.
        m_filter = condition.hasMatch() ? clauses.mid(condition.capturedEnd()).trimmed() : QString();
        // The ceiling fixes the set to the rows present now: rows added later get higher rowids
        // and fall outside storedCondition. On an empty table max() is NULL, which reads as 0.
        SQLite::Statement top(db, QStringLiteral("SELECT max(rowid) FROM %1").arg(m_table).toStdString());
        top.executeStep();
        m_ceiling = top.getColumn(0).getInt64();
        // The tables a person writes have their rows counted as they are written.
        if (m_filter.isEmpty() && db.tableExists("RowCount")) {
            SQLite::Statement counted(db, "SELECT Rows FROM RowCount WHERE Tbl = ?");
            counted.bind(1, table.toStdString());
            // With no filter, and the ceiling at the current maximum, the stored count of the
            // whole table is exactly the set's size.
            if (counted.executeStep()) {
                m_stored = counted.getColumn(0).getInt();
                return;
            }
        }
        // The count uses the same ceiling and filter that every page query uses, so the indexes
        // and pages agree.
        const QString count = m_filter.isEmpty()
                                  ? QStringLiteral("SELECT count(*) FROM %1").arg(m_table)
                                  : QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(m_table, storedCondition());
        SQLite::Statement rows(db, count.toStdString());
        rows.executeStep();
        m_stored = rows.getColumn(0).getInt();
        return;
    }
    // Ties keep the order of entry.
    m_order =
        bare.contains(orderBy) ? clauses + QStringLiteral(", rowid") : clauses + QStringLiteral(" ORDER BY rowid");
    // For example, "WHERE Fee > 0 ORDER BY No" becomes "WHERE Fee > 0 ORDER BY No, rowid". The
    // whole list is read at once only when the index walk cannot be used.
    if (!openInPieces(table, clauses, bare, condition))
        readRest();
}

// Returns false, having changed nothing, unless the clauses are an optional where and then one
// order by on a single column that a non-partial index has first; otherwise it sets up the walk
// and reads its first piece, which may throw.
bool RowKeys::openInPieces(const QString& table, const QString& clauses, const QString& bare,
                           const QRegularExpressionMatch& condition)
{
    // "[where …] order by Column [asc|desc]", the column first in an index of the whole table.
    static const QRegularExpression lastOrderBy(QStringLiteral(R"(^(.*)\border\s+by\b)"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression oneColumn(QStringLiteral(R"(^\s*[\["]?(\w+)[\]"]?(?:\s+(asc|desc))?\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The greedy (.*) makes the split fall at the last "order by" in bare.
    const auto split = lastOrderBy.match(bare);
    if (!split.hasMatch())
        return false;
    // The blanked text has the clauses' positions; a quoted column name is read from the clauses.
    const auto sort = oneColumn.match(clauses.mid(split.capturedEnd()));
    const QString head = clauses.left(split.capturedEnd(1));
    // A head that is neither empty nor a leading where, such as a group by, rules out pieces.
    if (!sort.hasMatch() || (!head.trimmed().isEmpty() && !condition.hasMatch()))
        return false;
    SQLite::Database& db = m_db.connection();
    // A partial index may not hold every row, so only whole ones count; the index's own spelling
    // of the column name is used from here on.
    SQLite::Statement indexed(db, "SELECT i.name FROM pragma_index_list(?1) l, pragma_index_info(l.name) i "
                                  "WHERE l.partial = 0 AND i.seqno = 0 AND i.name = ?2 COLLATE NOCASE");
    indexed.bind(1, table.toStdString());
    indexed.bind(2, sort.captured(1).toStdString());
    if (!indexed.executeStep())
        return false;
    m_pieces = Pieces();
    m_pieces.column = quotedName(QString::fromStdString(indexed.getColumn(0).getString()));
    m_pieces.condition = condition.hasMatch() ? head.mid(condition.capturedEnd()).trimmed() : QString();
    m_pieces.descending = sort.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    m_pieces.inNulls = !m_pieces.descending;
    m_pieces.done = false;
    // The write count of the connection is noted now, so that knowUpTo can tell whether rows were
    // written between pieces.
    m_pieces.changes = db.getTotalChanges();
    // The first piece is read now, so that a condition the table does not take fails the open.
    readPieces(kPage);
    return true;
}

// Appends ids to m_list in the set's order until it holds `wanted` ids or the walk is done. Each
// query goes on from the last row of the previous full piece by comparing values, not by an
// offset. It throws on engine errors, which knowUpTo catches.
void RowKeys::readPieces(int wanted) const
{
    SQLite::Database& db = m_db.connection();
    Pieces& at = m_pieces;
    while (!at.done && int(m_list.size()) < wanted) {
        // Each piece at least as long as the list already read: a walk through the whole set
        // asks few pieces, even where the engine must sort the rows for each.
        const int piece = std::max({wanted - int(m_list.size()), kPage, int(m_list.size())});
        QStringList terms;
        if (!at.condition.isEmpty())
            terms << u'(' + at.condition + u')';
        QString order;
        // All null rows tie on the column, so in the null phase only rowid orders them and serves
        // as the resume point.
        if (at.inNulls) {
            terms << at.column + QStringLiteral(" IS NULL");
            if (at.started)
                terms << QStringLiteral("rowid > :id");
            order = QStringLiteral("rowid");
        } else {
            terms << at.column + QStringLiteral(" IS NOT NULL");
            if (at.started)
                terms << QStringLiteral("%1 %2 :value AND (%1 %3 :value OR rowid > :id)")
                             .arg(at.column, at.descending ? QStringLiteral("<=") : QStringLiteral(">="),
                                  at.descending ? QStringLiteral("<") : QStringLiteral(">"));
            order = at.column + (at.descending ? QStringLiteral(" DESC, rowid") : QStringLiteral(", rowid"));
        }
        // The column is selected as well, so that the last row's sort value can be kept for the
        // next piece.
        SQLite::Statement query(db, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT %5")
                                        .arg(at.column, m_table, terms.join(QStringLiteral(" AND ")), order)
                                        .arg(piece)
                                        .toStdString());
        if (at.started) {
            query.bind(":id", static_cast<int64_t>(at.lastId));
            if (!at.inNulls) {
                // The last value is bound in its own storage class, so the comparison follows
                // SQLite's ordering across types; text goes back as text, from the same bytes.
                switch (at.lastType) {
                case SQLITE_INTEGER:
                    query.bind(":value", static_cast<int64_t>(at.lastInt));
                    break;
                case SQLITE_FLOAT:
                    query.bind(":value", at.lastReal);
                    break;
                case SQLITE_BLOB:
                    query.bind(":value", at.lastBytes.data(), int(at.lastBytes.size()));
                    break;
                default:
                    query.bind(":value", at.lastBytes);
                    break;
                }
            }
        }
        int read = 0;
        while (query.executeStep()) {
            m_list.push_back(query.getColumn(0).getInt64());
            // The next piece goes on from the last row of a whole one.
            if (++read < piece)
                continue;
            // Only the last row of a full piece is kept: a short piece ends its phase below and
            // needs no resume point.
            const SQLite::Column value = query.getColumn(1);
            at.lastId = m_list.back();
            at.lastType = value.getType();
            at.lastInt = at.lastType == SQLITE_INTEGER ? value.getInt64() : 0;
            at.lastReal = at.lastType == SQLITE_FLOAT ? value.getDouble() : 0;
            // Text and blob keep their raw bytes, with the length taken from getBytes, so embedded
            // zero bytes survive.
            at.lastBytes = at.lastType == SQLITE_TEXT || at.lastType == SQLITE_BLOB
                               ? std::string(static_cast<const char*>(value.getBlob()), size_t(value.getBytes()))
                               : std::string();
            at.started = true;
        }
        if (read < piece) {
            // This phase is read to its end: nulls come after the values in a falling order and
            // before them in a rising one.
            at.started = false;
            // A rising walk goes from nulls (inNulls true, descending false) to values, then ends
            // once inNulls equals descending; a falling walk goes from values to nulls.
            if (at.inNulls == at.descending)
                at.done = true;
            else
                at.inNulls = !at.inNulls;
        }
    }
    // Recorded after the reads, so knowUpTo compares against the writes made since this piece.
    at.changes = db.getTotalChanges();
}

void RowKeys::knowUpTo(int count) const
{
    // Only a list being read in pieces, not yet done and holding fewer than count ids, reads on.
    if (m_paged || m_pieces.done || count <= int(m_list.size()))
        return;
    try {
        // Rows written since the last piece may have moved past the place it goes on from:
        // the rest is then read in one go, each row once.
        if (m_db.connection().getTotalChanges() != m_pieces.changes)
            readRest();
        else
            readPieces(count);
    } catch (const std::exception&) {
        // The ids read so far are the set; a list that cannot be read on ends there.
        m_pieces.done = true;
    }
}

void RowKeys::readRest() const
{
    std::unordered_set<qint64> held(m_list.cbegin(), m_list.cend());
    SQLite::Statement keys(m_db.connection(),
                           QStringLiteral("SELECT rowid FROM %1 %2").arg(m_table, m_order).toStdString());
    while (keys.executeStep()) {
        const qint64 id = keys.getColumn(0).getInt64();
        // held is empty on the read made at open, so every id goes in without a lookup.
        if (held.empty() || !held.count(id))
            m_list.push_back(id);
    }
    m_pieces.done = true;
}

int RowKeys::known() const
{
    return m_paged ? size() : int(m_list.size());
}

bool RowKeys::allKnown() const
{
    return m_paged || m_pieces.done;
}

QString RowKeys::storedCondition() const
{
    // For example, ceiling 900 and filter "Fee > 0" give "rowid <= 900 AND (Fee > 0)"; the
    // parentheses keep an OR in the filter from escaping the ceiling.
    const QString top = QStringLiteral("rowid <= %1").arg(m_ceiling);
    return m_filter.isEmpty() ? top : QStringLiteral("%1 AND (%2)").arg(top, m_filter);
}

QString RowKeys::orderedFrom() const
{
    if (!m_paged)
        return QStringLiteral("FROM %1 %2").arg(m_table, m_order);
    // The same bounds as the page queries, in rowid order, so the rows come in index order.
    return QStringLiteral("FROM %1 WHERE %2 ORDER BY rowid").arg(m_table, storedCondition());
}

int RowKeys::size() const
{
    if (m_paged)
        return m_stored + int(m_appended.size());
    // For a list set this reads the whole list; known() gives a count without reading further.
    readAll();
    return int(m_list.size());
}

qint64 RowKeys::at(int index) const
{
    if (!m_paged) {
        // Reads on only until index+1 ids are held; a negative index reads nothing and gives -1.
        knowUpTo(index + 1);
        return index >= 0 && index < int(m_list.size()) ? m_list[index] : -1;
    }
    if (index < 0 || index >= size())
        return -1;
    if (index >= m_stored)
        return m_appended[index - m_stored];
    // For example, index 1300 is on page 2 (1300 / 512) at offset 276. A short page, or one that
    // failed to read, gives -1.
    const std::vector<qint64>& ids = page(index / kPage);
    const int offset = index % kPage;
    return offset < int(ids.size()) ? ids[offset] : -1;
}

const std::vector<qint64>& RowKeys::page(int number) const
{
    // A cached page is returned as it is, without checking the table again.
    if (const std::vector<qint64>* held = m_pages.find(number))
        return *held;
    const int first = number * kPage;
    std::vector<qint64> ids;
    try {
        // The last page holds the remainder: with m_stored 1300, page 2 asks for min(512, 276) =
        // 276 ids.
        ids = readPage(first, std::min(kPage, m_stored - first));
    } catch (const std::exception&) {
        // A page that cannot be read shows no rows; the next look tries again.
        static const std::vector<qint64> none;
        return none;
    }
    if (!ids.empty()) {
        // The first and last ids become anchors for readPage and indexOf.
        m_known[first] = ids.front();
        m_known[first + int(ids.size()) - 1] = ids.back();
    }
    return m_pages.insert(number, std::move(ids));
}

// The ids at indexes first … first+count-1, counted from the nearest known id below or above
// them (or from either end of the set), whichever is fewer rows away.
std::vector<qint64> RowKeys::readPage(int first, int count) const
{
    const int end = first + count;
    QString bound;
    int skip = first;
    bool downwards = false;
    auto above = m_known.lower_bound(first);
    // There is an anchor at first itself, so the page starts at that id with nothing to skip.
    if (above != m_known.end() && above->first == first) {
        bound = QStringLiteral(" AND rowid >= %1").arg(above->second);
        skip = 0;
    } else if (above != m_known.begin()) {
        const auto below = std::prev(above);
        bound = QStringLiteral(" AND rowid > %1").arg(below->second);
        skip = first - below->first - 1;
    }
    auto upper = m_known.lower_bound(end);
    const int fromTop = upper != m_known.end() ? upper->first - end : m_stored - end;
    // Reading down from above is chosen when it skips fewer rows. With m_stored 100000, first
    // 99328, count 512 and no anchors, skip is 99328 against fromTop 160, so the query runs DESC
    // with offset 160 and the result is reversed.
    if (fromTop < skip) {
        downwards = true;
        skip = fromTop;
        // With no anchor above, no bound is added; the ceiling in storedCondition is then the top.
        bound = upper != m_known.end() ? QStringLiteral(" AND rowid < %1").arg(upper->second) : QString();
    }
    SQLite::Statement query(m_db.connection(), QStringLiteral("SELECT rowid FROM %1 WHERE %2%3 ORDER BY rowid %4 "
                                                              "LIMIT %5 OFFSET %6")
                                                   .arg(m_table, storedCondition(), bound,
                                                        downwards ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                                                        QString::number(count), QString::number(skip))
                                                   .toStdString());
    std::vector<qint64> ids;
    ids.reserve(count);
    while (query.executeStep())
        ids.push_back(query.getColumn(0).getInt64());
    if (downwards) {
        std::reverse(ids.begin(), ids.end());
        // Fewer rows than counted (some went from the table meanwhile): the ones found are the
        // last of the page.
        if (int(ids.size()) < count)
            ids.insert(ids.begin(), count - ids.size(), -1);
    }
    return ids;
}

int RowKeys::indexOf(qint64 rowid) const
{
    if (!m_paged) {
        auto found = std::find(m_list.cbegin(), m_list.cend(), rowid);
        // readAll only appends, so the part already searched keeps its places and only the new ids
        // are searched.
        if (found == m_list.cend() && !m_pieces.done) {
            const int searched = int(m_list.size());
            readAll();
            found = std::find(m_list.cbegin() + searched, m_list.cend(), rowid);
        }
        return found == m_list.cend() ? -1 : int(found - m_list.cbegin());
    }
    if (const auto found = std::find(m_appended.cbegin(), m_appended.cend(), rowid); found != m_appended.cend())
        return m_stored + int(found - m_appended.cbegin());
    // Ids above the ceiling were added after open and belong to no stored index.
    if (rowid > m_ceiling)
        return -1;
    // The cached pages answer without a query.
    for (auto it = m_pages.pages().cbegin(); it != m_pages.pages().cend(); ++it) {
        const auto found = std::find(it->cbegin(), it->cend(), rowid);
        if (found != it->cend())
            return it.key() * kPage + int(found - it->cbegin());
    }
    try {
        SQLite::Database& db = m_db.connection();
        SQLite::Statement held(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND rowid = ?")
                                       .arg(m_table, storedCondition())
                                       .toStdString());
        held.bind(1, static_cast<int64_t>(rowid));
        // A row that is gone, or that fails the filter, is not in the set.
        if (!held.executeStep() || held.getColumn(0).getInt() == 0)
            return -1;
        // Counted from the nearest known id below it.
        int from = 0;
        QString bound;
        // m_known is in index order, and ids rise with index in a paged set, so the loop stops at
        // the first anchor above rowid. For example, id 900 known at 512, with 30 rows in [900,
        // 950), gives index 542 for 950.
        for (const auto& [index, id] : m_known) {
            if (id > rowid)
                break;
            from = index;
            bound = QStringLiteral(" AND rowid >= %1").arg(id);
        }
        SQLite::Statement before(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2%3 AND rowid < ?")
                                         .arg(m_table, storedCondition(), bound)
                                         .toStdString());
        before.bind(1, static_cast<int64_t>(rowid));
        before.executeStep();
        const int index = from + before.getColumn(0).getInt();
        return index < m_stored ? index : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

void RowKeys::append(qint64 rowid)
{
    // readAll puts a list set's whole list in place first, so the new id follows every row the set
    // opened with; for a paged set it does nothing.
    readAll();
    if (m_paged)
        m_appended.push_back(rowid);
    else
        m_list.push_back(rowid);
}

void RowKeys::erase(int index)
{
    // For a list set, size() reads the whole list first, so any index can be reached.
    if (index < 0 || index >= size())
        return;
    if (!m_paged) {
        m_list.erase(m_list.begin() + index);
        return;
    }
    if (index >= m_stored) {
        m_appended.erase(m_appended.begin() + (index - m_stored));
        return;
    }
    // The rows behind it move up one place; the ids known stay known.
    std::map<int, qint64> known;
    // For example, anchors {511: 700, 512: 701, 1023: 990} with index 511 erased become {511: 701,
    // 1022: 990}; the keys stay rising, so each goes in at the end.
    for (const auto& [at, id] : m_known)
        if (at != index)
            known.emplace_hint(known.end(), at < index ? at : at - 1, id);
    m_known.swap(known);
    --m_stored;
    // Every cached page at or after the erased index is now off by one, so all of them are
    // dropped.
    m_pages.clear();
}

bool RowKeys::ascendingFrom(int index) const
{
    // A paged set is in rowid order throughout.
    if (m_paged)
        return true;
    readAll();
    // The index is clamped so that an out-of-range start checks an empty tail or the whole list,
    // never past its end.
    return std::is_sorted(m_list.begin() + std::clamp(index, 0, int(m_list.size())), m_list.end());
}

int RowKeys::findFrom(int start, const QString& predicate, const QVariant& bound) const
{
    start = std::max(start, 0);
    SQLite::Database& db = m_db.connection();
    if (!m_paged) {
        readAll();
        // The table answers which rows match; the scan from the start then finds the first of them.
        std::unordered_set<qint64> hits;
        SQLite::Statement query(db,
                                QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(m_table, predicate).toStdString());
        bindValues(query, {bound});
        while (query.executeStep())
            hits.insert(query.getColumn(0).getInt64());
        for (int i = start; i < int(m_list.size()) && !hits.empty(); ++i)
            if (hits.count(m_list[i]))
                return i;
        return size();
    }
    // Paged ids rise with index, so the first matching id at or above at(start) is the first match
    // at or after start; max keeps a -1 from a gone row out of the query.
    if (start < m_stored) {
        const qint64 from = at(start);
        SQLite::Statement query(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE %2 AND rowid >= %3 AND (%4) "
                               "ORDER BY rowid LIMIT 1")
                    .arg(m_table, storedCondition(), QString::number(std::max<qint64>(from, 0)), predicate)
                    .toStdString());
        bindValues(query, {bound});
        if (query.executeStep()) {
            const int index = indexOf(query.getColumn(0).getInt64());
            // indexOf gives -1 for a row it cannot place, so only an index at or after start is
            // taken.
            if (index >= start)
                return index;
        }
    }
    // Appended rows follow the stored ones in the order they were appended, not by rowid, so each
    // is tested with a query of its own.
    for (int i = std::max(start, m_stored); i < size(); ++i) {
        // The rowid is written into the text rather than bound, so the predicate's ? stays the
        // only parameter.
        SQLite::Statement appended(db, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = %2 AND (%3)")
                                           .arg(m_table, QString::number(m_appended[i - m_stored]), predicate)
                                           .toStdString());
        bindValues(appended, {bound});
        if (appended.executeStep() && appended.getColumn(0).getInt() > 0)
            return i;
    }
    return size();
}
