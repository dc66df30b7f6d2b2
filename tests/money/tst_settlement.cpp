/*
 * Tests the three-level settlement that sums ledger rows in Curency into DayFee by day, DayFee
 * into MonthFee by month, and MonthFee into YearFee by year, each on a fresh temporary database.
 * The helpers in the anonymous namespace pick a settlement for a level, describe each level's
 * source and totals tables, insert source or stale totals rows, and read totals back as
 * "key|income|expense|total" strings in rowid order. Each slot fills a source, calls
 * proposedRange, validate, run or click, and compares the totals tables or the keys pending in
 * SettlementChanges. Many slots use lastRunWasFull to check whether a click summed every key or
 * only keys recorded as changed.
 */
#include "CurrencyValue.h"
#include "DateText.h"
#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "RecordSet.h"
#include "Schema.h"
#include "SettlementChain.h"
#include "StaleTotals.h"
#include "TestSupport.h"
#include "YearSettlement.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <memory>

namespace {

// Picks which settlement a data-driven slot drives; it is registered with Q_DECLARE_METATYPE
// further down so it can be a QTest column.
enum class Level { Day, Month, Year };

// Returns an owning pointer to the concrete settlement for the level; callers dereference it
// without a null check.
std::unique_ptr<Settlement> makeSettlement(Level level, Database& db)
{
    switch (level) {
    case Level::Day:
        return std::make_unique<DaySettlement>(db);
    case Level::Month:
        return std::make_unique<MonthSettlement>(db);
    case Level::Year:
        return std::make_unique<YearSettlement>(db);
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

// The source table, key and value fields of each level.
struct Shape {
    // Table the level sums from; the ledger for days, and otherwise the totals table of the level
    // below.
    const char* source;
    // Table the level writes, whose rows the helpers below read back.
    const char* totals;
    // Key column of the totals table: a day text, a month such as "2003年01月", or a four-digit
    // year.
    const char* key;
    // Column of the totals table holding income minus expense.
    const char* total;
};

// Maps a level to its tables and columns; each level's totals table is the next level's source, so
// DayFee appears twice and MonthFee twice.
Shape shapeOf(Level level)
{
    switch (level) {
    case Level::Day:
        return {"Curency", "DayFee", "Date", "DayTotal"};
    case Level::Month:
        return {"DayFee", "MonthFee", "Month", "MonthTotal"};
    case Level::Year:
        return {"MonthFee", "YearFee", "Year", "YearTotal"};
    }
    // Empty Shape with null pointers, only for a value outside the enum.
    return {};
}

// Builds an SQL expression that prints a numeric column with %g, or the text 'NULL' when the
// column is null, so that one null field does not turn the whole || concatenation into NULL. %g
// shows at most six significant digits, so 0.30000000000000004 reads as 0.3; exactTotals is the
// variant that shows every digit.
QString number(const char* field)
{
    // Both %1 markers take the same field name.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 'NULL' ELSE printf('%g', %1) END").arg(field);
}

// The totals rows in stored order (the order they were appended): key|income|expense|total.
QStringList totals(TempDatabase& t, Level level)
{
    // Column and table names come from shapeOf and go straight into the SQL text.
    const Shape s = shapeOf(level);
    // coalesce turns a null key into an empty string, so such a row reads "|0|0|0" rather than
    // vanishing from the list.
    return t.rows(
        QStringLiteral("SELECT coalesce(%1, '') || '|' || %2 || '|' || %3 || '|' || %4 FROM %5 ORDER BY rowid")
            .arg(QString::fromLatin1(s.key), number("IncomeFee"), number("OutFee"), number(s.total),
                 QString::fromLatin1(s.totals)));
}

// Source rows "key|a|b": ledger rows are date|OutIn|Fee, the other levels key|income|expense.
void addSource(TempDatabase& t, Level level, const QStringList& rows)
{
    for (const QString& row : rows) {
        const QStringList cells = row.split(u'|');
        switch (level) {
        case Level::Day:
            // Date and OutIn are inserted as the raw text given, which lets tests store day texts
            // such as "2005/3/7"; Item, Class and No take fixed values that the sums ignore.
            t.exec("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) VALUES (?, ?, 'x', '其他类', 1, ?)",
                   {cells[0], cells[1], cells[2].toDouble()});
            break;
        case Level::Month:
            // The total column is filled as income minus expense, so "2003-01-05|100|50" stores
            // DayTotal 50 and the source rows agree with themselves.
            t.exec("INSERT INTO DayFee (Date, IncomeFee, OutFee, DayTotal) VALUES (?, ?, ?, ?)",
                   {cells[0], cells[1].toDouble(), cells[2].toDouble(), cells[1].toDouble() - cells[2].toDouble()});
            break;
        case Level::Year:
            t.exec("INSERT INTO MonthFee (Month, IncomeFee, OutFee, MonthTotal) VALUES (?, ?, ?, ?)",
                   {cells[0], cells[1].toDouble(), cells[2].toDouble(), cells[1].toDouble() - cells[2].toDouble()});
            break;
        }
    }
}

// A totals row with stale values, as an earlier run may have left it.
void addStale(TempDatabase& t, Level level, const QVariant& key)
{
    // The fixed 7, 3, 4 can never be right for any test's source, so a row still reading 7|3|4
    // after a run was not recomputed.
    const Shape s = shapeOf(level);
    // The key is bound as a QVariant, so a null QVariant inserts a NULL key, as
    // oddKeysAreRecomputed needs.
    t.exec(QStringLiteral("INSERT INTO %1 (%2, IncomeFee, OutFee, %3) VALUES (?, 7, 3, 4)")
               .arg(QString::fromLatin1(s.totals), QString::fromLatin1(s.key), QString::fromLatin1(s.total)),
           {key});
}

// The table name is formatted into the SQL; callers pass constant names only.
int rowCount(TempDatabase& t, const char* table)
{
    return t.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
}

// A totals table exactly as stored, in stored order: every double in full.
QStringList exactTotals(TempDatabase& t, Level level)
{
    // Used where %g would hide a difference: quote() shows the key with its type (a quoted text or
    // NULL), and 17 significant digits are enough to tell any two distinct doubles apart, so equal
    // lists mean equal stored values.
    const Shape s = shapeOf(level);
    return t.rows(QStringLiteral("SELECT quote(%1), printf('%!.17g', IncomeFee), printf('%!.17g', OutFee), "
                                 "printf('%!.17g', %2) FROM %3 ORDER BY rowid")
                      .arg(QString::fromLatin1(s.key), QString::fromLatin1(s.total), QString::fromLatin1(s.totals)));
}

// Reads the keys of one totals table still waiting in the change record, sorted by key; an empty
// list means nothing is pending for that table.
QStringList changedKeys(TempDatabase& t, const char* table)
{
    return t.rows(QStringLiteral("SELECT Key FROM SettlementChanges WHERE TotalsTable = '%1' ORDER BY Key")
                      .arg(QString::fromLatin1(table)));
}

} // namespace

// Both custom types must be metatypes to be used with QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Level)
Q_DECLARE_METATYPE(Settlement::RangeError)

class TestSettlement : public QObject {
    Q_OBJECT
private slots:
    void dayExamples_data()
    {
        QTest::addColumn<QStringList>("ledger");
        QTest::addColumn<QStringList>("expected");
        // One day with income 100 and expenses 30 + 20 gives 100|50|50.
        QTest::newRow("income and two expenses")
            << QStringList{"2003-01-05|收入|100", "2003-01-05|支出|30", "2003-01-05|支出|20"}
            << QStringList{"2003-01-05|100|50|50"};
        QTest::newRow("only expenses") << QStringList{"2003-01-06|支出|80"} << QStringList{"2003-01-06|0|80|-80"};
        QTest::newRow("only income") << QStringList{"2003-01-07|收入|200"} << QStringList{"2003-01-07|200|0|200"};
        // The ledger's insertion order is shuffled and 2002-12-31 has two entries; DayFee still
        // gets one row per day, appended in day order.
        QTest::newRow("days appended in ascending order")
            << QStringList{"2003-02-01|支出|5", "2002-12-31|收入|9", "2003-01-15|支出|1", "2002-12-31|支出|2"}
            << QStringList{"2002-12-31|9|2|7", "2003-01-15|0|1|-1", "2003-02-01|0|5|-5"};
        // As doubles, 0.1 + 0.2 is 0.30000000000000004, and that minus 0.3 would print as
        // 5.55112e-17 under %g; the expected total of 0 shows the sums are kept to exact
        // four-decimal amounts.
        QTest::newRow("cents add up exactly")
            << QStringList{"2003-01-05|收入|0.1", "2003-01-05|收入|0.2", "2003-01-05|支出|0.3"}
            << QStringList{"2003-01-05|0.3|0.3|0"};
    }
    void dayExamples()
    {
        QFETCH(QStringList, ledger);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, Level::Day, ledger);
        DaySettlement day(t.db());
        // The proposed range spans the ledger's first to last day, so the click takes in every
        // row.
        const Settlement::Range range = day.proposedRange();
        QVERIFY(day.click(range.from, range.to));
        QCOMPARE(totals(t, Level::Day), expected);
        // Settling must neither add nor remove ledger rows.
        QCOMPARE(rowCount(t, "Curency"), int(ledger.size()));
    }

    void monthExamples_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("expected");
        // Two days of January fold into one month key: income 100 + 0, expense 50 + 30, total 20.
        QTest::newRow("two days of January")
            << QStringList{"2003-01-05|100|50", "2003-01-20|0|30"} << QStringList{"2003年01月|100|80|20"};
        // A December 2002 day sorts the 2002 month first, though it was inserted third.
        QTest::newRow("months appended in ascending order")
            << QStringList{"2003-02-01|0|40", "2003-01-05|100|50", "2002-12-31|10|0", "2003-01-20|0|30"}
            << QStringList{"2002年12月|10|0|10", "2003年01月|100|80|20", "2003年02月|0|40|-40"};
    }
    void monthExamples()
    {
        QFETCH(QStringList, days);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, Level::Month, days);
        MonthSettlement month(t.db());
        const Settlement::Range range = month.proposedRange();
        QVERIFY(month.click(range.from, range.to));
        QCOMPARE(totals(t, Level::Month), expected);
    }

    void yearExamples_data()
    {
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QStringList>("expected");
        // Income 100 + 0 = 100, expense 80 + 40 = 120, total -20 under key 2003.
        QTest::newRow("two months of 2003")
            << QStringList{"2003年01月|100|80", "2003年02月|0|40"} << QStringList{"2003|100|120|-20"};
        QTest::newRow("years appended in ascending order")
            << QStringList{"2004年03月|5|0", "2003年01月|100|80", "2002年12月|0|1", "2003年02月|0|40"}
            << QStringList{"2002|0|1|-1", "2003|100|120|-20", "2004|5|0|5"};
    }
    void yearExamples()
    {
        QFETCH(QStringList, months);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, Level::Year, months);
        YearSettlement year(t.db());
        const Settlement::Range range = year.proposedRange();
        QVERIFY(year.click(range.from, range.to));
        QCOMPARE(totals(t, Level::Year), expected);
    }

    // The range limits which keys are added; every row already there is recomputed.
    void rangeAddsItsOwnKeysOnly_data()
    {
        // Each row gives a level, its source rows, the key of one stale totals row inserted before
        // the run, the range typed, and the totals expected afterwards in rowid order.
        QTest::addColumn<Level>("level");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("stale");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // The stale 2003-02-01 row lies outside the range yet is recomputed to 0|40|-40 and stays
        // first; 01-05 and 01-31 are appended; 2003-02-02 has no row and is not added because it
        // lies outside the range.
        QTest::newRow("January days") << Level::Day
                                      << QStringList{"2003-01-05|收入|100", "2003-01-31|支出|8", "2003-02-01|支出|40",
                                                     "2003-02-02|支出|1"}
                                      << "2003-02-01"
                                      << "2003-01-01"
                                      << "2003-01-31"
                                      << QStringList{"2003-02-01|0|40|-40", "2003-01-05|100|0|100",
                                                     "2003-01-31|0|8|-8"};
        // Month ranges are typed as YYYYMM; February sums 2003-02-01 and 2003-02-28 to 1|40|-39,
        // and the stale January row becomes 100|50|50.
        QTest::newRow("February 2003") << Level::Month
                                       << QStringList{"2003-01-05|100|50", "2003-02-01|0|40", "2003-02-28|1|0",
                                                      "2003-03-01|0|2"}
                                       << "2003年01月"
                                       << "200302"
                                       << "200302" << QStringList{"2003年01月|100|50|50", "2003年02月|1|40|-39"};
        QTest::newRow("2004") << Level::Year
                              << QStringList{"2003年01月|100|80", "2004年01月|5|0", "2004年12月|0|1", "2005年01月|0|9"}
                              << "2003"
                              << "2004"
                              << "2004" << QStringList{"2003|100|80|20", "2004|5|1|4"};
        // "200313" passes validation (see validation_data) but adds no row; the stale January row
        // is still recomputed.
        QTest::newRow("a month 13 matches nothing")
            << Level::Month << QStringList{"2003-01-05|100|50", "2003-02-01|0|40"} << "2003年01月"
            << "200313"
            << "200313" << QStringList{"2003年01月|100|50|50"};
        // A reversed range is accepted and takes in no key, but the existing 2003-02-01 row is
        // still recomputed.
        QTest::newRow("from after to adds nothing")
            << Level::Day << QStringList{"2003-01-05|收入|100", "2003-02-01|支出|40"} << "2003-02-01"
            << "2003-12-31"
            << "2003-01-01" << QStringList{"2003-02-01|0|40|-40"};
    }
    void rangeAddsItsOwnKeysOnly()
    {
        QFETCH(Level, level);
        QFETCH(QStringList, source);
        QFETCH(QString, stale);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, level, source);
        addStale(t, level, stale);
        auto settlement = makeSettlement(level, t.db());
        // Every range in this table must pass validation before the click, so the results come
        // from settling and not from a refusal.
        QCOMPARE(settlement->validate(from, to), Settlement::RangeError::None);
        QVERIFY(settlement->click(from, to));
        QCOMPARE(totals(t, level), expected);
    }

    // A key whose source rows are all gone stays, reading 0, 0, 0; other rows keep their order.
    void keyWithoutSourceGoesToZero_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("deleteSql");
        QTest::addColumn<QStringList>("expected");
        // Deleting both 2003-01-06 ledger rows leaves that DayFee row in place at 0|0|0, between
        // its neighbours, rather than removing it.
        QTest::newRow("day") << Level::Day
                             << QStringList{"2003-01-05|收入|100", "2003-01-06|支出|30", "2003-01-06|收入|1",
                                            "2003-01-07|支出|2"}
                             << "DELETE FROM Curency WHERE Date = '2003-01-06'"
                             << QStringList{"2003-01-05|100|0|100", "2003-01-06|0|0|0", "2003-01-07|0|2|-2"};
        QTest::newRow("month") << Level::Month << QStringList{"2003-01-05|100|50", "2003-02-01|0|40"}
                               << "DELETE FROM DayFee WHERE Date = '2003-01-05'"
                               << QStringList{"2003年01月|0|0|0", "2003年02月|0|40|-40"};
        QTest::newRow("year") << Level::Year << QStringList{"2003年01月|100|80", "2004年02月|0|40"}
                              << "DELETE FROM MonthFee WHERE Month = '2004年02月'"
                              << QStringList{"2003|100|80|20", "2004|0|0|0"};
    }
    void keyWithoutSourceGoesToZero()
    {
        QFETCH(Level, level);
        QFETCH(QStringList, source);
        QFETCH(QString, deleteSql);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, level, source);
        auto settlement = makeSettlement(level, t.db());
        const Settlement::Range range = settlement->proposedRange();
        QVERIFY(settlement->click(range.from, range.to));
        // The deletion happens after the first click, so the row already exists when the second
        // click recomputes it.
        t.exec(deleteSql);
        QVERIFY(settlement->click(range.from, range.to));
        QCOMPARE(totals(t, level), expected);
    }

    void secondClickAddsNoDuplicates()
    {
        TempDatabase t;
        addSource(t, Level::Day, {"2003-01-05|收入|100", "2003-01-05|支出|30", "2003-01-06|支出|80"});
        DaySettlement day(t.db());
        MonthSettlement month(t.db());
        YearSettlement year(t.db());
        // Each level is clicked twice in the same order; the second pass must rewrite the existing
        // rows in place instead of appending copies.
        for (int click = 0; click < 2; ++click) {
            QVERIFY(day.click("2003-01-01", "2003-01-31"));
            QVERIFY(month.click("200301", "200312"));
            QVERIFY(year.click("2003", "2003"));
        }
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|100|30|70", "2003-01-06|0|80|-80"}));
        // Month and year each sum income 100 and expenses 30 + 80 = 110.
        QCOMPARE(totals(t, Level::Month), QStringList{"2003年01月|100|110|-10"});
        QCOMPARE(totals(t, Level::Year), QStringList{"2003|100|110|-10"});
    }

    // A new entry between two clicks is summed by the next click, all the way up.
    void laterLedgerRowsReachEveryLevel()
    {
        TempDatabase t;
        addSource(t, Level::Day, {"2003-01-05|收入|100"});
        DaySettlement day(t.db());
        MonthSettlement month(t.db());
        YearSettlement year(t.db());
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        QVERIFY(month.click("200301", "200312"));
        QVERIFY(year.click("2003", "2003"));
        // One row lands on an already settled day, the other on a new day in March; the second
        // round of clicks must reach both at every level.
        addSource(t, Level::Day, {"2003-01-05|支出|40", "2003-03-01|支出|10"});
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        QVERIFY(month.click("200301", "200312"));
        QVERIFY(year.click("2003", "2003"));
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|100|40|60", "2003-03-01|0|10|-10"}));
        QCOMPARE(totals(t, Level::Month), (QStringList{"2003年01月|100|40|60", "2003年03月|0|10|-10"}));
        // The year sums both months: expense 40 + 10 = 50, total 50.
        QCOMPARE(totals(t, Level::Year), QStringList{"2003|100|50|50"});
    }

    // Rows that no run of ours writes (an empty key, a key of another form) are recomputed too,
    // and never break a run.
    void oddKeysAreRecomputed_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QVariant>("oddKey");
        QTest::addColumn<QStringList>("expected");
        // A totals row keyed "2003-1-5" is not merged with the ledger's 2003-01-05: it drops to
        // 0|0|0, and the canonical key is appended as its own row.
        QTest::newRow("day written another way")
            << Level::Day << QStringList{"2003-01-05|收入|100"} << QVariant("2003-1-5")
            << QStringList{"2003-1-5|0|0|0", "2003-01-05|100|0|100"};
        // A NULL key is recomputed to zeros and shown as an empty key by the totals helper.
        QTest::newRow("day without a date") << Level::Day << QStringList{"2003-01-05|收入|100"} << QVariant()
                                            << QStringList{"|0|0|0", "2003-01-05|100|0|100"};
        QTest::newRow("month without a month") << Level::Month << QStringList{"2003-01-05|100|50"} << QVariant()
                                               << QStringList{"|0|0|0", "2003年01月|100|50|50"};
        QTest::newRow("year of another form") << Level::Year << QStringList{"2003年01月|100|80"} << QVariant("03")
                                              << QStringList{"03|0|0|0", "2003|100|80|20"};
    }
    void oddKeysAreRecomputed()
    {
        QFETCH(Level, level);
        QFETCH(QStringList, source);
        QFETCH(QVariant, oddKey);
        QFETCH(QStringList, expected);
        TempDatabase t;
        addSource(t, level, source);
        // The stale row goes in before the run, so it comes first in rowid order.
        addStale(t, level, oddKey);
        auto settlement = makeSettlement(level, t.db());
        const Settlement::Range range = settlement->proposedRange();
        QVERIFY(settlement->click(range.from, range.to));
        QCOMPARE(totals(t, level), expected);
    }

    // Days another program wrote otherwise are settled by the day the program reads them as:
    // one row a day, every amount in it, a month of the right name, the whole span proposed.
    void oddDayTextsAreSettledByTheirDay()
    {
        TempDatabase t;
        // Five texts fall on 2005-03-07 (leading blank, slashes, no zero padding, a time of day);
        // "abc" cannot be read as a day and is expected in no total.
        addSource(t, Level::Day,
                  {"2005-03-07|收入|10", " 2005-03-07|支出|1", "2005/3/7|收入|2", "2005-3-7|支出|3",
                   "2005-03-07 10:30|收入|4", "2005-03-09|收入|5", "2005/3/10|支出|6", "abc|收入|100"});
        SettlementChain chain(t.db());
        // The proposed span covers only readable days: "abc" does not widen it, and "2005/3/10"
        // sets its end as 2005-03-10.
        const Settlement::Range range = chain.day.proposedRange();
        QCOMPARE(range.from, QStringLiteral("2005-03-07"));
        QCOMPARE(range.to, QStringLiteral("2005-03-10"));
        QVERIFY(chain.day.click(range.from, range.to));
        // 2005-03-07 collects income 10 + 2 + 4 = 16 and expense 1 + 3 = 4, total 12.
        QCOMPARE(totals(t, Level::Day), (QStringList{"2005-03-07|16|4|12", "2005-03-09|5|0|5", "2005-03-10|0|6|-6"}));
        // The month sums all three days: income 16 + 5 = 21, expense 4 + 6 = 10.
        QVERIFY(chain.month.click("200503", "200503"));
        QCOMPARE(totals(t, Level::Month), QStringList{"2005年03月|21|10|11"});

        // A run over the few changed days finds the odd rows of those days too.
        QVERIFY(chain.day.click(range.from, range.to));
        // A new expense of 1 written as "2005/3/9" must reach the 2005-03-09 row.
        addSource(t, Level::Day, {"2005/3/9|支出|1"});
        // Only the row whose text is exactly '2005-03-07' changes, from 10 to 20, so that day's
        // income becomes 20 + 2 + 4 = 26.
        t.exec("UPDATE Curency SET Fee = 20 WHERE Date = '2005-03-07'");
        QVERIFY(chain.day.click(range.from, range.to));
        // A changed-only run, which still has to gather every text form of each changed day.
        QVERIFY(!chain.day.lastRunWasFull());
        QCOMPARE(totals(t, Level::Day), (QStringList{"2005-03-07|26|4|22", "2005-03-09|5|1|4", "2005-03-10|0|6|-6"}));
    }

    // Amounts another program wrote with more than four decimals are rounded as the program
    // rounds what is typed: half away from zero on the decimal digits.
    void amountsWrittenElsewhereRoundAsTyped()
    {
        TempDatabase t;
        // Fees with a fifth decimal, one negative, one given as text; Item and Class are left out.
        t.exec("INSERT INTO Curency (Date, OutIn, No, Fee) VALUES ('2003-01-05', '支出', 1, 0.00145), "
               "('2003-01-05', '收入', 2, 1.00005), ('2003-01-06', '支出', 3, -0.00145), ('2003-01-06', '收入', 4, "
               "'2.00015'), ('2003-01-06', '收入', 5, 3)");
        // currencyUnits counts ten-thousandths: 0.00145 is 14.5 units and rounds to 15.
        QCOMPARE(currencyUnits(0.00145), std::optional<qint64>(15));
        SettlementChain chain(t.db());
        QVERIFY(chain.day.click("2003-01-05", "2003-01-06"));
        // 2003-01-05: income 1.00005 becomes 1.0001, expense 0.00145 becomes 0.0015, total 0.9986.
        // 2003-01-06: income 2.00015 becomes 2.0002, plus 3, gives 5.0002; expense -0.00145 rounds
        // away from zero to -0.0015; total 5.0002 + 0.0015 = 5.0017. The long digits are the
        // nearest doubles to those amounts.
        QCOMPARE(exactTotals(t, Level::Day),
                 (QStringList{"'2003-01-05'|1.0001|0.0015|0.99860000000000004",
                              "'2003-01-06'|5.0002000000000004|-0.0015|5.0016999999999996"}));
    }

    // Another program that drops and re-creates the ledger takes the change record's triggers
    // with it: the next click puts them back and runs in full.
    void droppedTriggersAreBroughtBack()
    {
        TempDatabase t;
        addSource(t, Level::Day, {"2003-01-05|收入|10", "2003-01-06|支出|3"});
        SettlementChain chain(t.db());
        QVERIFY(chain.day.click("2003-01-05", "2003-01-06"));
        // The ledger is copied to a temporary table, dropped and re-created with the same columns,
        // so triggers on the old table go with it.
        t.exec("CREATE TEMP TABLE keep AS SELECT * FROM Curency");
        t.exec("DROP TABLE Curency");
        t.exec("CREATE TABLE Curency (No INTEGER, \"Date\" DATE TEXT, OutIn TEXT, Item TEXT, Class TEXT, "
               "Fee CURRENCY REAL)");
        t.exec("INSERT INTO Curency (No, Date, OutIn, Item, Class, Fee) SELECT No, Date, OutIn, Item, Class, Fee "
               "FROM temp.keep");
        // Written while nothing records changes; only a full run can find this expense of 4.
        t.exec("INSERT INTO Curency (No, Date, OutIn, Fee) VALUES (3, '2003-01-05', '支出', 4)");
        QVERIFY(chain.day.click("2003-01-05", "2003-01-06"));
        // The click must see the triggers were missing and run in full, which counts the 4.
        QVERIFY(chain.day.lastRunWasFull());
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|10|4|6", "2003-01-06|0|3|-3"}));
        // Recorded again from here on.
        t.exec("INSERT INTO Curency (No, Date, OutIn, Fee) VALUES (4, '2003-01-06', '收入', 1)");
        // The insert just made is recorded under its day, showing the triggers are back.
        QCOMPARE(changedKeys(t, "DayFee"), QStringList{"2003-01-06"});
        QVERIFY(chain.day.click("2003-01-05", "2003-01-06"));
        QVERIFY(!chain.day.lastRunWasFull());
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|10|4|6", "2003-01-06|1|3|-2"}));
    }

    // A file of the previous version, settled by raw day texts: opening it drops the totals
    // rows of such texts and marks the totals out of date; they are recomputed before they show,
    // and equal what a fresh settlement of the same ledger gives.
    void previousVersionFileIsSettledAnew()
    {
        // The totals are checked after reopening a real file, so a file on disk is needed rather
        // than a temporary in-memory database.
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        {
            // The inner scope destroys this Database before the file is opened again below.
            auto db = Database::open(path);
            QVERIFY(db);
            SQLite::Database& c = db->connection();
            // The index and the stale-list table are removed, as a file of the previous schema
            // lacks them.
            c.exec("DROP INDEX CurencyOddDate");
            c.exec("DROP TABLE SettlementStale");
            c.exec("INSERT INTO Curency (Date, OutIn, No, Fee) VALUES ('2005-03-07', '收入', 1, 10), "
                   "('2005/3/7', '支出', 2, 2), ('2005-03-08', '收入', 3, 1)");
            c.exec("INSERT INTO DayFee VALUES ('2005-03-07', 10, 0, 10), ('2005/3/7', 0, 2, -2), "
                   "('2005-03-08', 1, 0, 1)");
            // One month key with an odd form sits beside the canonical one; after recomputing only
            // the canonical month remains in MonthFee.
            c.exec("INSERT INTO MonthFee VALUES ('2005年03月', 11, 0, 11), ('2005年3/月', 0, 2, -2)");
            c.exec("INSERT INTO YearFee VALUES ('2005', 11, 2, 9)");
            c.exec("INSERT INTO SettlementState VALUES ('DayFee'), ('MonthFee'), ('YearFee')");
            // Setting user_version to 2 makes the next open treat the file as the earlier schema
            // and upgrade it.
            c.exec("PRAGMA user_version=2");
        }
        auto db = Database::open(path);
        QVERIFY(db);
        // Opening upgrades the file to the current schema version.
        QCOMPARE(db->scalar("PRAGMA user_version", {}, false).toInt(), kSchemaVersion);
        QCOMPARE(db->scalar("SELECT group_concat(TotalsTable) FROM SettlementStale", {}, false).toString(),
                 QStringLiteral("DayFee,MonthFee,YearFee"));
        QCOMPARE(db->scalar("SELECT count(*) FROM SettlementState", {}, false).toInt(), 0);
        QCOMPARE(db->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'CurencyOddDate'", {}, false).toInt(), 1);
        // The DayFee row keyed by the raw text '2005/3/7' has been dropped; the canonical rows
        // remain.
        QCOMPARE(db->scalar("SELECT group_concat(Date) FROM DayFee", {}, false).toString(),
                 QStringLiteral("2005-03-07,2005-03-08"));
        // Until this runs the totals still hold the old values; recomputing empties the stale
        // list.
        QVERIFY(recomputeStaleTotals(*db));
        QCOMPARE(db->scalar("SELECT count(*) FROM SettlementStale", {}, false).toInt(), 0);
        // 2005-03-07 now takes in both its ledger rows, income 10 and expense 2 from the
        // '2005/3/7' entry.
        QCOMPARE(
            db->scalar("SELECT group_concat(Date || '|' || IncomeFee || '|' || OutFee, ' ') FROM DayFee", {}, false)
                .toString(),
            QStringLiteral("2005-03-07|10.0|2.0 2005-03-08|1.0|0.0"));
        QCOMPARE(
            db->scalar("SELECT group_concat(Month || '|' || IncomeFee || '|' || OutFee, ' ') FROM MonthFee", {}, false)
                .toString(),
            QStringLiteral("2005年03月|11.0|2.0"));
        QCOMPARE(db->scalar("SELECT Year || '|' || IncomeFee || '|' || OutFee FROM YearFee", {}, false).toString(),
                 QStringLiteral("2005|11.0|2.0"));
        // The connection is released before the file is reopened.
        db.reset();
        db = Database::open(path); // a second opening finds nothing to do
        QVERIFY(db);
        QCOMPARE(db->scalar("SELECT count(*) FROM SettlementStale", {}, false).toInt(), 0);
    }

    void proposedRanges_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // An empty source proposes two null strings, which changedOnlyRunsMatchFullRuns uses to
        // skip a click.
        QTest::newRow("day, empty ledger") << Level::Day << QStringList{} << QString() << QString();
        QTest::newRow("day") << Level::Day << QStringList{"2003-02-01|支出|1", "2002-12-31|收入|9", "2003-01-15|支出|1"}
                             << "2002-12-31"
                             << "2003-02-01";
        QTest::newRow("month, empty DayFee") << Level::Month << QStringList{} << QString() << QString();
        // A month range is proposed in the YYYYMM form a user types, from the DayFee dates:
        // 2002-12-31 gives 200212.
        QTest::newRow("month") << Level::Month << QStringList{"2003-02-01|0|1", "2002-12-31|1|0", "2003-01-15|0|1"}
                               << "200212"
                               << "200302";
        QTest::newRow("year, empty MonthFee") << Level::Year << QStringList{} << QString() << QString();
        QTest::newRow("year") << Level::Year << QStringList{"2004年01月|0|1", "2002年12月|1|0", "2003年01月|0|1"}
                              << "2002"
                              << "2004";
    }
    // Only proposedRange is checked; nothing is settled.
    void proposedRanges()
    {
        QFETCH(Level, level);
        QFETCH(QStringList, source);
        QFETCH(QString, from);
        QFETCH(QString, to);
        TempDatabase t;
        addSource(t, level, source);
        auto settlement = makeSettlement(level, t.db());
        const Settlement::Range range = settlement->proposedRange();
        QCOMPARE(range.from, from);
        QCOMPARE(range.to, to);
    }

    // Each row gives the texts typed and the error validate must return.
    void validation_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Settlement::RangeError>("error");
        using E = Settlement::RangeError;
        QTest::newRow("days") << Level::Day << "2003-01-05"
                              << "2003-01-31" << E::None;
        // Leading and trailing blanks, unpadded and slashed days are accepted.
        QTest::newRow("short days with blanks") << Level::Day << " 2003-1-5 "
                                                << "2003/1/31" << E::None;
        // A day that does not exist in the calendar is rejected, not rolled over into March.
        QTest::newRow("no such day") << Level::Day << "2003-02-30"
                                     << "2003-03-01" << E::BadFrom;
        QTest::newRow("day of letters") << Level::Day << "abc"
                                        << "2003-03-01" << E::BadFrom;
        QTest::newRow("empty days") << Level::Day << ""
                                    << "" << E::BadFrom;
        QTest::newRow("bad to day") << Level::Day << "2003-01-05"
                                    << "2003-13-01" << E::BadTo;
        // When both ends are bad, BadFrom is reported: the start is judged first.
        QTest::newRow("both days bad") << Level::Day << "2003-1"
                                       << "x" << E::BadFrom;
        QTest::newRow("months") << Level::Month << "200301"
                                << "200312" << E::None;
        // Month 13 passes, though no key can match it.
        QTest::newRow("month 13") << Level::Month << "200313"
                                  << "200313" << E::None;
        QTest::newRow("five digits") << Level::Month << "20031"
                                     << "200312" << E::BadFrom;
        QTest::newRow("month with a dash") << Level::Month << "2003-1"
                                           << "200312" << E::BadFrom;
        QTest::newRow("seven digits to") << Level::Month << "200301"
                                         << "2003012" << E::BadTo;
        QTest::newRow("empty months") << Level::Month << ""
                                      << "" << E::BadFrom;
        QTest::newRow("years") << Level::Year << "2003"
                               << "2004" << E::None;
        // Years are trimmed of blanks and must be exactly four digits.
        QTest::newRow("year with blanks") << Level::Year << " 2003"
                                          << "2004 " << E::None;
        QTest::newRow("three digits") << Level::Year << "203"
                                      << "2004" << E::BadFrom;
        QTest::newRow("year with a letter") << Level::Year << "20a3"
                                            << "2004" << E::BadFrom;
        QTest::newRow("five digits to") << Level::Year << "2003"
                                        << "20045" << E::BadTo;
    }
    void validation()
    {
        QFETCH(Level, level);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Settlement::RangeError, error);
        TempDatabase t;
        addSource(t, level, {});
        // The stale row uses the canonical key form of each level, so an accepted range would
        // rewrite it.
        addStale(t, level, level == Level::Day ? "2003-01-05" : level == Level::Month ? "2003年01月" : "2003");
        auto settlement = makeSettlement(level, t.db());
        QCOMPARE(settlement->validate(from, to), error);
        // isValidText must agree with validate on each end alone; the end is only checked when the
        // start passed, since a bad start hides its result.
        QCOMPARE(settlement->isValidText(from), error != Settlement::RangeError::BadFrom);
        if (error != Settlement::RangeError::BadFrom)
            QCOMPARE(settlement->isValidText(to), error != Settlement::RangeError::BadTo);
        // A range that does not pass changes nothing, not even the stale row.
        const QStringList before = totals(t, level);
        // run and click both return false on a rejected range, and true otherwise.
        QCOMPARE(settlement->run(from, to), error == Settlement::RangeError::None);
        QCOMPARE(settlement->click(from, to), error == Settlement::RangeError::None);
        if (error != Settlement::RangeError::None)
            QCOMPARE(totals(t, level), before);
    }

    // A run the database refuses half-way keeps nothing of that run.
    void failedRunKeepsNothing()
    {
        // Two stale rows plus a new day 2003-01-07 give the run three writes to make, so the
        // trigger can fail it half-way.
        TempDatabase t;
        addSource(t, Level::Day, {"2003-01-05|收入|100", "2003-01-06|支出|30", "2003-01-07|支出|1"});
        addStale(t, Level::Day, "2003-01-05");
        addStale(t, Level::Day, "2003-01-06");
        // The new day is added and the first row recomputed before the second one fails.
        t.exec("CREATE TRIGGER refuse BEFORE UPDATE ON DayFee WHEN OLD.Date = '2003-01-06' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        DaySettlement day(t.db());
        // Both the bare run and the click report the failure.
        QVERIFY(!day.run("2003-01-01", "2003-01-31"));
        QVERIFY(!day.click("2003-01-01", "2003-01-31"));
        // Both stale rows still read 7|3|4 and 2003-01-07 is absent: the added row and the first
        // recomputed row were undone with the rest.
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|7|3|4", "2003-01-06|7|3|4"}));
        t.exec("DROP TRIGGER refuse");
        // With the trigger gone the same range settles all three days, the new one appended last.
        QVERIFY(day.click("2003-01-01", "2003-01-31"));
        QCOMPARE(totals(t, Level::Day),
                 (QStringList{"2003-01-05|100|0|100", "2003-01-06|0|30|-30", "2003-01-07|0|1|-1"}));
    }

    void namesForTheWindows()
    {
        TempDatabase t;
        DaySettlement day(t.db());
        MonthSettlement month(t.db());
        YearSettlement year(t.db());
        QCOMPARE(day.totalsTable(), QString("DayFee"));
        QCOMPARE(month.totalsTable(), QString("MonthFee"));
        QCOMPARE(year.totalsTable(), QString("YearFee"));
        // The grid queries sort by the key column, not by stored order.
        QCOMPARE(day.gridSource(), QString("select * from DayFee order by Date"));
        QCOMPARE(month.gridSource(), QString("select * from MonthFee order by Month"));
        QCOMPARE(year.gridSource(), QString("select * from YearFee order by Year"));
    }

    // Long tables are recomputed block by block: every row must come out as one plain grouping
    // over the whole source computes it, and the progress must move and end at 100.
    void longTablesMatchPlainGrouping_data()
    {
        // Each row gives a level, SQL that fills its source, SQL computing the expected rows with
        // a plain GROUP BY, and the least number of distinct progress values.
        QTest::addColumn<Level>("level");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("expectedSql");
        // Day fill: i from 0 to 110000 gives 110001 rows, 12 a day over 9167 days; every fifth is
        // income, fees are quarters from 0 to 249.75. Month fill: 9600 rows on the 1st and 10th of
        // 4800 months. Year fill: 7500 rows, years 1000 + i*2/3 from 1000 to 5999, one or two
        // months each.
        QTest::addColumn<int>("minSteps");
        // 12 ledger rows a day over about 25 years.
        QTest::newRow("day") << Level::Day
                             << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 110000) "
                                "INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                                "SELECT date('1990-01-01', '+' || (i / 12) || ' days'), "
                                "CASE WHEN i % 5 = 0 THEN '收入' ELSE '支出' END, 'x', '其他类', i + 1, "
                                "(i * 37 % 1000) / 4.0 FROM n"
                             << "SELECT Date || '|' || printf('%g', total(CASE WHEN OutIn = '收入' THEN Fee END)) "
                                "|| '|' || printf('%g', total(CASE WHEN OutIn = '支出' THEN Fee END)) "
                                "FROM Curency GROUP BY Date ORDER BY Date"
                             << 12;
        // Two days a month over 400 years: enough months for several blocks.
        QTest::newRow("month") << Level::Month
                               << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9599) "
                                  "INSERT INTO DayFee (Date, IncomeFee, OutFee, DayTotal) "
                                  "SELECT date('1600-01-01', '+' || (i / 2) || ' months', '+' || (i % 2 * 9) || "
                                  "' days'), i % 7, i % 11 / 2.0, 0 FROM n"
                               << "SELECT substr(Date, 1, 4) || '年' || substr(Date, 6, 2) || '月' || '|' || "
                                  "printf('%g', total(IncomeFee)) || '|' || printf('%g', total(OutFee)) "
                                  "FROM DayFee GROUP BY substr(Date, 1, 7) ORDER BY substr(Date, 1, 7)"
                               << 12;
        // One or two months a year over 5000 years.
        QTest::newRow("year") << Level::Year
                              << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 7499) "
                                 "INSERT INTO MonthFee (Month, IncomeFee, OutFee, MonthTotal) "
                                 "SELECT printf('%04d年%02d月', 1000 + i * 2 / 3, 1 + i % 12), i % 13, i % 3, 0 FROM n"
                              << "SELECT substr(Month, 1, 4) || '|' || printf('%g', total(IncomeFee)) || '|' || "
                                 "printf('%g', total(OutFee)) FROM MonthFee GROUP BY substr(Month, 1, 4) "
                                 "ORDER BY substr(Month, 1, 4)"
                              << 5;
    }
    void longTablesMatchPlainGrouping()
    {
        QFETCH(Level, level);
        QFETCH(QString, fill);
        QFETCH(QString, expectedSql);
        QFETCH(int, minSteps);
        TempDatabase t;
        // The fill runs straight on the source table, so there are no stale or odd rows.
        t.exec(fill);
        auto settlement = makeSettlement(level, t.db());
        const Settlement::Range range = settlement->proposedRange();
        QList<int> seen;
        // Every percentage reported is collected to check its order, range and count.
        QVERIFY(settlement->click(range.from, range.to, [&seen](int percent) { seen << percent; }));

        const Shape s = shapeOf(level);
        // The totals table is fresh, so its rowid order is the ascending key order that the
        // grouping query gives.
        const QStringList rows = t.rows(QStringLiteral("SELECT %1 || '|' || printf('%g', IncomeFee) || '|' || "
                                                       "printf('%g', OutFee) FROM %2 ORDER BY rowid")
                                            .arg(QString::fromLatin1(s.key), QString::fromLatin1(s.totals)));
        const QStringList expected = t.rows(expectedSql);
        QCOMPARE(rows.size(), expected.size());
        QCOMPARE(rows, expected);
        // The total column must equal income minus expense rounded to four decimals, row by row.
        QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE round(IncomeFee - OutFee, 4) <> %2")
                              .arg(QString::fromLatin1(s.totals), QString::fromLatin1(s.total)))
                     .toInt(),
                 0);

        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        // Progress never goes back, between runs included.
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY2(seen.at(i) >= seen.at(i - 1), qPrintable(QString::number(i)));
        // Steps inside the runs, but only a few dozen calls for the whole click.
        QVERIFY2(QSet<int>(seen.begin(), seen.end()).size() >= minSteps, qPrintable(QString::number(seen.size())));
        // 3 × 24 = 72 calls at most for the whole click.
        QVERIFY(seen.size() <= 3 * 24);
    }

    // A later run of a click ends early only when nothing was written since the run before,
    // even by whoever repaints in the progress calls.
    void writesBetweenRunsAreSummed_data()
    {
        // writeAt is the percentage at which the callback writes to the ledger.
        QTest::addColumn<int>("writeAt");
        QTest::addColumn<bool>("settledBefore"); // the click sums only what changed
        // Six rows: three write points, each with and without a prior settlement.
        for (bool settled : {false, true}) {
            const char* how = settled ? ", changed days only" : ", full";
            QTest::newRow(qPrintable(QString("as the first run ends") + how)) << 33 << settled;
            QTest::newRow(qPrintable(QString("as the second run ends") + how)) << 66 << settled;
            QTest::newRow(qPrintable(QString("while the first run sums") + how)) << 0 << settled;
        }
    }
    void writesBetweenRunsAreSummed()
    {
        QFETCH(int, writeAt);
        QFETCH(bool, settledBefore);
        TempDatabase t;
        // One income on 2003-01-05 before any click.
        addSource(t, Level::Day, {"2003-01-05|收入|100"});
        DaySettlement day(t.db());
        if (settledBefore) {
            QVERIFY(day.click("2003-01-01", "2003-01-31"));
            // Recorded as changed, though its sums come out the same.
            t.exec("UPDATE Curency SET Fee = 50");
            // The fee ends where it began, so only the change record, not the sums, tells the next
            // click that 2003-01-05 changed, and that click takes the changed-only path.
            t.exec("UPDATE Curency SET Fee = 100");
        }
        bool written = false;
        // The callback writes once, when progress first equals writeAt: an expense of 30 on a
        // settled day and a new day 2003-01-09.
        QVERIFY(day.click("2003-01-01", "2003-01-31", [&](int percent) {
            if (percent == writeAt && !written) {
                written = true;
                addSource(t, Level::Day, {"2003-01-05|支出|30", "2003-01-09|支出|8"});
            }
        }));
        // Fails if the click never reported writeAt, which would leave the rest of the slot
        // proving nothing.
        QVERIFY(written);
        if (settledBefore)
            QVERIFY(!day.lastRunWasFull());
        // Both written rows are summed: 100|30|70 and a new 0|8|-8 row, whatever point the write
        // came at.
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|100|30|70", "2003-01-09|0|8|-8"}));
    }

    // Amounts keep four decimals as they are written, and every level is the exact sum of the
    // rows below it: a year of 1.23456 a day is 365 x 1.2346, to the last decimal.
    void amountsAreExactAtEveryLevel()
    {
        TempDatabase t;
        // Rows go in through the record set, the path that typed entries take, so their amounts
        // are rounded as on entry.
        RecordSet ledger(t.db());
        QVERIFY(ledger.open("Curency"));
        const QDate first(2003, 1, 1);
        // All 1095 rows are committed together rather than one at a time.
        Database::Transaction oneCommit(t.db());
        for (int day = 0; day < 365; ++day) {
            for (const auto& [outIn, fee] :
                 {std::pair{"收入", "1.23456"}, std::pair{"支出", "0.1"}, std::pair{"支出", "0.2"}}) {
                QVERIFY(ledger.addNew());
                QVERIFY(ledger.setValue("Date", first.addDays(day)));
                QVERIFY(ledger.setValue("OutIn", QString::fromUtf8(outIn)));
                // Each row is numbered by the record count at that point.
                QVERIFY(ledger.setValue("No", ledger.recordCount()));
                // The fee is given as text; "1.23456" is stored as 1.2346.
                QVERIFY(ledger.setValue("Fee", QString::fromLatin1(fee)));
                QVERIFY(ledger.update());
            }
        }
        QVERIFY(oneCommit.commit());
        // Every income row holds the same value, so none was stored unrounded.
        QCOMPARE(t.scalar("SELECT count(DISTINCT Fee) FROM Curency WHERE OutIn = '收入'").toDouble(), 1.0);
        // currencyAmount(12346) is the amount of 12346 ten-thousandths, 1.2346.
        QCOMPARE(t.scalar("SELECT Fee FROM Curency WHERE OutIn = '收入' LIMIT 1").toDouble(), currencyAmount(12346));

        DaySettlement day(t.db());
        MonthSettlement month(t.db());
        YearSettlement year(t.db());
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        QVERIFY(month.click("200301", "200312"));
        QVERIFY(year.click("2003", "2003"));
        // Each day: income 1.2346, expense 0.1 + 0.2 = 0.3, total 0.9346, compared exactly.
        QCOMPARE(t.scalar("SELECT count(*) FROM DayFee WHERE IncomeFee <> 1.2346 OR OutFee <> 0.3 "
                          "OR DayTotal <> 0.9346")
                     .toInt(),
                 0);
        // January has 31 days: 31 × 1.2346 = 38.2726, 31 × 0.3 = 9.3, difference 28.9726.
        QCOMPARE(t.rows("SELECT Month, IncomeFee, OutFee, MonthTotal FROM MonthFee WHERE Month = '2003年01月'"),
                 QStringList{"2003年01月|38.2726|9.3|28.9726"});
        // 365 × 12346 ten-thousandths is 450.629; the year must equal it exactly, not an
        // accumulation of double roundings.
        QCOMPARE(t.scalar("SELECT IncomeFee FROM YearFee").toDouble(), currencyAmount(365 * 12346));
        QCOMPARE(t.scalar("SELECT OutFee FROM YearFee").toDouble(), currencyAmount(365 * 3000));
        QCOMPARE(t.scalar("SELECT YearTotal FROM YearFee").toDouble(), currencyAmount(365 * (12346 - 3000)));
        QCOMPARE(t.rows("SELECT Year, IncomeFee, OutFee, YearTotal FROM YearFee"),
                 QStringList{"2003|450.629|109.5|341.129"});
    }

    // What the ledger records for the next click: only changes the sums can see.
    void ledgerChangesAreRecorded_data()
    {
        // Each row gives one SQL change, the DayFee keys it must record, and the day totals after
        // a changed-only click.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<QStringList>("days");
        // The new entry's day is recorded and then summed as a new row, 5|0|5.
        QTest::newRow("an entry added") << "INSERT INTO Curency (Date, OutIn, Fee) VALUES ('2003-01-09', '收入', 5)"
                                        << QStringList{"2003-01-09"}
                                        << QStringList{"2003-01-05|100|30|70", "2003-01-06|0|80|-80",
                                                       "2003-01-09|5|0|5"};
        QTest::newRow("an amount changed") << "UPDATE Curency SET Fee = 31 WHERE Fee = 30" << QStringList{"2003-01-05"}
                                           << QStringList{"2003-01-05|100|31|69", "2003-01-06|0|80|-80"};
        QTest::newRow("a direction changed")
            << "UPDATE Curency SET OutIn = '收入' WHERE Fee = 80" << QStringList{"2003-01-06"}
            << QStringList{"2003-01-05|100|30|70", "2003-01-06|80|0|80"};
        // Moving an entry records both the day it left and the day it joined.
        QTest::newRow("an entry moved to another day")
            << "UPDATE Curency SET Date = '2003-01-06' WHERE Fee = 100" << QStringList{"2003-01-05", "2003-01-06"}
            << QStringList{"2003-01-05|0|30|-30", "2003-01-06|100|80|20"};
        QTest::newRow("an entry deleted") << "DELETE FROM Curency WHERE Fee = 80" << QStringList{"2003-01-06"}
                                          << QStringList{"2003-01-05|100|30|70", "2003-01-06|0|0|0"};
        // Changes to fields the sums do not read record nothing.
        QTest::newRow("item and class changed") << "UPDATE Curency SET Item = '晚饭', Class = '餐饮类'" << QStringList{}
                                                << QStringList{"2003-01-05|100|30|70", "2003-01-06|0|80|-80"};
        QTest::newRow("renumbered") << "UPDATE Curency SET No = No - 1" << QStringList{}
                                    << QStringList{"2003-01-05|100|30|70", "2003-01-06|0|80|-80"};
        // Writing the same Date, OutIn and Fee again records nothing either.
        QTest::newRow("same values written again")
            << "UPDATE Curency SET Date = Date, OutIn = OutIn, Fee = Fee" << QStringList{}
            << QStringList{"2003-01-05|100|30|70", "2003-01-06|0|80|-80"};
    }
    void ledgerChangesAreRecorded()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, recorded);
        QFETCH(QStringList, days);
        TempDatabase t;
        // Two days: 01-05 with 100 income and 30 expense, 01-06 with 80 expense.
        addSource(t, Level::Day, {"2003-01-05|收入|100", "2003-01-05|支出|30", "2003-01-06|支出|80"});
        DaySettlement day(t.db());
        MonthSettlement month(t.db());
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        QVERIFY(day.lastRunWasFull()); // a new file keeps no record yet
        QVERIFY(month.click("200301", "200312"));
        // The day click emptied the record and the month click has run since.
        QCOMPARE(changedKeys(t, "DayFee"), QStringList{});
        // The ledger's own triggers record the change; no settlement code runs here.
        t.exec(change);
        QCOMPARE(changedKeys(t, "DayFee"), recorded);
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        // Only the recorded days are summed; the totals must still match what a full run gives.
        QVERIFY(!day.lastRunWasFull());
        QCOMPARE(totals(t, Level::Day), days);
        // A changed-only run clears the keys it summed.
        QCOMPARE(changedKeys(t, "DayFee"), QStringList{});
        // The month of a day the click went over is the monthly click's to sum again.
        QCOMPARE(changedKeys(t, "MonthFee"), recorded.isEmpty() ? QStringList{} : QStringList{"2003年01月"});
        // Runs on what the day click left in MonthFee's record; when nothing was recorded the
        // record is empty and the month row stays as it was.
        QVERIFY(month.click("200301", "200312"));
        QVERIFY(!month.lastRunWasFull());
        // Still one month row: a changed-only run adds no duplicate.
        QCOMPARE(totals(t, Level::Month).size(), 1);
    }

    // A day outside the range keeps waiting in the record until a click's range takes it in.
    void daysOutsideTheRangeWait()
    {
        TempDatabase t;
        // The first click has the whole ledger to read.
        addSource(t, Level::Day, {"2003-01-05|收入|100"});
        DaySettlement day(t.db());
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        // One change outside the 2003 range and one inside it.
        addSource(t, Level::Day, {"2004-02-01|支出|7", "2003-01-05|支出|1"});
        QVERIFY(day.click("2003-01-01", "2003-12-31"));
        QVERIFY(!day.lastRunWasFull());
        // Only 2003-01-05 is summed, to 100|1|99; no 2004 row appears.
        QCOMPARE(totals(t, Level::Day), QStringList{"2003-01-05|100|1|99"});
        // The 2004 day stays recorded because that click's range did not cover it.
        QCOMPARE(changedKeys(t, "DayFee"), QStringList{"2004-02-01"});
        // A range covering 2004 picks up the waiting day, again without a full run.
        QVERIFY(day.click("2004-01-01", "2004-12-31"));
        QVERIFY(!day.lastRunWasFull());
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|100|1|99", "2004-02-01|0|7|-7"}));
        QCOMPARE(changedKeys(t, "DayFee"), QStringList{});
    }

    // Deleting totals rows (the clear-tables window does) ends the record of that table and of
    // the one above: their next runs are full ones, and find every key again.
    void deletedTotalsForceFullRuns_data()
    {
        // Each row gives the totals table deleted and whether each level's next run must be full.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("dayFull");
        QTest::addColumn<bool>("monthFull");
        QTest::addColumn<bool>("yearFull");
        // A full run that changes rows sends the level above to a full run as well.
        QTest::newRow("DayFee") << "DayFee" << true << true << true;
        // Deleting MonthFee leaves the day level on changed-only runs, while month and year must
        // run in full.
        QTest::newRow("MonthFee") << "MonthFee" << false << true << true;
        QTest::newRow("YearFee") << "YearFee" << false << false << true;
    }
    void deletedTotalsForceFullRuns()
    {
        QFETCH(QString, table);
        QFETCH(bool, dayFull);
        QFETCH(bool, monthFull);
        QFETCH(bool, yearFull);
        TempDatabase t;
        addSource(t, Level::Day, {"2003-01-05|收入|100", "2003-02-06|支出|80"});
        SettlementChain levels(t.db());
        // settleAll clicks every level once, leaving all records empty.
        QVERIFY(levels.settleAll());
        // Every row of that table goes, as in the clear-tables window.
        t.exec("DELETE FROM " + table);
        // A change added after the delete, so the next day run has one recorded key.
        addSource(t, Level::Day, {"2003-02-06|支出|1"});
        QVERIFY(levels.settleAll());
        QCOMPARE(levels.day.lastRunWasFull(), dayFull);
        QCOMPARE(levels.month.lastRunWasFull(), monthFull);
        QCOMPARE(levels.year.lastRunWasFull(), yearFull);
        // The totals come out the same whichever table was deleted: 2003-02-06 now has expense 81,
        // and the year 100|81|19.
        QCOMPARE(totals(t, Level::Day), (QStringList{"2003-01-05|100|0|100", "2003-02-06|0|81|-81"}));
        QCOMPARE(totals(t, Level::Month), (QStringList{"2003年01月|100|0|100", "2003年02月|0|81|-81"}));
        QCOMPARE(totals(t, Level::Year), QStringList{"2003|100|81|19"});
    }

    // The heart of the change record: clicks that sum only what changed leave every table
    // exactly as full runs over the same file leave it, whatever happened in between. Two files
    // go through the same random steps; one is settled as the windows do it, the other only by
    // full runs.
    void changedOnlyRunsMatchFullRuns_data()
    {
        // Fixed seeds keep each row's random steps the same on every run.
        QTest::addColumn<quint32>("seed");
        // Six seeds give six independent sequences of 150 steps.
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void changedOnlyRunsMatchFullRuns()
    {
        QFETCH(quint32, seed);
        // One generator drives both databases, so they see identical steps.
        QRandomGenerator random(seed);
        TempDatabase clicked;
        TempDatabase full;
        // Every ledger or totals write goes to both databases alike.
        TempDatabase* both[] = {&clicked, &full};
        // Hundreds of small commits: the test is about sums, not about the disk.
        for (TempDatabase* t : both)
            t->exec("PRAGMA synchronous=OFF");
        // Settlements of the clicked database, indexed 0, 1, 2 for day, month, year to match
        // random.bounded(3).
        std::unique_ptr<Settlement> byClick[] = {makeSettlement(Level::Day, clicked.db()),
                                                 makeSettlement(Level::Month, clicked.db()),
                                                 makeSettlement(Level::Year, clicked.db())};
        // The same levels on the other database, only ever run with Mode::Full.
        std::unique_ptr<Settlement> byFullRun[] = {makeSettlement(Level::Day, full.db()),
                                                   makeSettlement(Level::Month, full.db()),
                                                   makeSettlement(Level::Year, full.db())};
        const QDate start(2002, 11, 20);
        // Days from 2002-11-20 up to 500 days on, so some fall outside the 2003 month and year
        // ranges used below.
        const auto someDay = [&] { return isoDate(start.addDays(random.bounded(500))); };
        // Picks a random existing ledger row by rowid from the clicked database; both got the same
        // inserts and deletes, so the rowid names the same row in the other. Returns -1 when the
        // ledger is empty.
        const auto someRow = [&](TempDatabase& t) {
            const int rows = rowCount(t, "Curency");
            return rows == 0 ? -1
                             : t.scalar(QStringLiteral("SELECT rowid FROM Curency ORDER BY rowid LIMIT 1 OFFSET %1")
                                            .arg(random.bounded(rows)))
                                   .toInt();
        };
        // Amounts of up to six decimals: written past the record set, they are summed as rounded.
        const auto someFee = [&] { return double(random.bounded(2000000)) / (random.bounded(2) ? 10000 : 1000000); };
        // Counts clicks that summed only recorded keys, checked at the end.
        int changedOnly = 0;
        int clicks = 0;
        // Each step either writes to both databases or clicks one level on both.
        for (int step = 0; step < 150; ++step) {
            // 0-34 inserts (35%), 35-54 updates (20%), 55-64 deletes a ledger row (10%), 65-69
            // clears a totals table (5%), 70-99 clicks (30%).
            const int what = random.bounded(100);
            QString sql;
            QVariantList params;
            if (what < 35) {
                // One entry in three is income: bounded(3) is nonzero two times in three, giving
                // an expense.
                sql = "INSERT INTO Curency (Date, OutIn, Item, No, Fee) VALUES (?, ?, 'x', 1, ?)";
                params = {someDay(), random.bounded(3) ? "支出" : "收入", someFee()};
            } else if (what < 55) {
                // An update or delete on an empty ledger skips the step.
                const int row = someRow(clicked);
                if (row < 0)
                    continue;
                // The edits change the date, the fee, the direction, a field the sums ignore, or
                // the number.
                const char* const edits[] = {"Date = ?", "Fee = ?", "OutIn = ?", "Item = ?", "No = No + ?"};
                const int edit = random.bounded(5);
                sql = QStringLiteral("UPDATE Curency SET %1 WHERE rowid = %2").arg(edits[edit]).arg(row);
                params = {edit == 0   ? QVariant(someDay())
                          : edit == 1 ? QVariant(someFee())
                          : edit == 2 ? QVariant(random.bounded(2) ? "支出" : "收入")
                                      : QVariant(random.bounded(10))};
            } else if (what < 65) {
                const int row = someRow(clicked);
                if (row < 0)
                    continue;
                sql = QStringLiteral("DELETE FROM Curency WHERE rowid = %1").arg(row);
            } else if (what < 70) {
                // Clearing a totals table ends that level's record, so later clicks must still
                // agree with full runs.
                const char* const tables[] = {"DayFee", "MonthFee", "YearFee"};
                sql = QStringLiteral("DELETE FROM %1").arg(tables[random.bounded(3)]);
            }
            // Only steps with SQL reach here writing; click steps leave sql empty.
            if (!sql.isEmpty()) {
                for (TempDatabase* t : both)
                    t->exec(sql, params);
                continue;
            }
            // A click of one level, over its whole span or a part of it.
            const int level = random.bounded(3);
            // The proposed range covers the level's whole span and is empty when the source is.
            Settlement::Range range = byClick[level]->proposedRange();
            // Nothing to settle on this level yet.
            if (range.from.isEmpty())
                continue;
            // One click in three uses a partial range: two random days (possibly reversed), a
            // month of 2003 through 200312, or the year 2003.
            if (random.bounded(3) == 0) {
                if (level == 0)
                    range = {someDay(), someDay()};
                else if (level == 1)
                    range = {QStringLiteral("2003%1").arg(random.bounded(1, 13), 2, 10, QChar(u'0')), "200312"};
                else
                    range = {"2003", "2003"};
            }
            // The windows' path: a click that may sum only recorded keys.
            QVERIFY(byClick[level]->click(range.from, range.to));
            // The reference: a full run over the same range with no progress callback.
            QVERIFY(byFullRun[level]->run(range.from, range.to, {}, Settlement::Mode::Full));
            ++clicks;
            // lastRunWasFull reports on the click just made, not on the full run of the other
            // database.
            if (!byClick[level]->lastRunWasFull())
                ++changedOnly;
            // After every click all three levels must match exactly, not only the level clicked.
            for (Level l : {Level::Day, Level::Month, Level::Year})
                QCOMPARE(exactTotals(clicked, l), exactTotals(full, l));
        }
        qInfo("%d clicks, %d of them summed only what changed", clicks, changedOnly);
        // With under a third changed-only clicks, the comparison tested mostly full runs against
        // full runs.
        QVERIFY2(changedOnly * 3 >= clicks, "too few clicks used the change record: the test proved little");
    }

    void smallRunReportsProgressToTheEnd()
    {
        TempDatabase t;
        // One day, one row: the smallest run there is.
        addSource(t, Level::Day, {"2003-01-05|收入|100"});
        DaySettlement day(t.db());
        QList<int> seen;
        // Even a run over a single key reports 0 first and 100 last.
        QVERIFY(day.run("2003-01-05", "2003-01-05", [&seen](int percent) { seen << percent; }));
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        seen.clear();
        // A click reports 0 to 100 across the whole click.
        QVERIFY(day.click("2003-01-05", "2003-01-05", [&seen](int percent) { seen << percent; }));
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        // The click reports 33 and 66 between 0 and 100, the marks writesBetweenRunsAreSummed
        // writes at.
        QVERIFY(seen.contains(33) && seen.contains(66));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
