/*
 * Exercises Database::open and the connection it returns on real files in temporary folders. The
 * cases cover creating every schema table, reopening, refusing foreign, damaged, folder and locked
 * paths, background integrity checks, refusing values that cannot be stored, and transactions.
 * Each refusal case hashes the file with digest before and after the open attempt, which shows
 * that a refused open left the bytes as they were. TempDatabase from the test support supplies a
 * fresh database where no particular path matters. The killed-writer case forks a child that
 * writes in transactions until it gets SIGKILL, then reopens the file in the parent and checks
 * that only whole rounds survived.
 */
#include "Database.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Hashes the whole file with SHA-256; comparing the hash before and after an open is how the
// refusal tests show the file was not touched.
QByteArray digest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesEveryTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // No file exists at the path yet, so this open has to create one; an empty result means
        // the open failed.
        auto db = Database::open(path);
        QVERIFY(db);
        for (const TableDef& table : schemaTables()) {
            QVERIFY2(db->connection().tableExists(table.name), table.name);
            SQLite::Statement info(db->connection(), "SELECT name FROM pragma_table_info(?) ORDER BY cid");
            info.bind(1, table.name);
            int i = 0;
            while (info.executeStep())
                QCOMPARE(QString::fromStdString(info.getColumn(0).getString()),
                         QString::fromUtf8(table.fields.at(i++).name));
            QCOMPARE(i, int(table.fields.size()));
        }
        // A new file carries the schema version in user_version, and Unknown starts with exactly
        // one row whose txt reads as empty text.
        QCOMPARE(db->scalar("PRAGMA user_version", {}, false).toInt(), kSchemaVersion);
        QCOMPARE(db->scalar("SELECT count(*) FROM Unknown", {}, false).toInt(), 1);
        QCOMPARE(db->scalar("SELECT txt FROM Unknown", {}, false).toString(), QString());
        // Creation must not leave a file with the .new suffix beside the database.
        QVERIFY(!QFile::exists(path + ".new"));
    }

    void dictionaryDescribesTheTables()
    {
        TempDatabase t;
        // Tables in menu order, the ledger's fields with their captions and codes.
        const QStringList tables = t.rows("SELECT teName FROM Query WHERE trim(Type)='t' ORDER BY rowid");
        // Rowid order in Query is the menu order, so Friend must be listed before Curency.
        QVERIFY(tables.indexOf("Friend") < tables.indexOf("Curency"));
        QVERIFY(tables.contains("DayFee") && tables.contains("MonthFee") && tables.contains("YearFee"));
        QVERIFY(tables.contains("Stock") && tables.contains("StockInf"));
        // Unknown and Query are not offered as tables in the dictionary.
        QVERIFY(!tables.contains("Unknown") && !tables.contains("Query"));
        // Each expected entry is teName|tcName|Type|Lenth in rowid order. In the uniqueness query
        // below, field rows are those whose Type starts with f. The substr up to and including the
        // dot turns 'Curency.Date' into 'Curency.', so a caption used twice in one table forms a
        // group of two and lifts the count above zero.
        QCOMPARE(
            t.rows("SELECT teName, tcName, Type, Lenth FROM Query WHERE teName LIKE 'Curency.%' ORDER BY rowid"),
            (QStringList{"Curency.Date|费用日期|fd|10", "Curency.OutIn|收入或支出|ft|20", "Curency.Item|费用项目|ft|20",
                         "Curency.Class|费用类别|ft|20", "Curency.No|序号|fi|8", "Curency.Fee|费用数额|fc|8"}));
        // Captions are unique within each table.
        QCOMPARE(t.scalar("SELECT count(*) FROM (SELECT substr(teName, 1, instr(teName, '.')) AS t, tcName "
                          "FROM Query WHERE Type LIKE 'f%' GROUP BY t, tcName HAVING count(*) > 1)")
                     .toInt(),
                 0);
    }

    // The inner scope destroys the first Database before the second open, so the row must come
    // back from the file itself.
    void existingFileIsOpenedNotRecreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        {
            auto db = Database::open(path);
            // Dates are written as #-delimited literals, here unpadded, and execute accepts them.
            QVERIFY(db->execute("INSERT INTO Diary (Date, Weather) VALUES (#2003-1-5#, '晴')"));
        }
        auto db = Database::open(path);
        QVERIFY(db);
        QCOMPARE(db->scalar("SELECT Weather FROM Diary").toString(), QStringLiteral("晴"));
    }

    // Each row pairs bytes that are not a database with the OpenError expected for them.
    void foreignFilesAreRefusedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        // The length 19 is the 18 UTF-8 bytes of the six CJK characters plus the newline, so
        // exactly the text is written without a terminator.
        QTest::newRow("text file") << QByteArray("这不是数据库\n", 19) << int(Database::OpenError::NotADatabase);
        // 8192 identical bytes carry no SQLite header, so they must be reported as NotADatabase
        // rather than Damaged.
        QTest::newRow("zeros") << QByteArray(8192, '\1') << int(Database::OpenError::NotADatabase);
    }
    void foreignFilesAreRefusedUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QByteArray before = digest(path);
        Database::OpenError got;
        // open returns an empty pointer on refusal and reports the reason through its second
        // argument.
        QVERIFY(!Database::open(path, &got));
        QCOMPARE(int(got), error);
        QCOMPARE(digest(path), before);
    }

    void damagedFileIsRefusedUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // The default open must refuse the damaged file as Damaged and leave it byte for byte
        // unchanged.
        QVERIFY(makeDamagedFile(path));
        const QByteArray before = digest(path);
        Database::OpenError got;
        QVERIFY(!Database::open(path, &got));
        QCOMPARE(int(got), int(Database::OpenError::Damaged));
        QCOMPARE(digest(path), before);
    }

    void damageFoundInTheBackgroundLeavesTheFileUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        QVERIFY(makeDamagedFile(path));
        const QByteArray before = digest(path);
        {
            // The catalogue still reads, so the file opens; the check running meanwhile finds the damage.
            Database::OpenError got;
            // integrityChecked gives the outcome of the background check, and false means the
            // damage was found. The scope ends before hashing, so the object is gone before the
            // file is compared.
            auto db = Database::open(path, &got, Database::Check::Background);
            QVERIFY(db);
            QVERIFY(!db->integrityChecked());
            QVERIFY(!db->integrityChecked());
        }
        QCOMPARE(digest(path), before);
    }

    void wholeFileCheckedInTheBackgroundPasses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // This first open creates the file and is dropped at once, so the next open meets an
        // existing file and checks it in the background.
        QVERIFY(Database::open(path));
        auto db = Database::open(path, nullptr, Database::Check::Background);
        QVERIFY(db);
        // The connection serves the log-in while the check runs.
        QCOMPARE(db->scalar("SELECT count(*) FROM Unknown").toInt(), 1);
        // A sound file reports true, and the connection still accepts writes afterwards.
        QVERIFY(db->integrityChecked());
        QVERIFY(db->execute("INSERT INTO Diary (Weather) VALUES ('晴')"));
    }

    void folderWithTheFileNameIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // A folder at the path must give IsFolder, and the folder must still be there after the
        // attempt.
        QVERIFY(QDir().mkdir(path));
        Database::OpenError got;
        QVERIFY(!Database::open(path, &got));
        QCOMPARE(int(got), int(Database::OpenError::IsFolder));
        QVERIFY(QFileInfo(path).isDir());
    }

    void statementsRefuseWhatCannotBeStored()
    {
        TempDatabase t;
        QString error;
        // Infinity and NaN have no stored form, so execute returns false; the first call also asks
        // for the error text.
        QVERIFY(!t.db().execute("INSERT INTO Bill (Money) VALUES (?)", {HUGE_VAL}, &error));
        QVERIFY(!t.db().execute("INSERT INTO Bill (Money) VALUES (?)", {std::nan("")}));
        // A NUL would cut the statement short and run another one.
        QVERIFY(
            !t.db().execute(QStringLiteral("DELETE FROM Bill WHERE Name='x") + QChar(0) + QStringLiteral("' OR 1=1")));
        // A finite value still goes in, and the count of one shows that none of the refused
        // statements stored a row.
        QVERIFY(t.db().execute("INSERT INTO Bill (Money) VALUES (?)", {12.5}));
        QCOMPARE(t.scalar("SELECT count(*) FROM Bill").toInt(), 1);
    }

    void secondCopyIsRefusedUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        auto first = Database::open(path);
        QVERIFY(first);
        QVERIFY(first->execute("INSERT INTO Diary (Weather) VALUES ('晴')"));
        const QByteArray before = digest(path);
        Database::OpenError got;
        QVERIFY(!Database::open(path, &got));
        // While the first object holds the file, a second open must fail with Locked without
        // changing the bytes.
        QCOMPARE(int(got), int(Database::OpenError::Locked));
        QCOMPARE(digest(path), before);
        // Resetting the first object releases it and with it the lock.
        first.reset();
        QVERIFY(Database::open(path)); // free again once the first copy has gone
    }

    void killedWriterLeavesASoundFile_data()
    {
        // Delays in milliseconds before the kill, so that it lands at different points of the
        // writer's work.
        QTest::addColumn<int>("killAfterMs");
        QTest::newRow("early") << 30;
        QTest::newRow("later") << 170;
        QTest::newRow("much later") << 420;
    }
    // A copy of the program killed in the middle of writing leaves a file that opens, passes the
    // integrity check and holds whole units of work only.
    void killedWriterLeavesASoundFile()
    {
        QFETCH(int, killAfterMs);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillbox.mdb");
        // The temporary is destroyed at the end of this statement, so the file exists but the
        // parent holds no open Database when it forks.
        QVERIFY(Database::open(path));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto db = Database::open(path);
            // db never changes inside the loop, so the child writes round after round until it is
            // killed; _exit is reached only if its open failed.
            for (int round = 0; db; ++round) {
                Database::Transaction tx(*db);
                // Round r inserts 50 rows with No from r*50+1 up, e.g. round 2 gives No 101 to
                // 150, each with a 100-character Item.
                for (int i = 0; i < 50; ++i)
                    db->execute("INSERT INTO Curency (Date, OutIn, Item, No, Fee) VALUES (#2003-1-5#, '支出', ?, ?, 1)",
                                {QString(100, u'项'), round * 50 + i + 1});
                // The update raises every row, earlier rounds' included, in the same transaction,
                // so a round counts only if its inserts and its update were kept together.
                db->execute("UPDATE Curency SET Fee = Fee + 1", {}, nullptr, false);
                tx.commit();
            }
            _exit(0);
        }
        QTest::qWait(killAfterMs);
        // SIGKILL cannot be caught, so the child cannot finish or roll back its open transaction;
        // waitpid reaps it before the parent reopens the file.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        auto db = Database::open(path);
        QVERIFY(db);
        QCOMPARE(db->scalar("PRAGMA integrity_check", {}, false).toString(), QStringLiteral("ok"));
        const int rows = db->scalar("SELECT count(*) FROM Curency", {}, false).toInt();
        // A partly kept round would leave a row count that is not a multiple of 50.
        QCOMPARE(rows % 50, 0);
        // Every committed round raised every fee by one, its own rows' included: a row of round r
        // (from 0) of R rounds reads 1 + R - r. A half-kept round would break the pattern.
        const int rounds = rows / 50;
        // (No - 1) / 50 recovers the round from No: No 51 gives 50 / 50 = 1. With 3 kept rounds,
        // rows of round 0 must read 4 and rows of round 2 must read 2.
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT count(*) FROM Curency WHERE Fee <> 1 + %1 - (No - 1) / 50").arg(rounds),
                       {}, false)
                .toInt(),
            0);
        qInfo("killed after %d ms: %d whole rounds kept", killAfterMs, rounds);
        // Only the longest delay must have let at least one round commit; shorter delays may end
        // with none.
        if (killAfterMs >= 400)
            QVERIFY2(rounds > 0, "the writer never got to work: the test proved nothing");
    }

    void transactionIsAllOrNothing()
    {
        TempDatabase t;
        {
            Database::Transaction tx(t.db());
            t.db().execute("INSERT INTO Diary (Weather) VALUES ('晴')");
            t.db().execute("INSERT INTO Diary (Weather) VALUES ('雨')");
        } // left without commit
        QCOMPARE(t.scalar("SELECT count(*) FROM Diary").toInt(), 0);
        {
            Database::Transaction tx(t.db());
            t.db().execute("INSERT INTO Diary (Weather) VALUES ('晴')");
            // commit returns true and the row stays after the Transaction is destroyed.
            QVERIFY(tx.commit());
        }
        QCOMPARE(t.scalar("SELECT count(*) FROM Diary").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
