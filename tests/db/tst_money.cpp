/*
 * Checks how amounts become currency. currencyUnits turns a text, a double or a whole number into
 * integer units of one ten-thousandth, or refuses it. A RecordSet applies the same rounding to
 * currency fields only. The last test builds a file and strips what the current schema adds. It
 * writes unrounded amounts and marks the file as version 1, then reopens it so that Database::open
 * migrates it. The migrated file must round its amount columns, put the dictionary back in order,
 * match a fresh file's triggers and leave other columns alone.
 */
#include "CurrencyValue.h"
#include "Database.h"
#include "RecordSet.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <limits>

// Amounts as currency: four decimals, exact; and files of the first version brought up to it.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void units_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("units"); // -1 for refused
        // No valid row expects −1 units, so −1 can stand for a refusal; the negative rows here
        // expect −12346, never −1.
        const qlonglong no = -1;
        QTest::newRow("yuan and jiao") << QVariant("12.5") << 125000LL;
        QTest::newRow("blanks around") << QVariant(" 7 ") << 70000LL;
        QTest::newRow("four decimals kept") << QVariant("1234.5678") << 12345678LL;
        // 1.23456 × 10000 = 12345.6, which rounds to 12346; the next row's 12345.5 also goes up,
        // because halves round away from zero.
        QTest::newRow("fifth decimal rounds up") << QVariant("1.23456") << 12346LL;
        QTest::newRow("half rounds away from zero") << QVariant("1.23455") << 12346LL;
        QTest::newRow("below half rounds down") << QVariant("1.234549999") << 12345LL;
        QTest::newRow("negative half") << QVariant("-1.23455") << -12346LL;
        // 0.00005 is exactly half a unit and rounds up to 1, while 0.000049 is 0.49 units and
        // falls to 0.
        QTest::newRow("smallest that counts") << QVariant("0.00005") << 1LL;
        QTest::newRow("too small to count") << QVariant("0.000049") << 0LL;
        QTest::newRow("point first") << QVariant(".5") << 5000LL;
        QTest::newRow("point last") << QVariant("3.") << 30000LL;
        QTest::newRow("exponent") << QVariant("1.5e3") << 15000000LL;
        // 5e-5 is the same half unit written with an exponent, so it also gives 1.
        QTest::newRow("small exponent") << QVariant("5e-5") << 1LL;
        // The expected units are 2^53 − 1, the largest integer a double holds exactly; one unit
        // more is refused.
        QTest::newRow("largest exact amount") << QVariant("900719925474.0991") << 9007199254740991LL;
        QTest::newRow("one more is too large") << QVariant("900719925474.0992") << no;
        QTest::newRow("huge") << QVariant("1e308") << no;
        QTest::newRow("two points") << QVariant("1.2.3") << no;
        QTest::newRow("with a unit") << QVariant("12元") << no;
        QTest::newRow("empty") << QVariant("") << no;
        QTest::newRow("letters") << QVariant("abc") << no;
        QTest::newRow("infinity text") << QVariant("inf") << no;
        // A double is taken as its shortest decimal form, so it rounds as it was typed.
        QTest::newRow("double 1.00005") << QVariant(1.00005) << 10001LL;
        QTest::newRow("double 0.1") << QVariant(0.1) << 1000LL;
        QTest::newRow("double 1234.56") << QVariant(1234.56) << 12345600LL;
        QTest::newRow("double infinity") << QVariant(std::numeric_limits<double>::infinity()) << no;
        QTest::newRow("double nan") << QVariant(std::nan("")) << no;
        QTest::newRow("whole number") << QVariant(5LL) << 50000LL;
        // 10^12 yuan is 10^16 units, above 2^53 − 1, so it is refused even though it fits in a
        // qlonglong.
        QTest::newRow("whole number too large") << QVariant(1000000000000LL) << no;
        QTest::newRow("a date") << QVariant(QDate(2003, 1, 5)) << no;
    }
    void units()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, units);
        // On a refusal row the message shows the units that were wrongly returned. Otherwise an
        // empty result compares as −1 and so fails against any expected count.
        const std::optional<qint64> got = currencyUnits(value);
        if (units == -1)
            QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
        else
            QCOMPARE(got.value_or(-1), units);
    }

    // A currency field stores what the settlements sum, and shows it back as yuan; a number field
    // keeps every digit.
    void recordSetRoundsCurrencyFieldsOnly()
    {
        // Fee in Curency is a currency field; it is named in lower case below because field names
        // ignore case.
        TempDatabase t;
        RecordSet ledger(t.db());
        QVERIFY(ledger.open("Curency"));
        QVERIFY(ledger.addNew());
        QVERIFY(ledger.setValue("fee", "1.23456"));
        // The pending value is rounded at once: 1.23456 is 12345.6 units, shown back as 1.2346.
        QCOMPARE(ledger.value("Fee").toDouble(), 1.2346);
        QVERIFY(!ledger.setValue("fee", "12元"));
        // Both refusals leave the pending 1.2346 in place, which the next compare checks.
        QVERIFY(!ledger.setValue("fee", "1e300"));
        QCOMPARE(ledger.value("Fee").toDouble(), 1.2346);
        QVERIFY(ledger.update());
        QCOMPARE(t.scalar("SELECT Fee FROM Curency").toDouble(), 1.2346);
        // The amount is stored as a real, not as integer units or text.
        QCOMPARE(t.scalar("SELECT typeof(Fee) FROM Curency").toString(), QString("real"));
        QVERIFY(ledger.requery());
        QCOMPARE(ledger.value("Fee").toDouble(), 1.2346);

        RecordSet quotes(t.db());
        QVERIFY(quotes.open("Stock"));
        QVERIFY(quotes.addNew());
        // MaxPrice in Stock is a plain number field, so all five decimals reach the file.
        QVERIFY(quotes.setValue("MaxPrice", "1.23456"));
        QVERIFY(quotes.update());
        QCOMPARE(t.scalar("SELECT MaxPrice FROM Stock").toDouble(), 1.23456);
    }

    void dictionaryListsTheTotalsAsTheMenuDoes()
    {
        TempDatabase t;
        // trim lets a padded Type still match. The three totals must be neighbours in rowid order,
        // YearFee first.
        const QStringList tables = t.rows("SELECT teName FROM Query WHERE trim(Type)='t' ORDER BY rowid");
        const qsizetype year = tables.indexOf("YearFee");
        QVERIFY(year >= 0);
        QCOMPARE(tables.mid(year, 3), (QStringList{"YearFee", "MonthFee", "DayFee"}));
    }

    // A file written by the first version: amounts as typed, no change record, the dictionary in
    // its old order. Opening it brings it up to date and it reads as before, to four decimals.
    void firstVersionFileIsBroughtUpToDate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // Holds the fresh dictionary rows joined by '|', so the order after migration can be
        // compared with it.
        QStringList dictionary;
        {
            // The enclosing block closes this first connection before the file is opened again, so
            // the second open sees version 1 and migrates it.
            auto db = Database::open(path);
            QVERIFY(db);
            SQLite::Database& c = db->connection();
            SQLite::Statement read(
                c, "SELECT teName || '|' || tcName || '|' || Type || '|' || Lenth FROM Query ORDER BY rowid");
            while (read.executeStep())
                dictionary << QString::fromStdString(read.getColumn(0).getString());
            // Drops the triggers and the two settlement tables, leaving the file without the
            // change record the first version lacked.
            for (const char* trigger : {"CurencyAdded", "CurencyRemoved", "CurencyChanged", "DayFeeRemoved",
                                        "MonthFeeRemoved", "YearFeeRemoved"})
                c.exec(std::string("DROP TRIGGER ") + trigger);
            c.exec("DROP TABLE SettlementState");
            c.exec("DROP TABLE SettlementChanges");
            // Copying Query out in falling rowid order and back gives its rows new rowids in
            // reverse, the old order that migration must undo.
            c.exec("CREATE TEMP TABLE q AS SELECT * FROM Query ORDER BY rowid DESC");
            c.exec("DELETE FROM Query");
            c.exec("INSERT INTO Query SELECT * FROM temp.q");
            // Fees are written unrounded; the fourth is NULL to check that an empty amount stays
            // empty.
            c.exec("INSERT INTO Curency (Date, OutIn, No, Fee) VALUES ('2003-01-05', '支出', 1, 1.23456), "
                   "('2003-01-05', '收入', 2, 12.5), ('2003-01-06', '支出', 3, 0.1), ('2003-01-06', '支出', 4, NULL)");
            c.exec("INSERT INTO DayFee VALUES ('2003-01-05', 12.5, 1.23456, 11.26544)");
            // 2999.99995 is 29999999.5 units and rounds away from zero to 3000; 'abc' is text in a
            // number column.
            c.exec("INSERT INTO NowThing (No, Name, Price) VALUES (1, '电视', 2999.99995), (2, '书', 'abc')");
            // 1e300 is an amount currencyUnits refuses, written where the migration must leave it
            // untouched.
            c.exec("INSERT INTO Bill (No, Money) VALUES (1, 1e300)");
            // The next open must migrate the file from the first version.
            c.exec("PRAGMA user_version=1");
        }
        auto db = Database::open(path);
        QVERIFY(db);
        // A fresh file gives the trigger count that the migrated one must match.
        TempDatabase fresh;
        QCOMPARE(db->scalar("PRAGMA user_version", {}, false).toInt(), kSchemaVersion);
        // group_concat skips NULL, so only the three non-null fees appear; the NULL is counted on
        // its own just after.
        QCOMPARE(db->scalar("SELECT group_concat(Fee, ' ') FROM (SELECT Fee FROM Curency ORDER BY No)", {}, false)
                     .toString(),
                 QString("1.2346 12.5 0.1"));
        QCOMPARE(db->scalar("SELECT count(*) FROM Curency WHERE Fee IS NULL", {}, false).toInt(), 1);
        // 11.26544 is 112654.4 units and rounds down to 11.2654.
        QCOMPARE(db->scalar("SELECT IncomeFee || ' ' || OutFee || ' ' || DayTotal FROM DayFee", {}, false).toString(),
                 QString("12.5 1.2346 11.2654"));
        // SQLite prints the rounded real as 3000.0, and the text 'abc' is left as it was.
        QCOMPARE(db->scalar("SELECT group_concat(Price, ' ') FROM (SELECT Price FROM NowThing ORDER BY No)", {}, false)
                     .toString(),
                 QString("3000.0 abc"));
        QCOMPARE(db->scalar("SELECT Money FROM Bill", {}, false).toDouble(), 1e300); // no amount: left alone
        QStringList migrated;
        {
            SQLite::Statement read(
                db->connection(),
                "SELECT teName || '|' || tcName || '|' || Type || '|' || Lenth FROM Query ORDER BY rowid");
            while (read.executeStep())
                migrated << QString::fromStdString(read.getColumn(0).getString());
        }
        // The reversed dictionary must come back in the fresh order.
        QCOMPARE(migrated, dictionary);
        QCOMPARE(db->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", {}, false).toInt(),
                 fresh.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").toInt());
        // No record kept yet: the first settlement of each level is a full one.
        QCOMPARE(db->scalar("SELECT count(*) FROM SettlementState", {}, false).toInt(), 0);
        // The handle is released first so that the file can be opened again; that second open must
        // still succeed.
        db.reset();
        QVERIFY(Database::open(path)); // a second opening changes nothing more
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
