// Backup and restore: the consistent copy of the open file, the kept earlier copies, the refusals
// that leave everything as it was, and the backup window's questions and messages.
#include "AppState.h"
#include "BackupCrypto.h"
#include "TestSupport.h"
#include "ToolsFakes.h"
#include "frmBak.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The text the window's failure box is compared with, line break included; both a missing medium
// and a folder that is really a file end in it.
const QString kFailed = QStringLiteral("软驱未准备好,或磁盘已满,或磁盘有写保护.\r\n数据未备份.");
// The time earlier backups are stamped with, so kept copies get a known name: 2003-01-05 09:30:00
// gives Quillbox-20030105-093000.mdb, and the restore question quotes it as 2003-01-05 09:30:00.
const QDateTime kBackupTime(QDate(2003, 1, 5), QTime(9, 30, 0));

// Every table of a file, row by row, in a form two files can be compared by.
QStringList contents(SQLite::Database& db)
{
    QStringList tables;
    // Tables come in name order and rows are sorted within each, each row prefixed with its table,
    // so two files with the same data give equal lists whatever order SQLite returns rows in.
    SQLite::Statement names(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (names.executeStep())
        tables << QString::fromStdString(names.getColumn(0).getString());
    QStringList result;
    for (const QString& table : tables) {
        // Sorted, since not every table has a rowid to order by.
        QStringList tableRows;
        // The name is double-quoted so that any table name makes a valid query.
        SQLite::Statement rows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table).toStdString());
        while (rows.executeStep()) {
            QStringList cells{table};
            for (int i = 0; i < rows.getColumnCount(); ++i)
                cells << QString::fromStdString(rows.getColumn(i).getString());
            tableRows << cells.join(u'|');
        }
        tableRows.sort();
        result << tableRows;
    }
    return result;
}

QStringList contents(const QString& path)
{
    // Opened read-only, so comparing never writes to the backup being checked.
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    return contents(db);
}

QStringList contents(Database& open)
{
    return contents(open.connection());
}

QString integrity(const QString& path)
{
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    // integrity_check returns the single row ok for a whole file; otherwise its first row names a
    // problem.
    return QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // setFileTime needs the file open; ReadWrite without Truncate leaves its contents as they are.
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList entries(const QString& folder)
{
    // Hidden files are listed so leftover building files starting with a dot show up; folders are
    // not, and names are sorted so lists compare directly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs `work` in a child process and kills it hard after `delayMs`; the child never returns.
void killDuring(int delayMs, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        // The child works on copies of the parent's memory and open files; _exit skips static
        // destructors and atexit handlers, so Qt and the test framework are not torn down in the
        // child.
        work();
        _exit(0);
    }
    // A failed fork ends this helper. SIGKILL cannot be caught, so the child stops wherever it is,
    // mid-write; waitpid reaps it so no zombie stays.
    QVERIFY(child > 0);
    QThread::msleep(delayMs);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// True when the file at `path` opens as ours and passes the full check (a journal left by the
// kill is played back first, as the next start would).
bool opensWhole(const QString& path)
{
    // Checked first because Database::open makes a new file where none exists, and that new file
    // would pass the check.
    if (!QFileInfo::exists(path))
        return false;
    auto db = Database::open(path);
    return db && db->integrityChecked();
}

} // namespace

// Each test gets a new data file, scripted boxes, a fake platform and three volumes over folders
// in a temporary media folder; cleanup fails the test if a box came unexpectedly or a queued
// answer was never used.
class TestBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<FakeVolumes> m_volumes;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QTemporaryDir> m_media;

    Database& db() { return m_db->db(); }
    // A path inside the media folder, e.g. medium("usb1/Quillbox.mdb").
    QString medium(const QString& name) const { return m_media->filePath(name); }

    // Enough diary text that a copy takes many steps.
    void fill(int rows)
    {
        // All rows go in one transaction. Dates cycle through 365 days from 2003-01-05 (row 400
        // gets 2003-02-09), and the text is 200 copies of one of seven consecutive characters from
        // 记 (row 9 gets the one two code points after it), so rows differ and the file spans many
        // pages.
        Database::Transaction unit(db());
        for (int i = 0; i < rows; ++i)
            m_db->exec("INSERT INTO Diary (Date, Weekday, Weather, Mention) VALUES (?1, '星期日', '晴', ?2)",
                       {QDate(2003, 1, 5).addDays(i % 365), QString(200, QChar(u'记' + i % 7))});
        QVERIFY(unit.commit());
    }
    qlonglong diaryRows() { return m_db->scalar("SELECT count(*) FROM Diary").toLongLong(); }

    std::unique_ptr<frmBak> openWindow()
    {
        // The caller owns the window, so it is deleted when the test body returns, before cleanup
        // checks the boxes.
        auto window = std::make_unique<frmBak>();
        window->show();
        return window;
    }
    void click(QWidget* window, const char* name)
    {
        auto* button = childOf<QAbstractButton>(window, QString::fromLatin1(name));
        // An option answers to clicks on its circle and caption, at its left end.
        const QPoint at =
            qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
        // A real mouse click, so the button goes through its event handling as a user's click
        // would; a 30-pixel-high option is clicked at (8, 15).
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        m_volumes = std::make_unique<FakeVolumes>();
        m_platform = std::make_unique<FakePlatform>();
        m_media = std::make_unique<QTemporaryDir>();
        // Three folders, one per volume below; the window's options A and B point at usb1 and
        // usb2, as the window tests check.
        for (const char* name : {"disk", "usb1", "usb2"})
            QVERIFY(QDir(m_media->path()).mkdir(QString::fromLatin1(name)));
        m_volumes->list = {{medium("disk"), QString(), false},
                           {medium("usb1"), QStringLiteral("U盘"), true},
                           {medium("usb2"), QStringLiteral("存储卡"), true}};
    }
    void cleanup()
    {
        // Checked before anything is reset, so a bad count is reported against the test that
        // caused it; the media folder goes last, after the connection has closed.
        QCOMPARE(m_boxes->unexpected(), 0);
        QCOMPARE(m_boxes->pendingAnswers(), 0);
        m_platform.reset();
        m_volumes.reset();
        m_boxes.reset();
        m_db.reset();
        m_media.reset();
    }

    // Rows written between the steps of the copy are in it, and the copy is whole.
    void backupWhileWriting()
    {
        // 4000 rows of 200 characters make the file large enough that backupTo calls the callback
        // between its steps. Each call inserts one row and updates the row at 37 times the step
        // number, so rows are both added and changed mid-copy. The copy must still equal the live
        // file read afterwards, with 4000 plus steps rows, and no building file may remain beside
        // it.
        fill(4000);
        const QString target = medium("usb1/Quillbox.mdb");
        int steps = 0;
        const auto result = db().backupTo(target, [&] {
            ++steps;
            m_db->exec("INSERT INTO Diary (Date, Mention) VALUES ('2004-02-29', ?1)",
                       {QStringLiteral("第%1步").arg(steps)});
            m_db->exec("UPDATE Diary SET Weather='雨' WHERE rowid=?1", {steps * 37});
        });
        QCOMPARE(int(result), int(Database::CopyError::None));
        QVERIFY2(steps > 3, "the copy should take several steps");
        QCOMPARE(integrity(target), QStringLiteral("ok"));
        QCOMPARE(Database::checkFile(target), Database::CopyError::None);
        QCOMPARE(contents(target), contents(db()));
        QCOMPARE(diaryRows(), qlonglong(4000 + steps));
        QCOMPARE(entries(medium("usb1")), QStringList{"Quillbox.mdb"});
    }

    // A unit of work still open is not copied half-done: the backup waits for another time.
    void openUnitOfWorkIsNotCopied()
    {
        fill(10);
        const QString target = medium("usb1/Quillbox.mdb");
        QCOMPARE(db().backupTo(target), Database::CopyError::None);
        const QByteArray earlier = bytesOf(target);
        {
            Database::Transaction unit(db());
            m_db->exec("DELETE FROM Diary");
            // With the transaction open and every row deleted, the backup is refused as Busy;
            // leaving the block uncommitted undoes the delete, which the count of 10 confirms.
            QCOMPARE(db().backupTo(target), Database::CopyError::Busy);
        }
        QCOMPARE(bytesOf(target), earlier);
        QCOMPARE(entries(medium("usb1")), QStringList{"Quillbox.mdb"});
        QCOMPARE(diaryRows(), qlonglong(10));
    }

    void earlierBackupIsKeptUnderItsDate()
    {
        fill(5);
        const QString target = medium("usb1/Quillbox.mdb");
        QCOMPARE(db().backupTo(target), Database::CopyError::None);
        // The stamp decides the dated name the second backup moves this copy to.
        setModified(target, kBackupTime);
        const QByteArray first = bytesOf(target);
        m_db->exec("DELETE FROM Diary WHERE rowid <= 2");
        QCOMPARE(db().backupTo(target), Database::CopyError::None);
        QCOMPARE(bytesOf(medium("usb1/Quillbox-20030105-093000.mdb")), first);
        QCOMPARE(contents(target), contents(db()));

        // A third backup made in the same second as the kept one does not overwrite it.
        setModified(target, kBackupTime);
        QCOMPARE(db().backupTo(target), Database::CopyError::None);
        // Listed by name, the -2 copy comes first because '-' sorts before '.'.
        QCOMPARE(entries(medium("usb1")),
                 (QStringList{"Quillbox-20030105-093000-2.mdb", "Quillbox-20030105-093000.mdb", "Quillbox.mdb"}));
        QCOMPARE(bytesOf(medium("usb1/Quillbox-20030105-093000.mdb")), first);
    }

    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder is a file") << "folder is a file";
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("target is a folder") << "target is a folder";
        QTest::newRow("read-only folder") << "read-only folder";
    }
    void unwritableTarget()
    {
        QFETCH(QString, kind);
        // An earlier backup is made and the data then emptied, so any copy that got through would
        // change it. The cases are a path through an existing file, a folder that does not exist,
        // a target that is itself a folder on usb2, and usb1 made read-only.
        fill(5);
        const QString folder = medium("usb1");
        QCOMPARE(db().backupTo(folder + "/Quillbox.mdb"), Database::CopyError::None);
        const QByteArray earlier = bytesOf(folder + "/Quillbox.mdb");
        m_db->exec("DELETE FROM Diary");

        QString target = folder + "/Quillbox.mdb";
        if (kind == "folder is a file") {
            target = folder + "/Quillbox.mdb/Quillbox.mdb";
        } else if (kind == "missing folder") {
            target = folder + "/gone/Quillbox.mdb";
        } else if (kind == "target is a folder") {
            QVERIFY(QDir(medium("usb2")).mkdir("Quillbox.mdb"));
            target = medium("usb2/Quillbox.mdb");
        } else {
            // A superuser ignores the folder's permissions, so the refusal cannot be tested.
            if (geteuid() == 0)
                QSKIP("the superuser writes into read-only folders");
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        QCOMPARE(db().backupTo(target), Database::CopyError::CannotWrite);
        // Write permission comes back in every case, before the checks and so that the temporary
        // folder can later be removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(bytesOf(folder + "/Quillbox.mdb"), earlier);
        QCOMPARE(entries(folder), QStringList{"Quillbox.mdb"});
        QCOMPARE(entries(medium("usb2")), QStringList());
    }

    // A copy renamed over the open file would take it away from the program: refused, whether the
    // target names the file by its own path or through a second link in another folder.
    void backupOverTheOpenFileIsRefused()
    {
        fill(5);
        const QByteArray before = bytesOf(m_db->path());
        const QStringList folder = entries(m_db->folder());
        // Three spellings of the same file: its own path, the path through "/./", and a hard link
        // in usb1. All are refused, so the check goes by the file itself rather than by comparing
        // strings.
        QCOMPARE(db().backupTo(m_db->path()), Database::CopyError::SameFile);
        QCOMPARE(db().backupTo(m_db->folder() + "/./Quillbox.mdb"), Database::CopyError::SameFile);
        QVERIFY(::link(QFile::encodeName(m_db->path()).constData(),
                       QFile::encodeName(medium("usb1/Quillbox.mdb")).constData()) == 0);
        QCOMPARE(db().backupTo(medium("usb1/Quillbox.mdb")), Database::CopyError::SameFile);
        QCOMPARE(entries(medium("usb1")), QStringList{"Quillbox.mdb"});
        QCOMPARE(entries(m_db->folder()), folder);
        QCOMPARE(bytesOf(m_db->path()), before);
        // The connection still writes and reads after the refusals.
        m_db->exec("INSERT INTO Friend (Name) VALUES ('李明')");
        QCOMPARE(m_db->rows("SELECT Name FROM Friend"), QStringList{"李明"});
    }

    void windowRefusesTheDataFolder()
    {
        auto window = openWindow();
        m_platform->folderAnswer = m_db->folder();
        // The data folder is chosen through opnOther; Yes answers the ready question and Ok the
        // refusal, two boxes in all.
        click(window.get(), "opnOther");
        QCOMPARE(childOf<QLabel>(window.get(), "lblTarget")->text(),
                 "备份位置：" + QDir::toNativeSeparators(m_db->folder()));
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1),
                       "所选位置就是正在使用的数据文件所在的文件夹,备份会取代正在使用的数据文件.\n\n\r"
                       "请选择另一个位置.数据未备份.",
                       "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QCOMPARE(entries(m_db->folder()), QStringList{"Quillbox.mdb"});
    }

    // The window shows where the copy goes, and the restore dialog opens there.
    void windowShowsTheTargetAndRestoresFromIt()
    {
        fill(3);
        QCOMPARE(db().backupTo(medium("disk/Quillbox.mdb")), Database::CopyError::None);
        auto window = openWindow();
        auto* target = childOf<QLabel>(window.get(), "lblTarget");
        // Drive A's folder is shown by default; each option then moves the label.
        QCOMPARE(target->text(), "备份位置：" + QDir::toNativeSeparators(medium("usb1")));
        click(window.get(), "opnB");
        QCOMPARE(target->text(), "备份位置：" + QDir::toNativeSeparators(medium("usb2")));
        m_platform->folderAnswer = medium("disk");
        click(window.get(), "opnOther");
        QCOMPARE(target->text(), "备份位置：" + QDir::toNativeSeparators(medium("disk")));
        click(window.get(), "cmdRestore");
        // The restore dialog starts at Quillbox.mdb in the chosen folder; openAnswer is empty, so
        // the dialog counts as cancelled and no box follows.
        QCOMPARE(m_platform->openStarts, QStringList{medium("disk/Quillbox.mdb")});
    }

    // Building files of a killed backup are ours: the next backup removes them, and only them.
    void leftoversOfAKilledBackupGo()
    {
        fill(5);
        for (const char* name : {".Quillbox.mdb.aB3dE9", ".Quillbox.mdb.aB3dE9-journal", ".Quillbox.mdb.Zz0001",
                                 ".Quillbox.mdb.notours", "Quillbox.mdb.aB3dE9", "其他.txt"})
            writeBytes(medium("usb1/") + QString::fromUtf8(name), "x");
        // Removed here: the two hidden names with a six-character suffix and the journal of one of
        // them. Kept: a hidden name with a seven-letter suffix, the same name without the leading
        // dot, and an unrelated file.
        QCOMPARE(db().backupTo(medium("usb1/Quillbox.mdb")), Database::CopyError::None);
        QCOMPARE(entries(medium("usb1")),
                 (QStringList{".Quillbox.mdb.notours", "Quillbox.mdb", "Quillbox.mdb.aB3dE9", "其他.txt"}));
    }

    // Hard kills at random moments of backups over an earlier backup, and of restores: the name
    // holds a whole file after every one of them.
    void killsLeaveAWholeFileUnderTheName_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("sealed");
        QTest::newRow("backup") << false << false;
        QTest::newRow("sealed backup") << false << true;
        QTest::newRow("restore") << true << false;
    }
    void killsLeaveAWholeFileUnderTheName()
    {
        QFETCH(bool, restore);
        QFETCH(bool, sealed);
        fill(3000);
        QTemporaryDir home;
        // source is a copy of the data file in a folder of its own; a restore writes over it, a
        // backup over the target on usb1.
        const QString source = home.filePath("Quillbox.mdb");
        QCOMPARE(db().backupTo(source), Database::CopyError::None);
        const QString target = medium(sealed ? "usb1/Quillbox.qbk" : "usb1/Quillbox.mdb");
        // Kills reach past a few whole copies however fast this build opens and copies (the
        // sanitizer build is several times slower, a busy machine slower still): one round's
        // opening and first copy are timed here as the child will do them.
        QElapsedTimer copying;
        copying.start();
        {
            auto copy = Database::open(source);
            QVERIFY(copy);
            QCOMPARE(sealed ? copy->sealedBackupTo(target, "pass") : copy->backupTo(target), Database::CopyError::None);
        }
        // The time covers opening, one full copy and closing, since the copy goes out of scope
        // before the timer is read.
        const int oneCopy = int(copying.elapsed());
        const QString watched = restore ? source : target;
        qsizetype files = 0;
        // A sealed backup first derives its key (a fraction of a second): fewer, longer rounds.
        const int rounds = sealed ? 10 : 24;
        // Delays are drawn from 2 up to just below longest milliseconds: with one copy taking 30
        // ms an unsealed round waits at most 119 ms, while the floor of 60 or 900 ms holds when
        // copies are faster.
        const int longest = std::max(sealed ? 900 : 60, 4 * oneCopy);
        for (int round = 0; round < rounds; ++round) {
            // The child loops until killed, so every kill lands in the middle of an open, a copy
            // or a restore.
            killDuring(QRandomGenerator::global()->bounded(2, longest), [&] {
                auto copy = Database::open(source);
                while (copy) {
                    if (restore)
                        copy->restoreFrom(target);
                    else if (sealed)
                        copy->sealedBackupTo(target, "pass");
                    else
                        copy->backupTo(target);
                }
            });
            // After each kill the watched name must still open: a sealed file with its passphrase,
            // any other with the full integrity check.
            QVERIFY2(sealed ? BackupCrypto::open(watched, QString(), "pass") == BackupCrypto::Result::Ok
                            : opensWhole(watched),
                     qPrintable(QStringLiteral("after kill %1").arg(round)));
            // Only the last round's count is kept; each finished copy adds a dated file in that
            // folder.
            files = entries(QFileInfo(watched).absolutePath()).size();
        }
        // Each finished copy leaves the file it replaced under a dated name.
        QVERIFY2(files > (sealed ? 1 : 4), "some copies should have finished before a kill");
    }

    // Everything the copies write is the user's alone, and the data file is made so at open.
    void copiesArePrivate()
    {
        fill(5);
        // The data file starts readable by group and others, yet the new backup is 0600, so a copy
        // does not take its source's mode.
        QVERIFY(QFile::setPermissions(m_db->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(db().backupTo(medium("usb1/Quillbox.mdb")), Database::CopyError::None);
        QCOMPARE(unixMode(medium("usb1/Quillbox.mdb")), 0600);
        QVERIFY(QFile::setPermissions(medium("usb1/Quillbox.mdb"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        // The stamp makes this backup move to a dated name, which must also end up 0600 though it
        // was made readable by others.
        setModified(medium("usb1/Quillbox.mdb"), kBackupTime);
        QCOMPARE(db().backupTo(medium("usb1/Quillbox.mdb")), Database::CopyError::None);
        QCOMPARE(unixMode(medium("usb1/Quillbox-20030105-093000.mdb")), 0600);
        QCOMPARE(unixMode(medium("usb1/Quillbox.mdb")), 0600);

        QString kept;
        // A restore keeps the replaced data file and reports its path in kept; both files end up
        // 0600.
        QCOMPARE(db().restoreFrom(medium("usb1/Quillbox.mdb"), &kept), Database::CopyError::None);
        QCOMPARE(unixMode(m_db->path()), 0600);
        QCOMPARE(unixMode(kept), 0600);

        QTemporaryDir home;
        const QString path = home.filePath("Quillbox.mdb");
        // A new file is made 0600, and a file widened to 0644 is narrowed again on the next open.
        QVERIFY(Database::open(path));
        QCOMPARE(unixMode(path), 0600);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(Database::open(path));
        QCOMPARE(unixMode(path), 0600);
    }

    // A missing data file with copies beside it: the newest whole copy is offered, never an
    // empty file made.
    void missingFileFindsTheNewestWholeCopy()
    {
        fill(5);
        QTemporaryDir home;
        const QString path = home.filePath("Quillbox.mdb");
        // Nothing lies beside the missing path yet, so nothing is offered.
        QCOMPARE(Database::leftCopyToPutBack(path), QString());
        QCOMPARE(db().backupTo(home.filePath("Quillbox-20030101-080000.mdb")), Database::CopyError::None);
        setModified(home.filePath("Quillbox-20030101-080000.mdb"), kBackupTime.addDays(-4));
        m_db->exec("DELETE FROM Diary WHERE rowid = 1");
        QCOMPARE(db().backupTo(home.filePath(".Quillbox.mdb.k2Lx9Q")), Database::CopyError::None);
        setModified(home.filePath(".Quillbox.mdb.k2Lx9Q"), kBackupTime);
        // Both cut-short files carry the current time, newer than either whole copy, so they must
        // be passed over; the hidden copy, stamped four days after the dated one, is the newest
        // whole one.
        writeBytes(home.filePath(".Quillbox.mdb.zzzzzz"), "cut short");
        writeBytes(home.filePath("Quillbox-20040101-080000.mdb"), "cut short");
        QCOMPARE(Database::leftCopyToPutBack(path), home.filePath(".Quillbox.mdb.k2Lx9Q"));

        // putBack leaves the offered file in place and the restored file is 0600; once path exists
        // nothing is offered any more, and a second putBack onto it fails.
        QVERIFY(Database::putBack(home.filePath(".Quillbox.mdb.k2Lx9Q"), path));
        QCOMPARE(contents(path), contents(db()));
        QCOMPARE(unixMode(path), 0600);
        QVERIFY(QFileInfo::exists(home.filePath(".Quillbox.mdb.k2Lx9Q")));
        QCOMPARE(Database::leftCopyToPutBack(path), QString());
        QVERIFY(!Database::putBack(home.filePath("Quillbox-20030101-080000.mdb"), path));
    }

    // A sealed backup: the passphrase asked twice, nothing plain on the medium, the file the
    // user's alone; restored with its passphrase.
    void sealedBackupAndRestore()
    {
        fill(20);
        // An identity number is stored so the sealed file can be searched for it in plain text.
        m_db->exec("INSERT INTO Friend (Name, ID) VALUES ('李明', '110101199001011234')");
        auto window = openWindow();
        auto* seal = childOf<QCheckBox>(window.get(), "chkEncrypt");
        QCOMPARE(seal->text(), QStringLiteral("加密备份(&E)"));
        QVERIFY(!seal->isChecked());
        seal->setChecked(true);
        m_platform->folderAnswer = medium("disk");
        click(window.get(), "opnOther");
        // No insert-disk box comes for a chosen folder: Yes to the ready question, the passphrase
        // twice, then Ok to the done box.
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answerInput(QStringLiteral("芝麻开门 2003"));
        m_boxes->answerInput(QStringLiteral("芝麻开门 2003"));
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->texts(), (QStringList{"准备好了?", "请输入备份口令:", "请再输入一次备份口令:", "备份完毕."}));
        QCOMPARE(entries(medium("disk")), QStringList{"Quillbox.qbk"});
        QCOMPARE(unixMode(medium("disk/Quillbox.qbk")), 0600);
        QVERIFY(BackupCrypto::isSealed(medium("disk/Quillbox.qbk")));
        QVERIFY(!bytesOf(medium("disk/Quillbox.qbk")).contains("110101199001011234"));
        // Plain SQLite files begin with "SQLite format", so its absence shows no plain database
        // went to the medium.
        QVERIFY(!bytesOf(medium("disk/Quillbox.qbk")).contains("SQLite format"));
        // No plain copy is left beside the data file either (its own journal aside).
        QCOMPARE(entries(m_db->folder()).filter(QStringLiteral(".Quillbox")), QStringList());
        const QStringList saved = contents(db());

        m_db->exec("DELETE FROM Friend");
        // Clearing the record restarts box counting for the restore; the queue now holds the
        // passphrase, Yes to replacing the data and Ok to the done box.
        m_boxes->clear();
        m_platform->openAnswer = medium("disk/Quillbox.qbk");
        m_boxes->answerInput(QStringLiteral("芝麻开门 2003"));
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdRestore");
        QCOMPARE(m_boxes->shown().size(), 3);
        QVERIFY(m_boxes->texts().last().startsWith(QStringLiteral("数据恢复完毕.")));
        QCOMPARE(m_db->rows("SELECT Name FROM Friend"), QStringList{"李明"});
        // The restore's temporary plain file is gone from the data folder.
        QVERIFY(!QFileInfo::exists(m_db->folder() + "/.Quillbox-restore.mdb"));
    }

    void sealedBackupNeedsTheSamePassphraseTwice()
    {
        auto window = openWindow();
        childOf<QCheckBox>(window.get(), "chkEncrypt")->setChecked(true);
        m_platform->folderAnswer = medium("disk");
        click(window.get(), "opnOther");
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answerInput(QStringLiteral("一"));
        m_boxes->answerInput(QStringLiteral("二"));
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QB_COMPARE_BOX(m_boxes->shown().last(), "两次输入的备份口令不同.\n\n\r数据未备份.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Exclamation);
        // Mismatched passphrases end in a refusal box with nothing written to the folder.
        QCOMPARE(entries(medium("disk")), QStringList());
    }

    // A wrong passphrase, a changed byte and a file cut short are refused before anything changes.
    void sealedBackupRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong passphrase") << "wrong"
                                          << "口令不对,或所选的加密备份已被改动或损坏.";
        QTest::newRow("a byte flipped") << "flipped"
                                        << "口令不对,或所选的加密备份已被改动或损坏.";
        QTest::newRow("a header byte flipped") << "header"
                                               << "口令不对,或所选的加密备份已被改动或损坏.";
        QTest::newRow("cut short") << "cut"
                                   << "所选的加密备份不完整(文件被截短了),无法使用.";
        QTest::newRow("bytes added") << "added"
                                     << "口令不对,或所选的加密备份已被改动或损坏.";
    }
    void sealedBackupRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        fill(200);
        const QString sealed = medium("usb1/Quillbox.qbk");
        QCOMPARE(db().sealedBackupTo(sealed, QStringLiteral("secret")), Database::CopyError::None);
        QByteArray bytes = bytesOf(sealed);
        // Changes in turn: the lowest bit of the middle byte, the lowest bit of byte 30, the last
        // 100 bytes cut off, or four bytes added; the wrong passphrase differs only in the case of
        // its first letter.
        if (kind == "flipped")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        else if (kind == "header")
            bytes[30] = char(bytes[30] ^ 0x01);
        else if (kind == "cut")
            bytes.truncate(bytes.size() - 100);
        else if (kind == "added")
            bytes.append("more");
        writeBytes(sealed, bytes);
        const QByteArray current = bytesOf(m_db->path());

        auto window = openWindow();
        m_platform->openAnswer = sealed;
        m_boxes->answerInput(kind == "wrong" ? QStringLiteral("Secret") : QStringLiteral("secret"));
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdRestore");
        // Two boxes only, the passphrase and the refusal; only a file cut short gets its own
        // reason, and the data file and its folder stay as they were.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), reason + "\n\n\r数据未恢复,当前的数据文件未作改动.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
        QCOMPARE(bytesOf(m_db->path()), current);
        QCOMPARE(entries(m_db->folder()).filter(QStringLiteral(".Quillbox")), QStringList());
    }

    void windowBacksUpToTheSecondMedium()
    {
        fill(5);
        auto window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("数据备份"));
        auto* a = childOf<QRadioButton>(window.get(), "opnA");
        QCOMPARE(a->text(), QStringLiteral("A驱"));
        QVERIFY(a->isChecked());
        QVERIFY(a->toolTip().contains(QDir::toNativeSeparators(medium("usb1"))));
        QVERIFY(childOf<QRadioButton>(window.get(), "opnB")->toolTip().contains(medium("usb2")));
        QCOMPARE(childOf<QRadioButton>(window.get(), "opnOther")->text(), QStringLiteral("其他位置..."));

        click(window.get(), "opnB");
        m_boxes->answer(MsgAnswer::Ok);
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        bool disabledWhileAsking = false;
        // The hook runs for each of the three boxes and keeps only its latest result, so it shows
        // the button was disabled while the done box was up.
        m_boxes->onShow([&](const MessageRequest&) {
            disabledWhileAsking = !childOf<QPushButton>(window.get(), "cmdOK")->isEnabled();
        });
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->shown().size(), 3);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请将用于备份数据的盘插入软驱,再按“确定”钮", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QB_COMPARE_BOX(m_boxes->shown().at(1), "准备好了?", "询问信息", MsgButtons::YesNo, MsgIcon::Question);
        // The ready question defaults to its second button.
        QCOMPARE(m_boxes->shown().at(1).request.defaultButton, MsgDefault::Second);
        QB_COMPARE_BOX(m_boxes->shown().at(2), "备份完毕.", "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(disabledWhileAsking);
        QVERIFY(childOf<QPushButton>(window.get(), "cmdOK")->isEnabled());
        QCOMPARE(entries(medium("usb2")), QStringList{"Quillbox.mdb"});
        QCOMPARE(contents(medium("usb2/Quillbox.mdb")), contents(db()));
        QCOMPARE(entries(medium("usb1")), QStringList());
    }

    void answeringNoCopiesNothing()
    {
        auto window = openWindow();
        m_boxes->answer(MsgAnswer::Ok);
        // Ok dismisses the insert-disk prompt and No answers the ready question, so no copy is
        // made and the button is enabled again.
        m_boxes->answer(MsgAnswer::No);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->shown().size(), 2);
        QVERIFY(childOf<QPushButton>(window.get(), "cmdOK")->isEnabled());
        QCOMPARE(entries(medium("usb1")), QStringList());
    }

    void noMediumGivesTheFailure()
    {
        // Only the fixed disk is mounted, so drive A has no medium; the window still asks both
        // questions and then fails.
        m_volumes->list = {{medium("disk"), QString(), false}};
        auto window = openWindow();
        QVERIFY(childOf<QRadioButton>(window.get(), "opnA")->toolTip().contains(QStringLiteral("未插入")));
        m_boxes->answer(MsgAnswer::Ok);
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->shown().size(), 3);
        QB_COMPARE_BOX(m_boxes->shown().at(2), kFailed, "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QVERIFY(childOf<QPushButton>(window.get(), "cmdOK")->isEnabled());
        QCOMPARE(entries(medium("disk")), QStringList());
    }

    // A chosen folder needs no disk put in: only the ready question.
    void otherFolder()
    {
        fill(3);
        auto window = openWindow();
        m_platform->folderAnswer = medium("disk");
        click(window.get(), "opnOther");
        // Choosing a folder switches the target to Other and makes the folder path the option's
        // tooltip.
        QCOMPARE(window->target(), frmBak::Target::Other);
        QCOMPARE(childOf<QRadioButton>(window.get(), "opnOther")->toolTip(), medium("disk"));
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->texts(), (QStringList{"准备好了?", "备份完毕."}));
        QCOMPARE(contents(medium("disk/Quillbox.mdb")), contents(db()));
    }

    void cancellingTheFolderKeepsTheDrive()
    {
        auto window = openWindow();
        click(window.get(), "opnB");
        // folderAnswer is empty, so the folder dialog counts as cancelled and drive B stays
        // chosen.
        click(window.get(), "opnOther");
        QCOMPARE(m_platform->folderRequests.size(), 1);
        QCOMPARE(window->target(), frmBak::Target::DriveB);
        QVERIFY(childOf<QRadioButton>(window.get(), "opnB")->isChecked());
    }

    void windowReportsAnUnwritableFolder()
    {
        // A plain file is chosen as the backup folder, so the copy must fail without touching it.
        QFile file(medium("disk/notafolder"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto window = openWindow();
        m_platform->folderAnswer = medium("disk/notafolder");
        click(window.get(), "opnOther");
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdOK");
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), kFailed, "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QCOMPARE(entries(medium("disk")), QStringList{"notafolder"});
    }

    void restoreRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "text"
                                   << "所选文件不是云笺百事的数据文件.";
        QTest::newRow("another program's database") << "foreign"
                                                    << "所选文件不是云笺百事的数据文件.";
        QTest::newRow("empty file") << "empty"
                                    << "所选文件不是云笺百事的数据文件.";
        QTest::newRow("scribbled pages") << "scribbled"
                                         << "所选文件已损坏,无法使用.";
        QTest::newRow("cut short") << "truncated"
                                   << "所选文件已损坏,无法使用.";
    }
    void restoreRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // 2000 rows so the backup spans many pages and the damage lands past its start.
        fill(2000);
        const QString file = medium("usb1/Quillbox.mdb");
        if (kind == "text") {
            writeBytes(file, "这不是数据文件\n");
        } else if (kind == "foreign") {
            // A valid SQLite file holding another program's table, closed at the end of its block
            // before the restore reads it.
            SQLite::Database other(QFile::encodeName(file).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            other.exec("CREATE TABLE Songs (Title TEXT); INSERT INTO Songs VALUES ('茉莉花')");
        } else if (kind == "empty") {
            writeBytes(file, QByteArray());
        } else {
            QCOMPARE(db().backupTo(file), Database::CopyError::None);
            QByteArray bytes = bytesOf(file);
            if (kind == "truncated") {
                bytes.truncate(bytes.size() / 2);
            } else {
                // 16 bytes are overwritten every 4096 from offset 8192 (8192, 12288, 16384, ...),
                // so the first 8192 bytes, header included, stay intact and the file still starts
                // like ours.
                for (qsizetype i = 8192; i < bytes.size(); i += 4096)
                    bytes.replace(i, 16, QByteArray(16, '\x5a'));
            }
            writeBytes(file, bytes);
        }
        const QByteArray current = bytesOf(m_db->path());
        const QStringList folder = entries(m_db->folder());

        auto window = openWindow();
        m_platform->openAnswer = file;
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdRestore");
        // The refusal comes before any question: one box only.
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), reason + "\n\n\r数据未恢复,当前的数据文件未作改动.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
        // Called directly, the three kinds that are not ours give NotADatabase and the other two
        // Damaged; neither attempt changes the data file, its folder or its rows.
        QCOMPARE(db().restoreFrom(file), kind == "text" || kind == "foreign" || kind == "empty"
                                             ? Database::CopyError::NotADatabase
                                             : Database::CopyError::Damaged);
        QCOMPARE(bytesOf(m_db->path()), current);
        QCOMPARE(entries(m_db->folder()), folder);
        QCOMPARE(diaryRows(), qlonglong(2000));
    }

    void restoreBringsTheRowsBack()
    {
        fill(50);
        m_db->exec("INSERT INTO Friend (Name) VALUES ('李明')");
        const QString backup = medium("usb1/Quillbox.mdb");
        QCOMPARE(db().backupTo(backup), Database::CopyError::None);
        // The stamp is what the restore question quotes as the backup's time.
        setModified(backup, kBackupTime);
        const QStringList saved = contents(backup);

        m_db->exec("DELETE FROM Diary WHERE rowid > 10");
        m_db->exec("DELETE FROM Friend");
        // Both flags are set so the test can check that a restore clears them.
        appState().DayFeeDone = appState().MonthFeeDone = true;
        // The kept name is taken before the restore, while the data file still holds the changed
        // rows the kept copy must end up with.
        const QString kept = Database::keptCopyPath(m_db->path());
        const QStringList changed = contents(db());

        auto window = openWindow();
        m_platform->openAnswer = backup;
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(window.get(), "cmdRestore");
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(0),
                       "确实要用 2003-01-05 09:30:00 备份的数据文件“" + QDir::toNativeSeparators(backup) +
                           "”替换当前的全部数据?\n\n\r当前的数据文件将另存为 " + QFileInfo(kept).fileName() + ".",
                       "询问信息", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(m_boxes->shown().at(0).request.defaultButton, MsgDefault::Second);
        QB_COMPARE_BOX(m_boxes->shown().at(1),
                       "数据恢复完毕.\n\n\r原来的数据文件已另存为 " + QFileInfo(kept).fileName() + ".", "提示信息",
                       MsgButtons::Ok, MsgIcon::Information);

        // The same connection now reads the restored file, and writes to it.
        QCOMPARE(Database::current(), &db());
        QCOMPARE(diaryRows(), qlonglong(50));
        QCOMPARE(m_db->rows("SELECT Name FROM Friend"), QStringList{"李明"});
        m_db->exec("INSERT INTO Friend (Name) VALUES ('王芳')");
        // The replaced file is kept with the changed rows and passes the integrity check, and the
        // backup itself is left as it was.
        QCOMPARE(contents(kept), changed);
        QCOMPARE(integrity(kept), QStringLiteral("ok"));
        QVERIFY(!appState().DayFeeDone);
        QVERIFY(!appState().MonthFeeDone);
        QCOMPARE(bytesOf(backup).size() > 0, true);
        QCOMPARE(contents(backup), saved);
    }

    void answeringNoRestoresNothing()
    {
        fill(5);
        const QString backup = medium("usb1/Quillbox.mdb");
        QCOMPARE(db().backupTo(backup), Database::CopyError::None);
        m_db->exec("DELETE FROM Diary");
        const QByteArray current = bytesOf(m_db->path());
        auto window = openWindow();
        m_platform->openAnswer = backup;
        // A No to the replace question ends the restore: one box, the same bytes, still no diary
        // rows.
        m_boxes->answer(MsgAnswer::No);
        click(window.get(), "cmdRestore");
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(bytesOf(m_db->path()), current);
        QCOMPARE(diaryRows(), qlonglong(0));
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with init before and
// cleanup after every test.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
