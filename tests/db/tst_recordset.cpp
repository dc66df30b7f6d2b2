/*
 * Checks RecordSet, a cursor over a table name or a SELECT, against direct SQL on the same
 * database. init gives each test a new TempDatabase holding four Bill rows: No 1 to 4, Money 100
 * to 400, dates 2003-01-05 to 08, entered in that order. cleanup drops the database, so no test
 * sees another's writes. Tests compare what the set reports through valueAt, moves, walks and find
 * with m_db->rows and scalar, whose rows join columns with '|'. They cover paged and piecewise
 * reading, pending writes, refused conversions, failure kinds, migration of older files and
 * RecordSetModel.
 */
#include "RecordSet.h"
#include "RecordSetModel.h"
#include "Schema.h"
#include "TestSupport.h"
#include "VbFormat.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

// Each private slot is a test; init and cleanup run around every one, so m_db is valid only inside
// them.
class TestRecordSet : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;

    // Binds the values as parameters, so a name holding a quote, such as O'Brien, goes in as it
    // is.
    void addBill(int no, const QString& name, double money, const QString& date)
    {
        m_db->exec("INSERT INTO Bill (No, Name, Money, Date) VALUES (?, ?, ?, ?)", {no, name, money, date});
    }
    // Reads Name at each index through valueAt, giving the set's order for comparison with an
    // expected list.
    QStringList names(RecordSet& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, rs.fieldIndex("Name")).toString();
        return out;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        // Entered in No order, so for these rows rowid, No, Money and Date all rise together; 张三
        // is rowid 1.
        addBill(1, "张三", 100, "2003-01-05");
        addBill(2, "李四", 200, "2003-01-06");
        addBill(3, "王五", 300, "2003-01-07");
        addBill(4, "王小二", 400, "2003-01-08");
    }
    void cleanup() { m_db.reset(); }

    // The one-pass walk gives every row as valueAt does: pending writes, a new row, rows written
    // or deleted behind the set's back, a sorted set and a read-only result.
    void walkGivesWhatValueAtGives_data()
    {
        QTest::addColumn<QString>("source");
        // change picks what is done after opening. With 1, Name is written on the second row
        // without storing it; 2 adds an unstored row. 3 deletes No 2 through another statement,
        // and 4 inserts No 9 the same way.
        QTest::addColumn<int>("change");
        QTest::newRow("table") << "Bill" << 0;
        QTest::newRow("pending write on row 2") << "Bill" << 1;
        QTest::newRow("new row") << "Bill" << 2;
        QTest::newRow("row deleted behind") << "Bill" << 3;
        QTest::newRow("row added behind") << "Bill" << 4;
        QTest::newRow("sorted columns") << "SELECT Name, Money FROM Bill ORDER BY Money DESC" << 1;
        QTest::newRow("read-only result") << "SELECT Name || '!' AS N FROM Bill" << 0;
    }
    void walkGivesWhatValueAtGives()
    {
        QFETCH(QString, source);
        QFETCH(int, change);
        RecordSet rs(m_db->db());
        QVERIFY(rs.open(source));
        if (change == 1) {
            rs.moveNext();
            QVERIFY(rs.setValue("Name", QStringLiteral("改过")));
        } else if (change == 2) {
            rs.addNew();
            rs.setValue("Name", QStringLiteral("新的"));
        } else if (change == 3) {
            m_db->exec("DELETE FROM Bill WHERE No = 2");
        } else if (change == 4) {
            addBill(9, "赵六", 50, "2003-01-09");
        }
        // The expected rows come from valueAt after the change, so the test asks only that the
        // walk agree with it, whatever the set makes of rows changed behind it.
        QList<QVector<QVariant>> expected;
        for (int i = 0; i < rs.recordCount(); ++i) {
            QVector<QVariant> row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row << rs.valueAt(i, c);
            expected << row;
        }
        QList<QVector<QVariant>> walked;
        QVERIFY(rs.forEachRow([&](const QVector<QVariant>& row) {
            walked << row;
            return true;
        }));
        QCOMPARE(walked, expected);
        int seen = 0;
        // A callback returning false stops the walk after that row, and forEachRow then returns
        // false: stopping on the second row leaves seen at 2.
        QVERIFY(!rs.forEachRow([&](const QVector<QVariant>&) { return ++seen < 2; }));
        QCOMPARE(seen, 2);
    }

    // Sets in the order of entry read their ids a page at a time. Over several pages, with holes
    // in the ids and a filter, every position holds the row a full list would hold, after jumps
    // from either end, deletes in the middle, rows appended (even ones the filter leaves out) and
    // finds.
    void pagedSetsHoldTheRowsAFullListHolds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("filter");
        QTest::newRow("table") << "Bill"
                               << "1";
        QTest::newRow("filtered") << "select * from Bill where Money >= 3000"
                                  << "Money >= 3000";
    }
    void pagedSetsHoldTheRowsAFullListHolds()
    {
        QFETCH(QString, source);
        QFETCH(QString, filter);
        m_db->exec("DELETE FROM Bill");
        // No runs 1 to 5000 and Money is i·7919 mod 10000. Deleting every No divisible by 97
        // removes 51 rows and leaves 4949, with holes in the ids.
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                   "INSERT INTO Bill (No, Name, Money) SELECT i, 'r' || i, (i * 7919) % 10000 FROM n");
        m_db->exec("DELETE FROM Bill WHERE No % 97 = 0");
        // The table source uses the filter "1", which keeps every row. expected rereads the file,
        // so later checks see only the deletes and inserts that reached it.
        const auto expected = [&] { return m_db->rows("SELECT No FROM Bill WHERE " + filter + " ORDER BY rowid"); };
        QStringList list = expected();
        const int size = int(list.size());
        RecordSet rs(m_db->db());
        QVERIFY(rs.open(source));
        const int no = rs.fieldIndex("No");
        // check compares the set's No at an index with the No the full list holds there.
        const auto check = [&](int index) { return rs.valueAt(index, no).toString() == list.value(index); };
        QCOMPARE(rs.recordCount(), list.size());
        // Jumps to both ends, to the middle and back, and to neighbouring indexes on either side
        // of 512 and 2048.
        for (int index : {size - 1, 0, size / 2, 1300, 700, size - 600, 2047, 2048, 511, 512})
            QVERIFY2(check(index), qPrintable(QString::number(index)));
        // Deletes in the middle, at a page's edge and at the end.
        for (int index : {1200, 511, size - 3, 0}) {
            QVERIFY(rs.moveToIndex(index));
            QVERIFY(rs.deleteCurrent());
            list.removeAt(index);
            QCOMPARE(rs.recordCount(), list.size());
            // After a delete, moveNext lands on the row that followed, which now sits at the same
            // index.
            QVERIFY(rs.moveNext() || index == list.size());
            if (index < list.size())
                QCOMPARE(rs.value(no).toString(), list.at(index));
        }
        // The set's deletes reached the file: rereading gives the same list.
        QCOMPARE(list, expected());
        for (int index = 0; index < list.size(); index += 37)
            QVERIFY2(check(index), qPrintable(QString::number(index)));
        // An appended row stays at the end even where the filter leaves it out.
        QVERIFY(rs.addNew());
        // Money 1 is below 3000, so the filtered source would leave this row out; it must still
        // count as the set's last row.
        QVERIFY(rs.setValue("No", 9001));
        QVERIFY(rs.setValue("Money", 1));
        QVERIFY(rs.update());
        list << "9001";
        QCOMPARE(rs.recordCount(), list.size());
        QVERIFY(check(list.size() - 1));
        // Row ids and finds.
        const qint64 middle = m_db->scalar("SELECT rowid FROM Bill WHERE No = " + list.at(900)).toLongLong();
        QCOMPARE(rs.indexOfRowid(middle), 900);
        QCOMPARE(rs.indexOfRowid(m_db->scalar("SELECT rowid FROM Bill WHERE No = 9001").toLongLong()), list.size() - 1);
        // A rowid the set does not hold gives −1.
        QCOMPARE(rs.indexOfRowid(97), -1);
        QVERIFY(rs.find("No = " + list.at(2500), true));
        QCOMPARE(rs.currentIndex(), 2500);
        // A search from the current row starts with that row, and row 2500 matches No > 0, so the
        // position stays.
        QVERIFY(rs.find("No > 0", false));
        QCOMPARE(rs.currentIndex(), 2500);
        QVERIFY(rs.find("No = 9001", false));
        QCOMPARE(rs.currentIndex(), list.size() - 1);
        // A search from the current row does not wrap round. The No at index 10 lies before the
        // last row, so find fails and leaves the set at its end.
        QVERIFY(!rs.find("No = " + list.at(10), false));
        QVERIFY(rs.eof());
    }

    // A set ordered by a column an index keeps in order reads its rows a piece at a time and ends
    // with the rows, in the order, that the whole list read at once holds: nulls, ties, text in a
    // number column, a falling order, a condition.
    void piecesReadTheRowsTheWholeListReads_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("rising") << "select * from Bill order by No" << true;
        QTest::newRow("falling") << "select * from Bill order by No desc" << true;
        QTest::newRow("condition, bracketed") << "select * from Bill where Money = 1 order by [No] DESC" << true;
        QTest::newRow("columns, nulls kept")
            << "select Name, No from Bill where Money = 0 or No is null order by no ASC" << true;
        QTest::newRow("order by words in a value")
            << "select * from Bill where Name like 'r1%' or Memo = 'order by Money' order by No" << true;
        QTest::newRow("no index: read whole") << "select * from Bill order by Money desc" << false;
        QTest::newRow("two columns: read whole") << "select * from Bill order by No, Money" << false;
    }
    void piecesReadTheRowsTheWholeListReads()
    {
        QFETCH(QString, source);
        QFETCH(bool, inPieces);
        m_db->exec("DELETE FROM Bill");
        // Gives 3000 rows whose No mixes kinds. Every 11th is NULL; every 50th not caught by 11 is
        // text; every 7th left is 5.5; the rest are i mod 37 with many ties. Money alternates 0
        // and 1, and only row 2999 has a Memo.
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO Bill (No, Name, Money, Memo) SELECT CASE WHEN i % 11 = 0 THEN NULL "
                   "WHEN i % 50 = 0 THEN 'x' || (i % 3) WHEN i % 7 = 0 THEN 5 + 0.5 ELSE i % 37 END, "
                   "'r' || i, i % 2, CASE WHEN i = 2999 THEN 'order by Money' END FROM n");
        // 9 is the length of "from Bill", so by points just after it and source.mid(by) is the
        // condition and the order.
        const int by = int(source.indexOf(QLatin1String("from Bill")) + 9);
        // Appending ", rowid" breaks ties in entry order: "order by No desc" becomes "order by No
        // desc, rowid", so the set must keep equal values in rising rowid order too.
        const QStringList expected = m_db->rows("SELECT Name FROM Bill" + source.mid(by) + ", rowid");
        RecordSet rs(m_db->db());
        QVERIFY(rs.open(source));
        // Only the sources ordered by one indexed column are read in pieces; the others are read
        // whole at open.
        QCOMPARE(rs.allRowsKnown(), !inPieces);
        QVERIFY(inPieces ? rs.rowsKnown() < expected.size() : rs.rowsKnown() == expected.size());
        const int name = rs.fieldIndex("Name");
        // far lies two thirds of the way in and must exceed 600, so valueAt is asked for a row
        // deep in the list before any walk.
        const int far = int(expected.size()) * 2 / 3;
        QVERIFY(far > 600);
        QCOMPARE(rs.valueAt(far, name).toString(), expected.at(far));
        QStringList walked;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            walked << rs.value(name).toString();
        QCOMPARE(walked, expected);
        // Walking to the end leaves every row known, and the count then equals the full list.
        QVERIFY(rs.allRowsKnown());
        QCOMPARE(rs.recordCount(), expected.size());
    }

    // Rows written between two pieces (by the set or anybody) are read once each: one moved
    // back past the place the next piece starts from, one moved forward past it.
    void piecesReadEachRowOnceAfterWrites()
    {
        m_db->exec("DELETE FROM Bill");
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO Bill (No, Name) SELECT i, 'r' || i FROM n");
        RecordSet rs(m_db->db());
        // Ordered by No, which has an index, so the set reads in pieces.
        QVERIFY(rs.open("select * from Bill order by No"));
        QVERIFY(!rs.allRowsKnown());
        // Index 9 is r10 (No 10). Setting it to 1990 moves it forward past where a later piece
        // starts. No 0 for r1500, set by another statement, moves that row back before it.
        QVERIFY(rs.moveToIndex(9));
        QVERIFY(rs.setValue("No", 1990));
        QVERIFY(rs.update());
        m_db->exec("UPDATE Bill SET No = 0 WHERE Name = 'r1500'");
        QStringList walked;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            walked << rs.value("Name").toString();
        // All 2000 rows appear exactly once, and r10 keeps the place it had when it was first
        // read.
        QCOMPARE(walked.size(), 2000);
        QCOMPARE(QSet<QString>(walked.cbegin(), walked.cend()).size(), 2000);
        QCOMPARE(walked.at(9), QStringLiteral("r10"));
        // A row added to a set not yet read to its end comes once, at the end.
        RecordSet adding(m_db->db());
        QVERIFY(adding.open("select * from Bill order by No"));
        QVERIFY(!adding.allRowsKnown());
        // No 3 would sort near the start, but a row added before the end is read comes at the end.
        QVERIFY(adding.addNew());
        QVERIFY(adding.setValue("No", 3));
        QVERIFY(adding.setValue("Name", QStringLiteral("新")));
        QVERIFY(adding.update());
        // 2001 counts the added row once.
        QCOMPARE(adding.recordCount(), 2001);
        QCOMPARE(adding.indexOfRowid(m_db->scalar("SELECT rowid FROM Bill WHERE Name = '新'").toLongLong()), 2000);
        // Index 2 is r2 (No 2). Setting 1999 moves it toward rows not yet read, and the walk must
        // still see it once.
        QVERIFY(adding.moveToIndex(2));
        QVERIFY(adding.setValue("No", 1999));
        QVERIFY(adding.update());
        QStringList again;
        for (adding.moveFirst(); !adding.eof(); adding.moveNext())
            again << adding.value("Name").toString();
        QCOMPARE(QSet<QString>(again.cbegin(), again.cend()).size(), 2001);
        // A model over the set holds what the set knows and more as it is fetched.
        RecordSet fresh(m_db->db());
        QVERIFY(fresh.open("select * from Bill order by No desc"));
        RecordSetModel model;
        model.setRecordSet(&fresh);
        // The model first shows only the rows the set knows, then grows through fetchMore until
        // canFetchMore is false.
        QCOMPARE(model.rowCount(), fresh.rowsKnown());
        QVERIFY(model.rowCount() < 2001);
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 2001);
        // r2000 keeps No 2000, the largest (r2 and r1999 share 1999), so it leads the falling
        // order.
        QCOMPARE(model.data(model.index(0, fresh.fieldIndex("Name"))).toString(), QStringLiteral("r2000"));
    }

    // A file of the version before gets the indexes of No its numbered lists are read by.
    void aFileOfTheVersionBeforeGetsTheNumberIndexes()
    {
        // Dropping the two indexes and setting version 4 makes the reopen migrate them back;
        // CurencyNo is counted too, so all three must exist.
        m_db->exec("DROP INDEX BillNo");
        m_db->exec("DROP INDEX FriendNo");
        m_db->exec("PRAGMA user_version = 4");
        m_db->reopen();
        QCOMPARE(m_db->scalar("PRAGMA user_version").toInt(), kSchemaVersion);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('BillNo', "
                              "'FriendNo', 'CurencyNo')")
                     .toInt(),
                 3);
        RecordSet rs(m_db->db());
        QVERIFY(rs.open("select * from Bill order by No desc"));
        QCOMPARE(names(rs), (QStringList{"王小二", "王五", "李四", "张三"}));
    }

    // Each table a person writes has its rows counted as they are written; a count whose
    // triggers went is put back and counted again when the file opens.
    void rowCountsFollowWritesAndAreRepaired()
    {
        // counted reads the count kept for Bill in RowCount.
        const auto counted = [&] { return m_db->scalar("SELECT Rows FROM RowCount WHERE Tbl = 'Bill'").toInt(); };
        QCOMPARE(counted(), 4);
        m_db->exec("INSERT INTO Bill (No, Name) VALUES (5, 'a'), (6, 'b')");
        m_db->exec("DELETE FROM Bill WHERE No = 1");
        // Two inserts and one delete take the count from 4 to 5.
        QCOMPARE(counted(), 5);
        // Replacing the row at rowid 2 removes one row and adds one, so the count stays 5.
        m_db->exec("INSERT OR REPLACE INTO Bill (rowid, No, Name) VALUES (2, 2, '换')");
        QCOMPARE(counted(), 5);
        // With the delete trigger gone, the next delete leaves the count at 5; reopening counts
        // again and repairs it to 4.
        m_db->exec("DROP TRIGGER RowCountBillRemoved");
        m_db->exec("DELETE FROM Bill WHERE No = 2");
        m_db->reopen();
        QCOMPARE(counted(), 4);
        // A file of the version before counts gets them.
        m_db->exec("DROP TABLE RowCount");
        m_db->exec("DROP INDEX TrainPastService");
        m_db->exec("PRAGMA user_version = 3");
        m_db->reopen();
        QCOMPARE(m_db->scalar("PRAGMA user_version").toInt(), kSchemaVersion);
        QCOMPARE(counted(), 4);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM RowCount").toInt(), int(searchTables().size()));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'TrainPastService'").toInt(), 1);
        RecordSet rs(m_db->db());
        QVERIFY(rs.open("Bill"));
        QCOMPARE(rs.recordCount(), 4);
    }

    void opensOnFirstRowInEntryOrder()
    {
        RecordSet rs(m_db->db());
        // Opening moves onto the first row and emits moveComplete once.
        QSignalSpy moved(&rs, &RecordSet::moveComplete);
        QVERIFY(rs.open("Bill"));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(rs.recordCount(), 4);
        // Positions count from 1.
        QCOMPARE(rs.absolutePosition(), 1);
        QCOMPARE(names(rs), (QStringList{"张三", "李四", "王五", "王小二"}));
        QCOMPARE(rs.value("name").toString(), QStringLiteral("张三")); // names ignore case
        QCOMPARE(rs.value(3).toDate(), QDate(2003, 1, 5));             // by position, typed
        QVERIFY(rs.isUpdatable());
    }

    void movesAndNoCurrentRowStates()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        rs.moveLast();
        QCOMPARE(rs.absolutePosition(), 4);
        rs.moveNext();
        // Past the last row there is no current row: the position is negative and values are
        // invalid.
        QVERIFY(rs.absolutePosition() < 0);
        QVERIFY(!rs.value("Name").isValid());
        // The expected positions show move counting from the first row, not from the current one.
        // move(1) from past the end gives 2, and move(-1) from 2 gives before the first row.
        rs.move(1);
        QCOMPARE(rs.absolutePosition(), 2);
        rs.move(-1);
        QVERIFY(rs.bof());
        QVERIFY(rs.absolutePosition() < 0);
        rs.moveFirst();
        // movePrevious from the first row leaves the set before it.
        rs.movePrevious();
        QVERIFY(rs.bof());
    }

    void emptyTable()
    {
        RecordSet rs(m_db->db());
        rs.open("Diary");
        // An empty table is at both ends at once and has no current row to delete.
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.bof() && rs.eof());
        QVERIFY(rs.absolutePosition() < 0);
        QVERIFY(!rs.deleteCurrent());
    }

    void addNewCountsTheNewRowAndStoresOnUpdate()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // The new row counts and becomes current at once, before anything is stored.
        QVERIFY(rs.addNew());
        QCOMPARE(rs.recordCount(), 5);
        QCOMPARE(rs.absolutePosition(), 5);
        // The text "5" is converted for the No field.
        QVERIFY(rs.setValue("No", "5"));
        QVERIFY(rs.setValue("Name", "赵六"));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Bill").toInt(), 4); // pending until stored
        QVERIFY(rs.update());
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Bill").toInt(), 5);
        QCOMPARE(rs.absolutePosition(), 5); // stays current
        QCOMPARE(rs.value("No").toInt(), 5);
    }

    void pendingChangeIsStoredAtTheNextMove()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        QVERIFY(rs.setValue("Name", "张三丰"));
        QCOMPARE(m_db->scalar("SELECT Name FROM Bill WHERE No=1").toString(), QStringLiteral("张三"));
        QCOMPARE(rs.value("Name").toString(), QStringLiteral("张三丰")); // the row shows its pending write
        // Moving away stores the pending write.
        rs.moveNext();
        QCOMPARE(m_db->scalar("SELECT Name FROM Bill WHERE No=1").toString(), QStringLiteral("张三丰"));
    }

    void pendingChangeIsStoredOnClose()
    {
        {
            // Leaving this block destroys the set, and the destructor stores the pending new row.
            RecordSet rs(m_db->db());
            rs.open("Bill");
            rs.addNew();
            rs.setValue("Name", "赵六");
        }
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Bill WHERE Name='赵六'").toInt(), 1);
    }

    void untouchedNewRowIsDroppedOnMove()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // A new row with no value set is dropped by the next move, from both the count and the
        // file.
        rs.addNew();
        rs.moveFirst();
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Bill").toInt(), 4);
    }

    void refusedValuesKeepTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("letters into a number") << "Money" << QVariant("abc");
        QTest::newRow("empty into a number") << "Money" << QVariant("");
        QTest::newRow("no such day") << "Date" << QVariant("2003-02-30");
        QTest::newRow("empty date") << "Date" << QVariant("  ");
        QTest::newRow("two-digit year") << "Date" << QVariant("03-1-5");
        QTest::newRow("huge whole number") << "No" << QVariant("99999999999999999999");
        QTest::newRow("huge written as a power") << "No" << QVariant("1e308");
        // One past the largest 64-bit integer, 9223372036854775807, which extremeValuesThatFit
        // accepts.
        QTest::newRow("just past 64 bits") << "No" << QVariant("9223372036854775808");
        QTest::newRow("infinity into a number") << "Money" << QVariant(HUGE_VAL);
        QTest::newRow("NaN into a number") << "Money" << QVariant(std::nan(""));
        // NUL and bell are refused in text, while extremeValuesThatFit shows tab, CR and LF
        // accepted.
        QTest::newRow("NUL in text") << "Name" << QVariant(QStringLiteral("张") + QChar(0) + QStringLiteral("三"));
        QTest::newRow("bell in text") << "Memo" << QVariant(QStringLiteral("a\ab"));
    }
    void refusedValuesKeepTheField()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // Each refusal must set lastError and leave the field as it was.
        const QVariant before = rs.value(field);
        QVERIFY(!rs.setValue(field, value));
        QVERIFY(!rs.lastError().isEmpty());
        QCOMPARE(rs.value(field), before);
    }

    void acceptedConversions()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // Blanks are trimmed, the date is padded to 2003-02-03 and "7" becomes an integer.
        QVERIFY(rs.setValue("Money", " 12.5 "));
        QVERIFY(rs.setValue("Date", "2003-2-3"));
        QVERIFY(rs.setValue("No", "7"));
        QVERIFY(rs.update());
        QCOMPARE(m_db->rows("SELECT No, Money, Date FROM Bill WHERE rowid=1"), QStringList{"7|12.5|2003-02-03"});
    }

    void extremeValuesThatFit()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        QVERIFY(rs.setValue("No", "9223372036854775807"));
        QVERIFY(rs.setValue("Memo", QStringLiteral("一\t二\r\n三")));
        QVERIFY(rs.update());
        QCOMPARE(m_db->rows("SELECT No, Memo FROM Bill WHERE rowid=1"),
                 QStringList{QStringLiteral("9223372036854775807|一\t二\r\n三")});
    }

    void likeMatchesCharactersOutsideTheBasicPlane()
    {
        // 𠮷 and 😀 lie outside the Basic Multilingual Plane and take two UTF-16 units in a QString;
        // '_' must match each of them as one character.
        addBill(5, QStringLiteral("𠮷田"), 1, "2003-02-01");
        addBill(6, QStringLiteral("笑😀"), 1, "2003-02-02");
        RecordSet rs(m_db->db());
        rs.open("select distinct Name from Bill");
        // DISTINCT makes the result read-only, but find still works on it.
        QVERIFY(!rs.isUpdatable());
        QVERIFY(rs.find(QStringLiteral("Name like '%𠮷%'"), true));
        QCOMPARE(rs.value("Name").toString(), QStringLiteral("𠮷田"));
        QVERIFY(rs.find(QStringLiteral("Name like '_田'"), true));
        QCOMPARE(rs.value("Name").toString(), QStringLiteral("𠮷田"));
        QVERIFY(rs.find(QStringLiteral("Name like '笑_'"), true));
        QCOMPARE(rs.value("Name").toString(), QStringLiteral("笑😀"));
    }

    void nulInCriteriaFindsNothing()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // The whole criteria finds nothing, though its second half alone would match every row.
        QVERIFY(!rs.find(QStringLiteral("Name like '%张") + QChar(0) + QStringLiteral("' or Name like '%'"), true));
    }

    void dateAndTimeKeepsBoth()
    {
        RecordSet rs(m_db->db());
        rs.open("TrainSche");
        rs.addNew();
        QVERIFY(rs.setValue("BeginTime", "1959-02-08 15:02:08"));
        // A date alone is stored with midnight; text whose time part does not parse is refused.
        QVERIFY(rs.setValue("EndTime", "1959-2-9"));
        QVERIFY(!rs.setValue("EndTime", "15:02:08 tomorrow"));
        QVERIFY(rs.update());
        QCOMPARE(m_db->rows("SELECT BeginTime, EndTime FROM TrainSche"),
                 QStringList{"1959-02-08 15:02:08|1959-02-09 00:00:00"});
        rs.requery();
        // After requery the value comes back as a QDateTime, and a #…# literal with a time finds
        // the row.
        QCOMPARE(rs.value("BeginTime").toDateTime(), QDateTime(QDate(1959, 2, 8), QTime(15, 2, 8)));
        QVERIFY(rs.find("BeginTime=#1959-02-08 15:02:08#", true));
    }

    void uniqueAndRequiredAreRefusedOnUpdate()
    {
        RecordSet rs(m_db->db());
        // URL in Fwebsite must be present and unique; both rules are checked when update runs, not
        // at setValue.
        rs.open("Fwebsite");
        rs.addNew();
        rs.setValue("URL", "http://a.cn");
        QVERIFY(rs.update());
        rs.addNew();
        rs.setValue("URL", "http://a.cn");
        // The duplicate is refused, and lastFailure names its kind and the column.
        QVERIFY(!rs.update());
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::Duplicate);
        QCOMPARE(rs.lastFailure().column, QStringLiteral("URL"));
        // cancelUpdate drops the refused new row, so the next addNew starts clean.
        rs.cancelUpdate();
        rs.addNew();
        rs.setValue("Class", "新闻");
        QVERIFY(!rs.update()); // no URL
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::Required);
        QCOMPARE(rs.lastFailure().column, QStringLiteral("URL"));
        // A URL of blanks only counts as missing.
        rs.setValue("URL", "  ");
        QVERIFY(!rs.update()); // blanks only
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::Required);
        QCOMPARE(rs.lastFailure().column, QStringLiteral("URL"));
        rs.cancelUpdate();
        // Only the first row reached the file.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Fwebsite").toInt(), 1);
    }

    // A value that does not convert and a file that may not be written are told apart from the
    // rest; the engine's words go to the quillbox.db log, which is silent until switched on.
    void failuresHaveAKindAndGoToTheLog()
    {
        // The list is static because the handler lambda must convert to a plain function pointer
        // and so cannot capture; clear empties it if the test runs again.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // Only messages of the quillbox.db category are kept.
                if (QByteArray(context.category) == "quillbox.db")
                    logged << text;
            });
        RecordSet rs(m_db->db());
        rs.open("Bill");
        QVERIFY(!rs.setValue("Money", "abc"));
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::WrongType);
        QCOMPARE(rs.lastFailure().column, QStringLiteral("Money"));

        // query_only makes every write fail. setValue still succeeds because it only records the
        // change, and update then reports ReadOnly.
        m_db->exec("PRAGMA query_only = 1");
        QVERIFY(rs.setValue("Name", "赵六"));
        QVERIFY(!rs.update());
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::ReadOnly);
        // Nothing is logged while the category's warnings are off.
        QVERIFY(logged.isEmpty());
        QLoggingCategory::setFilterRules(QStringLiteral("quillbox.db.warning=true"));
        QVERIFY(!rs.update());
        QLoggingCategory::setFilterRules(QString());
        m_db->exec("PRAGMA query_only = 0");
        qInstallMessageHandler(previous);
        // The second update logs one message carrying the engine's own text.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains("readonly"), qPrintable(logged.first()));
        // Dropping the pending change keeps the destructor from trying to store it.
        rs.cancelUpdate();
    }

    // A write into a row that went from the file behind the set's back stores nothing, and says so.
    void writeIntoARowGoneFromTheFileFails()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        m_db->exec("DELETE FROM Bill WHERE No = 1");
        // setValue only records the change, so it is accepted; update then fails with kind Other
        // and keeps the change pending.
        QVERIFY(rs.setValue("Name", QStringLiteral("改过")));
        QVERIFY(!rs.update());
        QCOMPARE(rs.lastFailure().kind, DbFailure::Kind::Other);
        QVERIFY(rs.hasPendingChange());
        // Cancelling keeps the destructor from trying to store it again.
        rs.cancelUpdate();
    }

    void deleteThenMoveGoesToTheFollowingRow()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // move(1) from the first row lands on 李四, which is then deleted.
        rs.move(1);
        QVERIFY(rs.deleteCurrent());
        QVERIFY(!rs.hasCurrent());
        QCOMPARE(rs.recordCount(), 3);
        // With no current row, moveNext goes to the row that followed the deleted one, 王五, now
        // second.
        rs.moveNext();
        QCOMPARE(rs.value("Name").toString(), QStringLiteral("王五"));
        QCOMPARE(rs.absolutePosition(), 2);
    }

    void deletingTheLastRowLeavesEof()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        rs.moveLast();
        rs.deleteCurrent();
        // Moving on after deleting the last row must not bring it back; three rows remain.
        rs.moveNext();
        QCOMPARE(rs.recordCount(), 3);
    }

    // Only the set's own rows are renumbered, whatever else the table holds behind them.
    void renumberingLeavesRowsOutsideTheSet_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("addBehind");
        QTest::addColumn<QStringList>("expected");
        // adjustFieldFrom(1, "No", -1) adds −1 to No from the set's index 1 on: 2, 3 and 4 become
        // 1, 2 and 3, and 张三 keeps 1.
        QTest::newRow("whole table") << "Bill" << false << QStringList{"1|张三", "1|李四", "2|王五", "3|王小二"};
        QTest::newRow("row added behind the set")
            << "Bill" << true << QStringList{"1|张三", "1|李四", "2|王五", "3|王小二", "9|赵六"};
        // The filter leaves out 王五 (Money 300). From index 1 the set holds 李四 and 王小二, which go
        // from 2 and 4 to 1 and 3, while 王五 keeps 3.
        QTest::newRow("filtered set") << "SELECT * FROM Bill WHERE Money <> 300" << false
                                      << QStringList{"1|张三", "1|李四", "3|王五", "3|王小二"};
    }
    void renumberingLeavesRowsOutsideTheSet()
    {
        QFETCH(QString, source);
        QFETCH(bool, addBehind);
        QFETCH(QStringList, expected);
        RecordSet rs(m_db->db());
        QVERIFY(rs.open(source));
        if (addBehind)
            addBill(9, "赵六", 50, "2003-01-09");
        QVERIFY(rs.adjustFieldFrom(1, "No", -1));
        QCOMPARE(m_db->rows("SELECT No, Name FROM Bill ORDER BY rowid"), expected);
    }

    void renumberingBehindARow()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        rs.move(1);
        rs.deleteCurrent();
        // After 李四 is deleted the set holds 张三, 王五 and 王小二, so from index 1 王五 goes from 3 to 2
        // and 王小二 from 4 to 3; the set itself then reports 3 at index 2.
        QVERIFY(rs.adjustFieldFrom(1, "No", -1));
        QCOMPARE(m_db->rows("SELECT No, Name FROM Bill ORDER BY rowid"), (QStringList{"1|张三", "2|王五", "3|王小二"}));
        QCOMPARE(rs.valueAt(2, 0).toInt(), 3);
    }

    void findFromFirstAndFromCurrent()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        rs.moveLast();
        // Searching from the first row finds 王五 at 3, though the set was on the last row.
        QVERIFY(rs.find("Name like '%王%'", true));
        QCOMPARE(rs.absolutePosition(), 3);
        QVERIFY(rs.find("Name like '%王%'", false)); // the current row is searched first
        QCOMPARE(rs.absolutePosition(), 3);
        rs.moveNext();
        // From position 4 the search starts with the current row, 王小二.
        QVERIFY(rs.find("Name like '%王%'", false));
        QCOMPARE(rs.absolutePosition(), 4);
        rs.moveFirst();
        QVERIFY(!rs.find("Name like '%钱%'", false));
    }

    void findCriteriaForms_data()
    {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<int>("position");
        // Dates written between # signs, bare or unpadded all compare equal to the stored dates.
        QTest::newRow("date between #") << "Date=#2003-01-07#" << 3;
        QTest::newRow("date bare") << "Date=2003-01-06" << 2;
        QTest::newRow("date unpadded") << "Date=#2003-1-8#" << 4;
        QTest::newRow("quoted text") << "Name='李四'" << 2;
        QTest::newRow("number") << "Money=300" << 3;
        QTest::newRow("greater") << "Money>250" << 3;
        QTest::newRow("no match") << "Name='无名'" << int(RecordSet::PosEOF);
        // The doubled quote is read as one quote; no base row holds O'Brien, so the set ends past
        // its last row.
        QTest::newRow("quote inside") << "Name='O''Brien'" << int(RecordSet::PosEOF);
    }
    void findCriteriaForms()
    {
        QFETCH(QString, criteria);
        QFETCH(int, position);
        RecordSet rs(m_db->db());
        rs.open("Bill");
        rs.find(criteria, true);
        QCOMPARE(rs.absolutePosition(), position);
    }

    void findOnAReadOnlyResult()
    {
        RecordSet rs(m_db->db());
        rs.open("select distinct Name, Money from Bill");
        QVERIFY(!rs.isUpdatable());
        QVERIFY(rs.find("Name like '%小%'", true));
        // 王小二 is fourth in the result and the only name holding 小.
        QCOMPARE(rs.absolutePosition(), 4);
        // A read-only result refuses writes.
        QVERIFY(!rs.setValue("Name", "x"));
    }

    void sortedSelectIsUpdatable()
    {
        RecordSet rs(m_db->db());
        // A sorted SELECT over one table stays updatable.
        QVERIFY(rs.open("select * from Bill order by Money Desc, No"));
        QVERIFY(rs.isUpdatable());
        QCOMPARE(names(rs), (QStringList{"王小二", "王五", "李四", "张三"}));
        rs.setValue("Memo", "最多");
        rs.moveNext();
        // The write to 王小二, first in this order, is stored on moving.
        QCOMPARE(m_db->scalar("SELECT Memo FROM Bill WHERE No=4").toString(), QStringLiteral("最多"));
        rs.addNew();
        rs.setValue("Name", "新");
        rs.update();
        QCOMPARE(rs.recordCount(), 5);
        // The new row goes at the end, not where its Money would sort it.
        QCOMPARE(rs.absolutePosition(), 5);
    }

    void wordsInAValueAreNotTheStatements()
    {
        addBill(5, "x order by y", 1, "2003-02-01");
        RecordSet rs(m_db->db());
        // The quoted value contains "order by" but is not the statement's ORDER BY, so the set
        // stays updatable and finds the one row.
        QVERIFY(rs.open("select * from Bill where Name = 'x order by y'"));
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.isUpdatable());
        QVERIFY(rs.open("select * from Bill where Name like '%order by%' or Money > 250 order by Money Desc"));
        // Money 400, 300 and 1 give this order; the third row matches only through the LIKE on its
        // name.
        QCOMPARE(names(rs), (QStringList{"王小二", "王五", "x order by y"}));
    }

    void quoteInDataIsFound()
    {
        addBill(5, "O'Brien", 1, "2003-02-01");
        RecordSet rs(m_db->db());
        rs.open("Bill");
        // The doubled quote in the criteria matches the single quote that addBill stored.
        QVERIFY(rs.find("Name like '%O''Brien%'", true));
        QCOMPARE(rs.absolutePosition(), 5);
    }

    void modelFollowsChanges()
    {
        RecordSet rs(m_db->db());
        rs.open("Bill");
        RecordSetModel model;
        model.setRecordSet(&rs);
        // The tester checks the model's signals and counts after each change below.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 4);
        rs.addNew();
        // The unstored new row already shows in the model.
        QCOMPARE(model.rowCount(), 5);
        rs.setValue("Name", "赵六");
        // Moving first stores 赵六; deleting 张三 then leaves 4 rows.
        rs.moveFirst();
        rs.deleteCurrent();
        QCOMPARE(model.rowCount(), 4);
        rs.requery();
        QCOMPARE(model.rowCount(), 4);
        // After requery the rows are 李四, 王五, 王小二 and 赵六, so row 3 holds the added name.
        QCOMPARE(model.cellText(3, 1), QStringLiteral("赵六"));
    }
};

QTEST_MAIN(TestRecordSet)
#include "tst_recordset.moc"
