#pragma once

#include <QString>
#include <functional>
#include <optional>

class Database;

// One level of the money statistics: a totals table (DayFee, MonthFee, YearFee) condensed from
// its source table (Curency, DayFee, MonthFee). No widgets: the settlement windows call it.
//
// A run has two phases in one transaction, so it is all or nothing:
//   1. the keys (days, months, years) of the source that fall within the range and are missing
//      from the totals table are appended to it, in ascending order;
//   2. every row of the totals table, inside the range or not, is recomputed from the current
//      source: income, expense and balance; a key with no source rows left reads 0, 0, 0.
//      Rows are never deleted here.
// Phase 2 works in blocks of keys so that the progress moves on a long run. A row whose values
// are already right is not written again.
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

    // Whether the two box texts make a range; the from box is checked first. Blanks around the
    // texts are ignored. A from after the to is a range (phase 1 then adds nothing).
    RangeError validate(const QString& from, const QString& to) const;

    // One run over the range. False when the range is not valid or the database refused a step;
    // then nothing of this run is kept.
    bool run(const QString& from, const QString& to, const Progress& progress = {});
    // One click of the statistics button: kRunsPerClick runs, the progress spread over all of
    // them. Stops at the first run that fails (the runs before it are kept).
    bool click(const QString& from, const QString& to, const Progress& progress = {});

protected:
    // What tells one level from another: its tables and the SQL of each step.
    struct Level {
        QString totalsTable;
        QString keyColumn;
        // GLOB pattern of a well-formed key; blocks are cut between such keys only.
        QString keyPattern;
        // Smallest and largest range text in the source (?1-less scalars).
        QString minSql;
        QString maxSql;
        // Phase 1: appends the missing keys whose range text lies within ?1 to ?2.
        QString addMissingSql;
        // Phase 2 for the rows whose key lies within ?1 to ?2 (two well-formed keys).
        QString recomputeBlockSql;
        // Phase 2 for the rows whose key is empty or not well-formed, outside every block.
        QString recomputeStraySql;
    };

    virtual const Level& level() const = 0;
    // The text of a box as the value compared in phase 1 (2003-1-5 -> 2003-01-05), or nothing
    // when it is not a day (month, year).
    virtual std::optional<QString> rangeValue(const QString& text) const = 0;
    // A smallest or largest range value as shown in a box.
    virtual QString boxText(const QString& value) const { return value; }

private:
    bool runOnce(const QString& from, const QString& to, const Progress& progress);
    bool recomputeAll(const Progress& progress);

    Database& m_db;
};
