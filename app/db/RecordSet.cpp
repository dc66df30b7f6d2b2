/*
 * Implements the record set in two modes chosen by load: a keyset mode, where m_keys holds row ids
 * of one table and values are read a page of kPageSize rows at a time into m_pages, and a static
 * mode, where a whole query result sits in m_rows and nothing can be written. The cursor is m_pos
 * together with m_currentId and m_onDeleted; writes gather in m_edits, and a row begun by addNew
 * stays in m_newRow, until update stores them. The move methods store pending changes with
 * flushPending, then call setPosition, then emit moveComplete. Changes to rows are announced
 * before and after with the signals item models expect, and any failure lands in m_failure through
 * fail.
 */
#include "RecordSet.h"

#include "ColumnValue.h"
#include "Database.h"
#include "DateText.h"
#include "DbFailure.h"
#include "FindCriteria.h"
#include "RowReader.h"
#include "SimpleSelect.h"
#include "SqlDialect.h"
#include "TextCheck.h"
#include "VbFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

RecordSet::RecordSet(Database& db, QObject* parent) : QObject(parent), m_db(db), m_keys(db) {}

RecordSet::~RecordSet()
{
    // The windows listening may be half gone by now.
    blockSignals(true);
    // A pending write or new row is still stored here, so it is not lost when the set is destroyed
    // without a move.
    if (m_open)
        flushPending();
}

// Returning false lets callers write `return fail(...)`; unlike the exception overload it logs
// nothing, and it can run in const methods because m_failure is mutable.
bool RecordSet::fail(const QString& message) const
{
    m_failure = DbFailure::other(message);
    return false;
}

bool RecordSet::fail(const std::exception& e) const
{
    m_failure = DbFailure::from(e);
    qCWarning(lcDb).noquote() << "record set on" << (m_table.isEmpty() ? m_source : m_table) << ":" << m_failure.detail;
    return false;
}

// Pending writes of the previous source are stored before it is replaced. The position is set even
// when load fails; an empty or failed set ends at -1, so views see BOF and EOF together.
bool RecordSet::open(const QString& source)
{
    if (m_open)
        flushPending();
    m_source = source;
    emit modelAboutToBeReset();
    const bool ok = load();
    emit modelReset();
    setPosition(hasRowAt(0) ? 0 : -1);
    emit moveComplete();
    return ok;
}

bool RecordSet::requery()
{
    return open(m_source);
}

void RecordSet::close()
{
    // Pending writes go to the table while the keys and columns they depend on still exist.
    if (m_open)
        flushPending();
    emit modelAboutToBeReset();
    m_open = false;
    m_keyset = false;
    m_keys.clear();
    m_rows.clear();
    m_columns.clear();
    m_edits.clear();
    m_newRow = false;
    m_pos = -1;
    invalidateCache();
    emit modelReset();
}

// Chooses the mode from the source text: a bare name such as People or [People] opens that table
// as a keyset, a select that parseSimpleSelect understands opens its table with its clauses, and
// any other text is read whole by loadStatic.
bool RecordSet::load()
{
    m_open = false;
    m_keyset = false;
    m_table.clear();
    m_keys.clear();
    m_rows.clear();
    m_columns.clear();
    m_edits.clear();
    m_newRow = false;
    m_onDeleted = false;
    m_pos = -1;
    invalidateCache();

    const QString source = m_source.trimmed();
    static const QRegularExpression bareName(QStringLiteral(R"(^\[?(\w+)\]?$)"));
    if (const auto name = bareName.match(source); name.hasMatch())
        return loadKeyset(name.captured(1), QString());
    if (const auto simple = parseSimpleSelect(source)) {
        if (simple->columns.isEmpty())
            return loadKeyset(simple->table, simple->clauses);
        // A column list: only those columns, still written back by row id.
        if (loadKeyset(simple->table, simple->clauses)) {
            // The keyset is opened on every column of the table first, then m_columns is narrowed
            // to the listed names in the listed order; fetchRow and update build their statements
            // from m_columns, so they touch only these columns.
            QVector<Column> chosen;
            for (const QString& wanted : simple->columns) {
                const auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const Column& c) {
                    return c.name.compare(wanted, Qt::CaseInsensitive) == 0;
                });
                if (it == m_columns.end())
                    return loadStatic(source);
                chosen << *it;
            }
            m_columns = chosen;
            return true;
        }
    }
    return loadStatic(source);
}

bool RecordSet::loadKeyset(const QString& table, const QString& clauses)
{
    try {
        SQLite::Statement info(m_db.connection(), "SELECT name, type FROM pragma_table_info(?)");
        info.bind(1, table.toStdString());
        while (info.executeStep())
            m_columns.append({QString::fromStdString(info.getColumn(0).getString()),
                              typeFromDeclaration(QString::fromStdString(info.getColumn(1).getString()))});
        if (m_columns.isEmpty())
            return fail(QStringLiteral("no such table: %1").arg(table));
        m_table = table;
        // Only the column list is read here; the row ids themselves are left to m_keys.
        m_keys.open(table, clauses);
        m_keyset = true;
        m_open = true;
        return true;
    } catch (const std::exception& e) {
        // Clearing both lists leaves the state as load's reset left it, with m_open false.
        m_columns.clear();
        m_keys.clear();
        return fail(e);
    }
}

bool RecordSet::loadStatic(const QString& sql)
{
    m_columns.clear();
    try {
        // The text is translated from the classic dialect before SQLite sees it, and every result
        // row is read into m_rows at once.
        RowReader query(m_db.connection().getHandle(), translateSql(sql).toStdString());
        const int n = query.columnCount();
        QVector<bool> typed(n);
        for (int i = 0; i < n; ++i) {
            // A computed column has no declared type.
            const char* declared = query.declaredType(i);
            // typed tells query.value whether the column's type came from a declaration or is only
            // the Text fallback.
            typed[i] = declared != nullptr;
            m_columns.append(
                {query.columnName(i), declared ? typeFromDeclaration(QString::fromUtf8(declared)) : FieldType::Text});
        }
        while (query.step()) {
            Row row(n);
            for (int i = 0; i < n; ++i)
                row[i] = query.value(i, m_columns[i].type, typed[i]);
            m_rows.push_back(std::move(row));
        }
        m_open = true;
        return true;
    } catch (const std::exception& e) {
        m_rows.clear();
        return fail(e);
    }
}

// Counts the rows without the unstored new row; for a keyset this asks m_keys for its full size.
int RecordSet::storedCount() const
{
    return m_keyset ? m_keys.size() : int(m_rows.size());
}

int RecordSet::recordCount() const
{
    return storedCount() + (m_newRow ? 1 : 0);
}

int RecordSet::rowsKnown() const
{
    return (m_keyset ? m_keys.known() : int(m_rows.size())) + (m_newRow ? 1 : 0);
}

bool RecordSet::allRowsKnown() const
{
    return !m_keyset || m_keys.allKnown();
}

// For a keyset, m_keys learns ids only up to index + 1, so checking index 10 needs 11 ids, not the
// whole table.
bool RecordSet::hasStoredRowAt(int index) const
{
    if (index < 0)
        return false;
    if (!m_keyset)
        return index < int(m_rows.size());
    m_keys.knowUpTo(index + 1);
    return index < m_keys.known();
}

bool RecordSet::hasRowAt(int index) const
{
    // A new row stands after every stored row, and adding it read them all.
    return hasStoredRowAt(index) || (m_newRow && index == storedCount());
}

// With 3 rows, m_pos -1 gives PosBOF, 0 to 2 give 1 to 3, and 3 gives PosEOF; an empty set or a
// row just deleted gives PosUnknown.
int RecordSet::absolutePosition() const
{
    if (m_onDeleted)
        return PosUnknown;
    if (!hasRowAt(0))
        return PosUnknown;
    if (m_pos < 0)
        return PosBOF;
    if (!hasRowAt(m_pos))
        return PosEOF;
    return m_pos + 1;
}

// An empty set is BOF and EOF at once. After a delete m_pos holds the deleted index, which is
// never negative, so bof is false even when row 0 was deleted.
bool RecordSet::bof() const
{
    return !hasRowAt(0) || (m_pos < 0 && !m_onDeleted);
}

// After deleting the last of 5 rows m_pos is 5 and no row stands there, so eof is true.
bool RecordSet::eof() const
{
    return !hasRowAt(0) || (m_pos >= 0 && !hasRowAt(m_pos));
}

bool RecordSet::hasCurrent() const
{
    return m_open && !m_onDeleted && hasRowAt(m_pos);
}

int RecordSet::currentIndex() const
{
    return hasCurrent() ? m_pos : -1;
}

// Any pos past the rows becomes the count: setPosition(7) on 5 rows gives m_pos 5, which is EOF.
// Each successful move also clears the deleted state.
bool RecordSet::setPosition(int pos)
{
    m_onDeleted = false;
    // Past the last row the position is the count, which needs every row known.
    m_pos = pos < 0 ? -1 : hasRowAt(pos) ? pos : recordCount();
    // The row that became current is the row update() and deleteCurrent() write, even when rows
    // before it go from the file meanwhile and the positions move.
    m_currentId = m_keyset && hasCurrent() ? m_keys.at(m_pos) : -1;
    return hasCurrent();
}

bool RecordSet::moveFirst()
{
    flushPending();
    const bool ok = setPosition(hasRowAt(0) ? 0 : -1);
    emit moveComplete();
    return ok;
}

bool RecordSet::moveLast()
{
    flushPending();
    const bool ok = setPosition(recordCount() - 1);
    emit moveComplete();
    return ok;
}

// After deleteCurrent the following row has slid into the deleted index, so the move stays at
// from: delete index 2 of 5 rows, and moveNext shows the old index 3 at index 2. from is read
// before flushPending, which can drop an empty new row.
bool RecordSet::moveNext()
{
    if (eof() && !m_onDeleted)
        return fail(QStringLiteral("past the last row"));
    const bool wasDeleted = m_onDeleted;
    const int from = m_pos;
    flushPending();
    const bool ok = setPosition(wasDeleted ? from : from + 1);
    emit moveComplete();
    return ok;
}

// After a delete at index 2, from - 1 is index 1, the row that stood before the deleted one.
bool RecordSet::movePrevious()
{
    if (bof() && !m_onDeleted)
        return fail(QStringLiteral("before the first row"));
    const int from = m_pos;
    flushPending();
    const bool ok = setPosition(from - 1);
    emit moveComplete();
    return ok;
}

bool RecordSet::move(int rowsFromFirst)
{
    return moveToIndex(rowsFromFirst);
}

bool RecordSet::moveToIndex(int index)
{
    flushPending();
    const bool ok = setPosition(index);
    emit moveComplete();
    return ok;
}

QString RecordSet::fieldName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].name : QString();
}

int RecordSet::fieldIndex(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldType RecordSet::fieldType(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].type : FieldType::Text;
}

QVariant RecordSet::value(int column) const
{
    if (!hasCurrent() || column < 0 || column >= m_columns.size()) {
        fail(QStringLiteral("no current row or no such field"));
        return {};
    }
    return valueAt(m_pos, column);
}

QVariant RecordSet::value(const QString& field) const
{
    return value(fieldIndex(field));
}

// Pending writes overlay only the current row. A new row has no stored row, so any field not
// written into reads as a null QVariant.
QVariant RecordSet::valueAt(int index, int column) const
{
    if (index == m_pos && !m_onDeleted) {
        const auto edit = m_edits.constFind(column);
        if (edit != m_edits.constEnd())
            return *edit;
    }
    if (!hasStoredRowAt(index))
        return {};
    return readStored(index, column);
}

// The caller gets a reference to a Row that is refilled for the next row, so `each` must copy what
// it keeps. Rows not read by the single statement come after it through valueAt.
bool RecordSet::forEachRow(const std::function<bool(const QVector<QVariant>&)>& each) const
{
    const int count = recordCount();
    int next = 0;
    const auto slowRow = [&](int index) {
        Row row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = valueAt(index, c);
        return each(row);
    };
    // The current row with pending writes goes through valueAt, so the file shows the writes as
    // the grid does.
    const auto edited = [&](int index) { return index == m_pos && !m_onDeleted && !m_edits.isEmpty(); };
    if (!m_keyset) {
        for (; next < storedCount(); ++next)
            if (!(edited(next) ? slowRow(next) : each(m_rows[next])))
                return false;
    } else if (storedCount() > 0) {
        // One statement in the set's own order; each row's id is checked against the set, and
        // from the first row that differs (written since the set was read) rows come one by one.
        QStringList names;
        for (const Column& c : m_columns)
            names << quotedName(c.name);
        // m_keys.orderedFrom() gives the rest of the statement after the column list, so the rows
        // come in the set's order.
        const QString from = m_keys.orderedFrom();
        try {
            RowReader query(m_db.connection().getHandle(),
                            QStringLiteral("SELECT rowid, %1 %2").arg(names.join(u','), from).toStdString());
            Row row(m_columns.size());
            while (next < storedCount() && query.step()) {
                if (query.int64(0) != m_keys.at(next))
                    break;
                if (edited(next)) {
                    if (!slowRow(next))
                        return false;
                } else {
                    for (int c = 0; c < m_columns.size(); ++c)
                        row[c] = query.value(c + 1, m_columns[c].type, true);
                    if (!each(row))
                        return false;
                }
                ++next;
            }
        } catch (const std::exception& e) {
            fail(e);
            return false;
        }
    }
    // The new row, and for a keyset every row from the first id that differed, come through
    // valueAt one at a time.
    for (; next < count; ++next)
        if (!slowRow(next))
            return false;
    return true;
}

QVariant RecordSet::readStored(int index, int column) const
{
    if (index < 0 || column < 0 || column >= m_columns.size())
        return {};
    if (!m_keyset)
        return index < int(m_rows.size()) ? m_rows[index].value(column) : QVariant();
    const Row* row = fetchRow(index);
    return row ? row->value(column) : QVariant();
}

// Reads the page that holds index: ids first to last from m_keys, one SELECT with those ids in an
// IN list, then rows put back in key order. Index 300 is page 2, rows 256 to 383, at offset 44.
const RecordSet::Row* RecordSet::fetchRow(int index) const
{
    const int page = index / kPageSize;
    const QVector<Row>* rows = m_pages.find(page);
    if (!rows) {
        const int first = page * kPageSize;
        m_keys.knowUpTo(first + kPageSize);
        const int last = std::min(m_keys.known(), first + kPageSize);
        QStringList ids;
        for (int i = first; i < last; ++i)
            ids << QString::number(m_keys.at(i));
        QStringList names;
        for (const Column& c : m_columns)
            names << quotedName(c.name);
        QHash<qint64, Row> byId;
        try {
            RowReader query(m_db.connection().getHandle(),
                            QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                .arg(names.join(u','), quotedName(m_table), ids.join(u','))
                                .toStdString());
            while (query.step()) {
                Row row(m_columns.size());
                for (int c = 0; c < m_columns.size(); ++c)
                    row[c] = query.value(c + 1, m_columns[c].type, true);
                byId.insert(query.int64(0), row);
            }
        } catch (const std::exception& e) {
            fail(e);
        }
        QVector<Row> read;
        read.reserve(last - first);
        // An id the table no longer returns, or any id after a failed read, gets a row of nulls,
        // so positions in the page stay aligned with m_keys.
        for (int i = first; i < last; ++i)
            read.append(byId.value(m_keys.at(i), Row(m_columns.size())));
        rows = &m_pages.insert(page, std::move(read));
    }
    const int offset = index - page * kPageSize;
    // The page at the end of the known ids can be shorter than kPageSize, and an offset past it
    // gives nullptr.
    return offset < rows->size() ? &(*rows)[offset] : nullptr;
}

void RecordSet::invalidateCache()
{
    m_pages.clear();
}

// Only a keyset accepts writes. The value is converted before it is kept, so a refused value
// leaves m_edits unchanged, and the WrongType failure names the field for the window.
bool RecordSet::setValue(int column, const QVariant& value)
{
    if (!hasCurrent())
        return fail(QStringLiteral("no current row"));
    if (column < 0 || column >= m_columns.size())
        return fail(QStringLiteral("no such field"));
    if (!m_keyset)
        return fail(QStringLiteral("the record set is read-only"));
    const auto converted = convertForField(value, m_columns[column].type);
    if (!converted) {
        m_failure = {DbFailure::Kind::WrongType, m_columns[column].name,
                     QStringLiteral("type mismatch: %1").arg(m_columns[column].name)};
        return false;
    }
    m_edits.insert(column, *converted);
    emit rowsChanged(m_pos, m_pos);
    return true;
}

bool RecordSet::setValue(const QString& field, const QVariant& value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        return fail(QStringLiteral("no such field: %1").arg(field));
    return setValue(column, value);
}

void RecordSet::discardValue(int column)
{
    if (hasCurrent() && m_edits.remove(column) > 0)
        emit rowsChanged(m_pos, m_pos);
}

bool RecordSet::hasPendingChange() const
{
    return !m_edits.isEmpty() || m_newRow;
}

// The new row is not stored: it stands at storedCount(), with no writes, until update inserts it
// or a move drops it while it is still empty.
bool RecordSet::addNew()
{
    if (!m_open || !m_keyset)
        return fail(QStringLiteral("the record set is read-only"));
    flushPending();
    const int index = storedCount();
    emit rowsAboutToBeInserted(index, index);
    m_newRow = true;
    m_edits.clear();
    emit rowsInserted(index, index);
    setPosition(index);
    emit moveComplete();
    return true;
}

bool RecordSet::update()
{
    // On a static set, nothing pending counts as success; any pending write is refused.
    if (!m_keyset)
        return m_edits.isEmpty() && !m_newRow ? true : fail(QStringLiteral("the record set is read-only"));
    if (!hasCurrent())
        return fail(QStringLiteral("no current row"));
    const bool newRow = isNewRow();
    if (m_edits.isEmpty() && !newRow)
        return true;
    QStringList names;
    QVariantList values;
    // Names and values come from one pass over m_edits, so the placeholders line up: writes to
    // fields a and b give "UPDATE T SET a=?,b=? WHERE rowid=?" with the two values and then the
    // id.
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        names << quotedName(m_columns[it.key()].name);
        values << it.value();
    }
    try {
        SQLite::Database& db = m_db.connection();
        if (newRow) {
            QString sql;
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(m_table));
            } else {
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quotedName(m_table), names.join(u','),
                               QStringList(names.size(), QStringLiteral("?")).join(u','));
            }
            SQLite::Statement insert(db, sql.toStdString());
            bindValues(insert, values);
            insert.exec();
            // The new id is appended to m_keys, so the stored row keeps the index it was shown at.
            m_currentId = db.getLastInsertRowid();
            m_keys.append(m_currentId);
            m_newRow = false;
        } else {
            QStringList sets;
            for (const QString& name : names)
                sets << name + QStringLiteral("=?");
            SQLite::Statement change(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                                             .arg(quotedName(m_table), sets.join(u','))
                                             .toStdString());
            values << QVariant::fromValue<qlonglong>(m_currentId);
            bindValues(change, values);
            // A row that went from the file (or whose id could not be read) took nothing: that
            // is no save.
            if (change.exec() != 1)
                return fail(QStringLiteral("the row is no longer in %1").arg(m_table));
        }
    } catch (const std::exception& e) {
        // On failure m_edits and m_newRow stay as they were, so the change remains pending.
        return fail(e);
    }
    m_edits.clear();
    // Only the current row's page is dropped, so the next read shows what the table stored, not
    // the written values.
    m_pages.remove(m_pos / kPageSize);
    emit rowsChanged(m_pos, m_pos);
    return true;
}

void RecordSet::cancelUpdate()
{
    m_edits.clear();
    // Removing the new row makes its index vanish; a position at or past it becomes the new count,
    // which is EOF.
    if (m_newRow) {
        const int index = storedCount();
        emit rowsAboutToBeRemoved(index, index);
        m_newRow = false;
        emit rowsRemoved(index, index);
        if (m_pos >= index)
            m_pos = recordCount();
    } else if (hasCurrent()) {
        emit rowsChanged(m_pos, m_pos);
    }
}

void RecordSet::flushPending()
{
    if (!hasPendingChange())
        return;
    // A new row nobody wrote into is dropped rather than stored empty; a change the table
    // refuses is dropped so that the move can go on.
    if ((isNewRow() && m_edits.isEmpty()) || !update())
        cancelUpdate();
}

int RecordSet::indexOfRowid(qint64 rowid) const
{
    if (!m_keyset)
        return -1;
    return m_keys.indexOf(rowid);
}

// The table row is deleted by m_currentId, which setPosition took when the row became current, not
// by m_pos. Views hear of the removal only after the DELETE succeeds, so a failed delete leaves
// them unchanged. Afterwards m_pos keeps the index with m_onDeleted set, which moveNext and
// movePrevious rely on.
bool RecordSet::deleteCurrent()
{
    if (!hasCurrent())
        return fail(QStringLiteral("no current row"));
    if (!m_keyset)
        return fail(QStringLiteral("the record set is read-only"));
    const int index = m_pos;
    if (isNewRow()) {
        emit rowsAboutToBeRemoved(index, index);
        m_edits.clear();
        m_newRow = false;
    } else {
        if (m_currentId < 0)
            return fail(QStringLiteral("the row's id could not be read"));
        m_edits.clear();
        try {
            SQLite::Statement remove(
                m_db.connection(),
                QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quotedName(m_table)).toStdString());
            remove.bind(1, static_cast<int64_t>(m_currentId));
            remove.exec();
        } catch (const std::exception& e) {
            return fail(e);
        }
        emit rowsAboutToBeRemoved(index, index);
        m_keys.erase(index);
        // Every page from the deleted index on has shifted by one row, so all pages are dropped.
        invalidateCache();
    }
    emit rowsRemoved(index, index);
    m_pos = index;
    m_onDeleted = true;
    return true;
}

bool RecordSet::find(const QString& criteria, bool fromFirst)
{
    flushPending();
    // A NUL would end the statement early and the search would look for something else.
    const auto c = hasControlCharacters(criteria) ? std::nullopt : parseCriteria(criteria);
    const int column = c ? fieldIndex(c->field) : -1;
    if (!c || column < 0)
        return fail(QStringLiteral("criteria not understood: %1").arg(criteria));
    // The search starts at the current row itself, so a second find without a move returns the
    // same row.
    int start = fromFirst ? 0 : m_pos;
    if (start < 0)
        start = 0;
    const int count = recordCount();
    const FieldType type = m_columns[column].type;

    QVariant wanted;
    // The value is turned into the field's type so it compares like the stored values:
    // "Amount=12.5" on a numeric field gives the double 12.5, and text that does not parse stays
    // text.
    if (c->op != QLatin1String("like")) {
        if (type == FieldType::DateTime) {
            const auto moment = parseDateTimeText(c->value);
            wanted = moment ? QVariant(*moment) : QVariant(c->value);
        } else if (type == FieldType::Date || c->dateDelimited) {
            const auto date = parseDateText(c->value);
            wanted = date ? QVariant(*date) : QVariant(c->value);
        } else if (isNumericField(type)) {
            bool ok = false;
            const double d = c->value.toDouble(&ok);
            wanted = ok ? QVariant(d) : QVariant(c->value);
        } else {
            wanted = c->value;
        }
    }

    int found = count;
    if (m_keyset) {
        // The table answers which rows match; the scan from the start then finds the first of them.
        const QString predicate = c->op == QLatin1String("like")
                                      ? QStringLiteral("%1 LIKE ?").arg(quotedName(m_columns[column].name))
                                      : QStringLiteral("%1 %2 ?").arg(quotedName(m_columns[column].name), c->op);
        QVariant bound = wanted;
        if (c->op == QLatin1String("like"))
            bound = QString(c->value).replace(u'*', u'%').replace(u'?', u'_');
        try {
            found = m_keys.findFrom(start, predicate, bound);
        } catch (const std::exception& e) {
            // found stays at count when the query fails, so the set goes to EOF with the failure
            // recorded.
            fail(e);
        }
    } else {
        // Only stored rows are scanned; the search ends at the end of m_rows.
        const QRegularExpression like = likePattern(c->value);
        for (int i = start; i < int(m_rows.size()); ++i) {
            if (matches(m_rows[i].value(column), c->op, wanted, like)) {
                found = i;
                break;
            }
        }
    }
    // With no match found is the count, which setPosition turns into EOF.
    setPosition(found);
    emit moveComplete();
    return found < count;
}

bool RecordSet::adjustFieldFrom(int index, const QString& field, double delta)
{
    const int column = fieldIndex(field);
    if (!m_keyset || column < 0)
        return fail(QStringLiteral("cannot renumber"));
    flushPending();
    index = std::max(index, 0);
    const int last = storedCount();
    if (index >= last)
        return true;
    const QString name = quotedName(m_columns[column].name);
    try {
        Database::Transaction tx(m_db);
        SQLite::Database& db = m_db.connection();
        bool changed = false;
        if (m_keys.ascendingFrom(index)) {
            // When the rows from here on are exactly the table's rows from this id on, one
            // statement changes them all; when the table holds others there, it is undone.
            Database::Transaction attempt(m_db);
            SQLite::Statement change(db, QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE rowid >= ?")
                                             .arg(quotedName(m_table), name)
                                             .toStdString());
            change.bind(1, delta);
            change.bind(2, static_cast<int64_t>(m_keys.at(index)));
            // The single statement counts only when it changed exactly the rows of the set from
            // index on: 10 rows in the set but 12 rows in the table at or above the id means no
            // commit, and the rows go one chunk at a time instead.
            changed = change.exec() == last - index && attempt.commit();
        }
        // Each statement names at most 500 ids, which keeps the IN list bounded for any size of
        // set.
        for (int from = index; !changed && from < last; from += 500) {
            QStringList ids;
            for (int i = from; i < std::min(last, from + 500); ++i)
                ids << QString::number(m_keys.at(i));
            SQLite::Statement change(db, QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE rowid IN (%3)")
                                             .arg(quotedName(m_table), name, ids.join(u','))
                                             .toStdString());
            change.bind(1, delta);
            change.exec();
        }
        if (!tx.commit())
            return fail(QStringLiteral("commit failed"));
    } catch (const std::exception& e) {
        return fail(e);
    }
    // Every row from index on may hold a new value, so all cached pages are dropped.
    invalidateCache();
    emit rowsChanged(index, last - 1);
    return true;
}
