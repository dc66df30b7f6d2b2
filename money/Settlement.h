#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// One level of the money statistics: a totals table (DayFee, MonthFee, YearFee) condensed from
// its source table (Curency, DayFee, MonthFee). No widgets: the settlement windows call it.
//
// A run leaves the totals table, in one transaction (all or nothing), so that:
//   - the keys (days, months, years) of the source that fall within the range and were missing
//     from the totals table are appended to it, in ascending order;
//   - every row of the totals table, inside the range or not, is recomputed from the current
//     source: income, expense and balance; a key with no source rows left reads 0, 0, 0.
//     Rows are never deleted here.
// Amounts are summed as whole ten-thousandths of a yuan, so every level is the exact sum of the
// rows it covers.
//
// The file keeps a change record per totals table (see Schema.cpp): the keys that may be out of
// date or missing since the table was last settled. With the record kept, a run sums only those
// keys; the table comes out exactly as a full run leaves it, because every other row already
// equals its sums and every other source key already has its row. A full run sums the whole
// source, in blocks of its indexed column so that the progress moves on a long run; it is what
// runs when the record is not kept (a new or cleared table, a file from an earlier version) or
// holds many keys, and it starts the record.
class Settlement {
public:
    // Called with a percentage that only grows, ending at 100; the window repaints in it.
    using Progress = std::function<void(int percent)>;

    struct Range {
        QString from;
        QString to;
    };
    enum class RangeError {
        None,
        BadFrom, // the from box holds no day (month, year)
        BadTo,   // the to box holds none
    };

    // A click of the statistics button is this many runs; the later ones find nothing new to add
    // and recompute the same values.
    static constexpr int kRunsPerClick = 3;

    explicit Settlement(Database& db);
    virtual ~Settlement();
    Settlement(const Settlement&) = delete;
    Settlement& operator=(const Settlement&) = delete;

    // "DayFee", "MonthFee" or "YearFee".
    QString totalsTable() const;
    // The record source of the window's grid after a run: the whole table in key order.
    QString gridSource() const;

    // The span of the source, proposed in the two boxes when the window opens: first and last
    // day (yyyy-mm-dd), month (yyyymm) or year (yyyy). Empty texts when the source is empty.
    Range proposedRange() const;

    // Whether one box's text is a day (month, year) that a range can start or end at.
    bool isValidText(const QString& text) const;
    // Whether the two box texts make a range; the from box is checked first. Blanks around the
    // texts are ignored. A from after the to is a range (phase 1 then adds nothing).
    RangeError validate(const QString& from, const QString& to) const;

    enum class Mode {
        Changed, // sum only the changed keys when the change record allows it
        Full,    // sum the whole source
    };

    // One run over the range. False when the range is not valid or the database refused a step;
    // then nothing of this run is kept.
    bool run(const QString& from, const QString& to, const Progress& progress = {}, Mode mode = Mode::Changed);
    // Whether the last run that was not skipped summed the whole source.
    bool lastRunWasFull() const { return m_lastRunFull; }
    // One click of the statistics button: kRunsPerClick runs, the progress spread over all of
    // them. A later run first looks whether anything was written to the database since the run
    // before it ended; when nothing was, it would add nothing and write the same values, and it
    // ends there. Stops at the first run that fails (the runs before it are kept).
    bool click(const QString& from, const QString& to, const Progress& progress = {});
    // A full run that adds no key: every row of the table recomputed from the source as it is.
    bool recompute(const Progress& progress = {});
    // Whether a migration left the table's rows to be recomputed before they are shown.
    bool isStale() const;

protected:
    // What tells one level from another: its tables, and SQL expressions over them.
    struct Level {
        QString totalsTable;  // DayFee
        QString keyColumn;    // Date
        QString totalColumn;  // DayTotal
        QString keyCollation; // the key column's collation: BINARY or NOCASE
        QString sourceTable;  // Curency
        QString sourceColumn; // the source's indexed column that blocks are cut on: Date
        QString sourceKey;    // the totals key of a source row
        QString incomeSum;    // a key's income over its source rows, in ten-thousandths
        QString expenseSum;   // a key's expense
        QString rangeText;    // the text of key k (a column named k) that the range is compared with
        QString minSql;       // smallest and largest range text of the source, for the boxes
        QString maxSql;
        // The source rows that may belong to the keys in temp.qb_settlement_changed (a column
        // named changed): a condition the source's index answers. Rows of other keys may come
        // along; they are left out by their key.
        QString changedRows;
        QString nextTable; // the totals table built from this one, empty for none
        QString nextKey;   // the key there of a key of ours (a column named changed)
        // Source keys written otherwise than the table keys them (a condition on a key k), and
        // the key such a text %1 stands for (NULL: none). Empty for a source keyed as its table.
        QString oddKeys = {};
        QString keyOf = {};
    };

    virtual const Level& level() const = 0;
    // The text of a box as the value compared in phase 1 (2003-1-5 -> 2003-01-05), or nothing
    // when it is not a day (month, year).
    virtual std::optional<QString> rangeValue(const QString& text) const = 0;
    // A smallest or largest range value as shown in a box.
    virtual QString boxText(const QString& value) const { return value; }
    // Where the blocks of the source start, given its smallest and largest source column value;
    // the first start is `first`. One block by default.
    virtual QStringList blockStarts(const QString& first, const QString& last) const;

    // Blocks of about equal spans of days, for a source column that holds days.
    static QStringList dayBlockStarts(const QString& first, const QString& last);

private:
    bool runOnce(const QString& from, const QString& to, const Progress& progress, Mode mode);
    // A run over the range of keys first..last (nothing is added when first > last).
    bool runKeys(const QString& first, const QString& last, const Progress& progress, Mode mode);
    // Sums kept under the key the table gives them: odd source keys folded into theirs.
    bool foldOddKeys();
    enum class ChangeRecord { NotKept, Empty, Kept };
    ChangeRecord changeRecord();
    bool takeChangedKeys();
    bool createSums();
    bool sumSource(const Progress& progress);
    bool sumChangedKeys();

    Database& m_db;
    qint64 m_changesAfterRun = -1; // the database's change count when the last run committed
    bool m_lastRunFull = true;
};
