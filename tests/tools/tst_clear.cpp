/*
 * Tests TableClearer, which empties one of three statistics tables chosen by index (0 YearFee, 1
 * MonthFee, 2 DayFee) and reports progress as percentages to an optional callback. Each test
 * builds a TempDatabase, usually fills it with fill(), runs a clear, and then checks the row count
 * of every table, so the ledger Curency and the unchosen tables must keep all their rows. Other
 * cases cover empty tables, gapped row ids, out-of-range indexes, a delete the database refuses,
 * and the full settlement run that must follow a clear.
 */
#include "SettlementChain.h"
#include "TableClearer.h"
#include "TestSupport.h"

#include <QTest>

namespace {

const char* const kTables[] = {"YearFee", "MonthFee", "DayFee"};

// Some rows in every statistics table and in the ledger.
void fill(TempDatabase& t, int rowsEach)
{
    // The recursive series yields i from 0 to rowsEach - 1, so each insert below adds exactly
    // rowsEach rows; with rowsEach 5, i runs 0..4.
    const QString series =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(rowsEach - 1);
    t.exec(series + "INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) "
                    "SELECT date('2003-01-01', '+' || i || ' days'), '支出', 'x', '其他类', i + 1, i FROM n");
    t.exec(series + "INSERT INTO DayFee (Date, IncomeFee, OutFee, DayTotal) "
                    "SELECT date('2003-01-01', '+' || i || ' days'), 0, i, -i FROM n");
    t.exec(series + "INSERT INTO MonthFee (Month, IncomeFee, OutFee, MonthTotal) "
                    "SELECT printf('%04d年%02d月', 2003 + i / 12, 1 + i % 12), 0, i, -i FROM n");
    t.exec(series + "INSERT INTO YearFee (Year, IncomeFee, OutFee, YearTotal) "
                    "SELECT printf('%04d', 2003 + i), 0, i, -i FROM n");
}

int rowCount(TempDatabase& t, const QString& table)
{
    return t.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

} // namespace

class TestClear : public QObject {
    Q_OBJECT
private slots:
    void tableNames()
    {
        QCOMPARE(TableClearer::kTableCount, 3);
        QCOMPARE(TableClearer::tableName(0), QString("YearFee"));
        QCOMPARE(TableClearer::tableName(1), QString("MonthFee"));
        QCOMPARE(TableClearer::tableName(2), QString("DayFee"));
        QCOMPARE(TableClearer::tableName(-1), QString());
        QCOMPARE(TableClearer::tableName(3), QString());
    }

    void clearsTheChosenTableOnly_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("rowsEach");
        for (int index = 0; index < 3; ++index) {
            // Each table gets a small case and a 30000-row case, and the large case is big enough
            // that several progress steps are required.
            QTest::newRow(qPrintable(QString("%1, a few rows").arg(kTables[index]))) << index << 5;
            QTest::newRow(qPrintable(QString("%1, many rows").arg(kTables[index]))) << index << 30000;
        }
    }
    void clearsTheChosenTableOnly()
    {
        QFETCH(int, index);
        QFETCH(int, rowsEach);
        TempDatabase t;
        fill(t, rowsEach);
        QList<int> seen;
        // The callback records every percentage reported, in the order it arrives.
        QVERIFY(TableClearer(t.db()).clear(index, [&seen](int percent) { seen << percent; }));
        for (int other = 0; other < 3; ++other)
            QCOMPARE(rowCount(t, kTables[other]), other == index ? 0 : rowsEach);
        QCOMPARE(rowCount(t, "Curency"), rowsEach);

        // Progress must start at 0, end at 100, never go back, and come at most 25 times; above
        // 10000 rows at least 5 reports are needed, so a big clear cannot jump straight from 0 to
        // 100.
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i) >= seen.at(i - 1));
        QVERIFY(seen.size() <= 25);
        if (rowsEach > 10000)
            QVERIFY2(seen.size() >= 5, qPrintable(QString::number(seen.size())));
    }

    void emptyTableClearsFine()
    {
        TempDatabase t;
        QList<int> seen;
        // On a fresh database the tables are empty, yet the clear must still succeed and still
        // report 100.
        QVERIFY(TableClearer(t.db()).clear(2, [&seen](int percent) { seen << percent; }));
        QCOMPARE(rowCount(t, "DayFee"), 0);
        QCOMPARE(seen.last(), 100);
        // And again, on the table just emptied.
        fill(t, 3);
        QVERIFY(TableClearer(t.db()).clear(0));
        // A second clear of the already emptied YearFee must also succeed.
        QVERIFY(TableClearer(t.db()).clear(0));
        QCOMPARE(rowCount(t, "YearFee"), 0);
        QCOMPARE(rowCount(t, "MonthFee"), 3);
    }

    // Rows added after deletions (row ids with gaps) are all cleared.
    void rowIdsWithGaps()
    {
        TempDatabase t;
        fill(t, 20000);
        // Deleting every third row id and the block 5000..15000, then inserting one more row,
        // leaves ids scattered with a new highest one, so clearing cannot rely on contiguous ids.
        t.exec("DELETE FROM DayFee WHERE rowid % 3 = 0 OR rowid BETWEEN 5000 AND 15000");
        t.exec("INSERT INTO DayFee (Date, IncomeFee, OutFee, DayTotal) VALUES ('2099-01-01', 1, 0, 1)");
        QVERIFY(TableClearer(t.db()).clear(2));
        QCOMPARE(rowCount(t, "DayFee"), 0);
    }

    void unknownIndexChangesNothing()
    {
        TempDatabase t;
        fill(t, 4);
        // Indexes outside 0..2 make clear return false, and every table keeps its 4 rows.
        QVERIFY(!TableClearer(t.db()).clear(-1));
        QVERIFY(!TableClearer(t.db()).clear(3));
        for (const char* table : kTables)
            QCOMPARE(rowCount(t, table), 4);
    }

    // After a clear the settlement of that table runs in full, and every level comes out whole
    // again, the ledger's later changes included.
    void clearForcesAFullRun_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < 3; ++index)
            QTest::newRow(kTables[index]) << index;
    }
    void clearForcesAFullRun()
    {
        QFETCH(int, index);
        TempDatabase t;
        // The ledger holds income 100 in January and expense 80 in February; after the first
        // settleAll a further 0.5 expense is added, which only a settlement run after the clear
        // can pick up.
        t.exec("INSERT INTO Curency (Date, OutIn, No, Fee) VALUES ('2003-01-05', '收入', 1, 100), "
               "('2003-02-06', '支出', 2, 80)");
        SettlementChain levels(t.db());
        QVERIFY(levels.settleAll());
        t.exec("INSERT INTO Curency (Date, OutIn, No, Fee) VALUES ('2003-02-06', '支出', 3, 0.5)");
        QVERIFY(TableClearer(t.db()).clear(index));
        QVERIFY(levels.settleAll());
        // Ordered like the table indexes, so clearedLevel[index] is the settlement of the table
        // just cleared.
        const Settlement* clearedLevel[] = {&levels.year, &levels.month, &levels.day};
        QVERIFY(clearedLevel[index]->lastRunWasFull());
        QCOMPARE(t.rows("SELECT Date, IncomeFee, OutFee, DayTotal FROM DayFee ORDER BY rowid"),
                 (QStringList{"2003-01-05|100.0|0.0|100.0", "2003-02-06|0.0|80.5|-80.5"}));
        QCOMPARE(t.rows("SELECT Month, IncomeFee, OutFee, MonthTotal FROM MonthFee ORDER BY rowid"),
                 (QStringList{"2003年01月|100.0|0.0|100.0", "2003年02月|0.0|80.5|-80.5"}));
        // The year total 100 - 80.5 = 19.5 shows that the extra 0.5 reached every level, not only
        // the cleared one.
        QCOMPARE(t.rows("SELECT Year, IncomeFee, OutFee, YearTotal FROM YearFee"), QStringList{"2003|100.0|80.5|19.5"});
    }

    // A clear the database refuses half-way leaves the table as it was.
    void refusedClearKeepsEveryRow()
    {
        TempDatabase t;
        fill(t, 30000);
        // The trigger aborts on the row with Month '2503年01月', which fill produces at i = 6000
        // (2003 + 500, month 1), part-way through the 30000 rows; clear must return false and the
        // count must stay 30000, so the deletes made before the abort must be undone.
        t.exec("CREATE TRIGGER refuse BEFORE DELETE ON MonthFee WHEN OLD.Month = '2503年01月' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(!TableClearer(t.db()).clear(1));
        QCOMPARE(rowCount(t, "MonthFee"), 30000);
    }
};

QTEST_GUILESS_MAIN(TestClear)
#include "tst_clear.moc"
