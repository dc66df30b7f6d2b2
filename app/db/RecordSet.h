#pragma once

#include "DbFailure.h"
#include "PageCache.h"
#include "RowKeys.h"
#include "Schema.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

class Database;

// A record set on a table or a SQL text, with the behaviour the windows rely on: rows in stored
// order (order of entry), a current row moved by MoveFirst/MoveNext/Move n and friends, fields by
// name or position, AddNew/Update, and the rule that field writes not yet stored are stored at the
// next move or on close.
//
// A table or a plain "select * from T where ... order by ..." is updatable and read by row id
// (RowKeys), a page at a time as rows are shown.
// Any other query (grouping, distinct, sums) is read whole and is read-only.
class RecordSet : public QObject {
    Q_OBJECT
public:
    static constexpr int PosUnknown = -1; // no current row (a deleted one, or an empty set)
    static constexpr int PosBOF = -2;     // before the first row
    static constexpr int PosEOF = -3;     // past the last row

    explicit RecordSet(Database& db, QObject* parent = nullptr);
    ~RecordSet() override;

    // Opens a table name or a SQL text in the classic dialect and stands on the first row.
    bool open(const QString& source);
    // Runs the source again and stands on the first row.
    bool requery();
    void close();
    bool isOpen() const { return m_open; }
    QString source() const { return m_source; }
    bool isUpdatable() const { return m_keyset; }
    QString tableName() const { return m_table; }
    // Why the last operation that failed did: its kind and field for the window, the engine's
    // words (lastError) for the log.
    const DbFailure& lastFailure() const { return m_failure; }
    QString lastError() const { return m_failure.detail; }
    Database& database() const { return m_db; }

    // Every row: for a set whose list of rows is read a piece at a time, reading the rest.
    int recordCount() const;
    // The rows known without reading further (recordCount() once all are), for views that show
    // the first rows of a large set at once and more as they are scrolled to.
    int rowsKnown() const;
    bool allRowsKnown() const;
    // Whether the set has a row at this 0-based index, reading no further than to it.
    bool hasRowAt(int index) const;
    // 1-based number of the current row; PosBOF, PosEOF or PosUnknown when there is none.
    int absolutePosition() const;
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;
    int currentIndex() const; // 0-based, or -1 with no current row

    // Every move first stores a pending change, then announces moveComplete().
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int rowsFromFirst); // to row n+1; below 0 leaves no current row (BOF)
    bool moveToIndex(int index);  // 0-based; outside the rows leaves BOF or EOF

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int column) const;
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when unknown
    FieldType fieldType(int column) const;

    // The current row's value; a null QVariant with no current row or an unknown field.
    QVariant value(int column) const;
    QVariant value(const QString& field) const;
    // Writes into the current row, converted to the field's type. A value that does not convert
    // ("abc" into a number, "2003-02-30" into a date) is refused: false, and the field keeps its
    // value. The write is stored by update() or at the next move.
    bool setValue(int column, const QVariant& value);
    bool setValue(const QString& field, const QVariant& value);

    // Forgets a write to the current row not yet stored, so the field shows its stored value.
    void discardValue(int column);

    // Appends an empty row, which becomes current (a move); recordCount() includes it at once.
    bool addNew();
    // Stores the pending change; false when the table refuses it (unique or required fields),
    // in which case the change stays pending.
    bool update();
    void cancelUpdate();
    bool hasPendingChange() const;
    bool isNewRow() const { return m_newRow && m_pos == storedCount(); }

    // Deletes the current row. There is no current row afterwards: moveNext() goes to the row
    // that followed it, movePrevious() to the one before.
    bool deleteCurrent();

    // Criteria such as "Date=#2003-01-05#", "Date=2003-01-05", "Year='2003'", "Name like '%王%'".
    // The first matching row at or after the start becomes current; with none, EOF.
    bool find(const QString& criteria, bool fromFirst);

    // Adds delta to a numeric field of every row from `index` to the end, in one transaction.
    bool adjustFieldFrom(int index, const QString& field, double delta);

    // The 0-based position of the table row with this rowid in an updatable set; -1 when absent.
    int indexOfRowid(qint64 rowid) const;

    // Any row's value, for grids; the current row shows its pending writes.
    QVariant valueAt(int index, int column) const;
    // Every row in order, each as valueAt() gives it, read in one pass for files of the whole
    // result; stops when `each` returns false. False on a read error or a stop.
    bool forEachRow(const std::function<bool(const QVector<QVariant>&)>& each) const;

signals:
    void moveComplete();
    // For item models: each change is announced before and after it happens.
    void modelAboutToBeReset();
    void modelReset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowsChanged(int first, int last);

private:
    struct Column {
        QString name;
        FieldType type;
    };
    using Row = QVector<QVariant>;

    bool load();
    bool loadKeyset(const QString& table, const QString& clauses);
    bool loadStatic(const QString& sql);
    int storedCount() const;
    bool hasStoredRowAt(int index) const;
    bool setPosition(int pos);
    void flushPending();
    const Row* fetchRow(int index) const;
    QVariant readStored(int index, int column) const;
    void invalidateCache();
    bool fail(const QString& message) const;
    bool fail(const std::exception& e) const;

    Database& m_db;
    QString m_source;
    QString m_table; // keyset sets: the table rows are stored in
    bool m_open = false;
    bool m_keyset = false;
    QVector<Column> m_columns;
    RowKeys m_keys;               // keyset sets
    std::vector<Row> m_rows;      // read-only sets
    int m_pos = -1;               // 0-based; -1 before the first row, count past the last
    qint64 m_currentId = -1;      // keyset sets: the row id of the current row
    bool m_onDeleted = false;     // the current row was just deleted
    bool m_newRow = false;        // a row begun by addNew and not yet stored sits after the stored rows
    QHash<int, QVariant> m_edits; // pending writes to the current row
    mutable DbFailure m_failure;

    static constexpr int kPageSize = 128;
    mutable PageCache<QVector<Row>> m_pages{48};
};
