// The file browser: the attribute switches and their inverted rule, the name pattern, the file
// information, the drive list with a volume that cannot be read, and a large folder.
#include "FileAttributes.h"
#include "FileListFilter.h"
#include "FolderListing.h"
#include "TestSupport.h"
#include "ToolsFakes.h"
#include "frmFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <unistd.h>

using namespace FileAttributes;

namespace {

// Writes the content, then reopens the file ReadWrite, which unlike WriteOnly keeps the bytes just
// written, because setFileTime needs an open file. The fixed modification time is what
// clickedFileInformation expects to read back in txtDT.
void makeFile(const QString& path, const QByteArray& content = "hello")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2003, 1, 5), QTime(9, 30, 5)), QFileDevice::FileModificationTime));
}

} // namespace

// Each test gets a fresh frmFile, built in init over one temporary tree shared by all tests. home
// holds the files and the sub folder, usb holds one photo, and HOME points at home, so the window
// opens there.
class TestFileBrowser : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    // HOME as it was before initTestCase, put back by cleanupTestCase so later code in the process
    // sees the real value.
    QByteArray m_oldHome;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<FakeVolumes> m_volumes;
    std::unique_ptr<frmFile> m_window;

    QString home() const { return m_root.filePath("home"); }
    QListView* list() { return childOf<QListView>(m_window.get(), "filFile"); }
    // Names under the list's root index, sorted so the row order of the model does not matter. The
    // sort is case-sensitive: '.' comes before capitals and capitals before small letters, which
    // gives .hidden, Makefile, a.txt, b.doc, ro.txt.
    QStringList listed()
    {
        QStringList names;
        const QModelIndex root = list()->rootIndex();
        for (int row = 0; row < list()->model()->rowCount(root); ++row)
            names << list()->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }
    // Scrolls the row into view before clicking its centre, because the visual rectangle of a row
    // off screen does not lie in the viewport. A name that is not listed fails the test with that
    // name.
    void clickFile(const QString& name)
    {
        const QModelIndex root = list()->rootIndex();
        for (int row = 0; row < list()->model()->rowCount(root); ++row) {
            const QModelIndex index = list()->model()->index(row, 0, root);
            if (index.data().toString() == name) {
                list()->scrollTo(index);
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
                return;
            }
        }
        QFAIL(qPrintable("not listed: " + name));
    }
    // The text of the line edit with this object name in the window, for the size, properties and
    // date boxes.
    QString text(const char* box) { return childOf<QLineEdit>(m_window.get(), QString::fromLatin1(box))->text(); }

private slots:
    void initTestCase()
    {
        QDir root(m_root.path());
        // mkpath makes home and home/sub in one call. sub is the folder that must stay out of the
        // file list and that folderTreeChangesTheList opens.
        QVERIFY(root.mkpath("home/sub"));
        makeFile(root.filePath("home/a.txt"));
        makeFile(root.filePath("home/b.doc"), "0123456789");
        makeFile(root.filePath("home/Makefile"));
        makeFile(root.filePath("home/.hidden"), "abc");
        makeFile(root.filePath("home/ro.txt"));
        // The write bits are taken away only after makeFile, because its reopening for writing
        // would fail on a file that is already read-only.
        QVERIFY(QFile::setPermissions(root.filePath("home/ro.txt"), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(root.mkpath("usb"));
        makeFile(root.filePath("usb/photo.jpg"));
        m_oldHome = qgetenv("HOME");
        // HOME is set before init builds any window, so that every frmFile starts in home.
        qputenv("HOME", QFile::encodeName(home()));
    }
    void cleanupTestCase() { qputenv("HOME", m_oldHome); }
    void init()
    {
        m_boxes = std::make_unique<ScriptedMessages>();
        m_volumes = std::make_unique<FakeVolumes>();
        // Three volumes for the drive box, in this order: the root with no label, usb with a
        // label, and cdrom, a folder that is never created; drivesAndAnUnreadableOne relies on
        // that.
        m_volumes->list = {{m_root.path(), QString(), false},
                           {m_root.filePath("usb"), QStringLiteral("U盘"), true},
                           {m_root.filePath("cdrom"), QStringLiteral("光盘"), true}};
        // The window is built after both fakes exist, and showActive must succeed before the test
        // runs.
        m_window = std::make_unique<frmFile>();
        QVERIFY(showActive(m_window.get()));
    }
    void cleanup()
    {
        // The window is destroyed first, while the fakes still exist. Only then are the unexpected
        // message boxes counted, so a box shown while the window closes counts too.
        m_window.reset();
        QCOMPARE(m_boxes->unexpected(), 0);
        m_volumes.reset();
        m_boxes.reset();
    }

    // attributes of a file, the check boxes clicked in turn, whether the file is listed
    void attributeRule_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("shown");
        // Clicks are box indices: 0 system, 1 hidden, 2 read-only, 3 archive. A plain file has no
        // bits, so it stays shown whatever the switches are.
        QTest::newRow("plain file") << 0 << QList<int>{} << true;
        QTest::newRow("plain file, every box clicked") << 0 << QList<int>{0, 1, 2, 3} << true;
        QTest::newRow("hidden at start") << int(Hidden) << QList<int>{} << false;
        QTest::newRow("system at start") << int(System) << QList<int>{} << false;
        QTest::newRow("read-only at start") << int(ReadOnly) << QList<int>{} << true;
        QTest::newRow("archive at start") << int(Archive) << QList<int>{} << true;
        QTest::newRow("hidden, box clicked") << int(Hidden) << QList<int>{1} << true;
        QTest::newRow("hidden, box clicked twice") << int(Hidden) << QList<int>{1, 1} << false;
        // The start switches are ReadOnly|Archive. Box 3 flips Archive off, so Archive & ~ReadOnly
        // leaves Archive set and the file is hidden; a second click flips it back on.
        QTest::newRow("archive, box clicked once hides") << int(Archive) << QList<int>{3} << false;
        QTest::newRow("archive, box clicked twice") << int(Archive) << QList<int>{3, 3} << true;
        QTest::newRow("read-only, box clicked") << int(ReadOnly) << QList<int>{2} << false;
        // Box 1 adds Hidden to ReadOnly|Archive, so both attributes of the file have their switch
        // on and the file is shown.
        QTest::newRow("hidden and read-only, hidden shown") << int(Hidden | ReadOnly) << QList<int>{1} << true;
        QTest::newRow("hidden and read-only, both clicked") << int(Hidden | ReadOnly) << QList<int>{1, 2} << false;
        QTest::newRow("system and archive, system shown") << int(System | Archive) << QList<int>{0} << true;
        QTest::newRow("every attribute, system and hidden shown")
            << int(System | Hidden | ReadOnly | Archive) << QList<int>{0, 1} << true;
    }
    void attributeRule()
    {
        QFETCH(int, attributes);
        QFETCH(QList<int>, clicks);
        QFETCH(bool, shown);
        // The listing stays empty; it only gives the filter its source model, while the rule
        // itself is checked through switches().
        FolderListing files;
        FileListFilter filter(&files);
        for (int box : clicks)
            filter.invertSwitch(box);
        QCOMPARE(FileAttributes::shown(attributes, filter.switches()), shown);
    }

    void attributeText_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QString>("text");
        // No bits give an empty string; every set bit adds its word and one trailing blank, in the
        // fixed order archive, hidden, read-only, system.
        QTest::newRow("none") << 0 << "";
        QTest::newRow("archive and read-only") << int(Archive | ReadOnly) << "存档 只读 ";
        QTest::newRow("all four") << int(System | Hidden | ReadOnly | Archive) << "存档 隐藏 只读 系统 ";
        QTest::newRow("hidden") << int(Hidden) << "隐藏 ";
    }
    void attributeText()
    {
        QFETCH(int, attributes);
        QFETCH(QString, text);
        QCOMPARE(FileAttributes::text(attributes), text);
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // "*.*" clears all patterns, so every name matches, even one like Makefile with no dot.
        QTest::newRow("*.* takes a name without a dot") << "*.*"
                                                        << "Makefile" << true;
        QTest::newRow("empty takes all") << ""
                                         << "a.txt" << true;
        QTest::newRow("extension") << "*.txt"
                                   << "a.txt" << true;
        QTest::newRow("other extension") << "*.txt"
                                         << "b.doc" << false;
        QTest::newRow("case does not matter") << "*.txt"
                                              << "README.TXT" << true;
        // ";" and runs of blanks both separate patterns, so "b.doc" matches through its second
        // pattern.
        QTest::newRow("two patterns") << "*.txt;*.doc"
                                      << "b.doc" << true;
        QTest::newRow("blank between patterns") << "*.txt *.doc"
                                                << "b.doc" << true;
        // "?" stands for exactly one character, so the two letters of "ab" do not match.
        QTest::newRow("question mark") << "?.txt"
                                       << "ab.txt" << false;
        QTest::newRow("Chinese name") << "日记*"
                                      << "日记2003.txt" << true;
    }
    void pattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        FolderListing files;
        FileListFilter filter(&files);
        filter.setPattern(pattern);
        QCOMPARE(filter.matches(name), matches);
    }

    void opensAtHome()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("文件浏览"));
        QCOMPARE(text("txtPat"), QStringLiteral("*.*"));
        QCOMPARE(childOf<QPushButton>(m_window.get(), "cmdFind")->text(), QStringLiteral("查找(&F)"));
        QCOMPARE(childOf<QPushButton>(m_window.get(), "cmdExit")->text(), QStringLiteral("关闭(&C)"));
        const QStringList captions{" 系统", " 隐藏", " 只读", " 存档"};
        for (int k = 0; k < 4; ++k) {
            auto* box = childOf<QCheckBox>(m_window.get(), QStringLiteral("chkType(%1)").arg(k));
            QCOMPARE(box->text(), captions.at(k));
            QVERIFY(!box->isChecked());
        }
        auto* drives = childOf<QComboBox>(m_window.get(), "drvFile");
        // One entry per fake volume. The window still opens at HOME, not at the first volume.
        QCOMPARE(drives->count(), 3);
        QCOMPARE(drives->currentIndex(), 0);
        QCOMPARE(m_window->folder(), home());
        // Folders and hidden files are not in the list; read-only files are.
        QTRY_COMPARE(listed(), (QStringList{"Makefile", "a.txt", "b.doc", "ro.txt"}));
    }

    void hiddenBoxShowsThenHides()
    {
        // The listing arrives in the background, so every test first waits for the four files
        // before it acts.
        QTRY_COMPARE(listed().size(), 4);
        auto* hidden = childOf<QCheckBox>(m_window.get(), "chkType(1)");
        QTest::mouseClick(hidden, Qt::LeftButton);
        QVERIFY(hidden->isChecked());
        QTRY_COMPARE(listed(), (QStringList{".hidden", "Makefile", "a.txt", "b.doc", "ro.txt"}));
        clickFile(".hidden");
        QCOMPARE(text("txtProp"), QStringLiteral("隐藏 "));
        // The size box shows the byte count: ".hidden" was written with "abc".
        QCOMPARE(text("txtSize"), QStringLiteral("3"));
        QTest::mouseClick(hidden, Qt::LeftButton);
        QTRY_COMPARE(listed(), (QStringList{"Makefile", "a.txt", "b.doc", "ro.txt"}));
        // The system and archive boxes hide nothing here: no file has those attributes.
        QTest::mouseClick(childOf<QCheckBox>(m_window.get(), "chkType(3)"), Qt::LeftButton);
        QTest::mouseClick(childOf<QCheckBox>(m_window.get(), "chkType(0)"), Qt::LeftButton);
        // A plain compare is enough here: flipping a switch refilters at once, and nothing is
        // loaded again.
        QCOMPARE(listed(), (QStringList{"Makefile", "a.txt", "b.doc", "ro.txt"}));
    }

    void readOnlyBoxHides()
    {
        // The superuser may write any file, so ro.txt would not count as read-only.
        if (geteuid() == 0)
            QSKIP("the superuser may write every file: nothing is read-only");
        QTRY_COMPARE(listed().size(), 4);
        clickFile("ro.txt");
        QCOMPARE(text("txtProp"), QStringLiteral("只读 "));
        // Box 2 turns the ReadOnly switch off, so ro.txt leaves the list while the writable files
        // stay.
        QTest::mouseClick(childOf<QCheckBox>(m_window.get(), "chkType(2)"), Qt::LeftButton);
        QTRY_COMPARE(listed(), (QStringList{"Makefile", "a.txt", "b.doc"}));
    }

    void clickedFileInformation()
    {
        QTRY_COMPARE(listed().size(), 4);
        clickFile("b.doc");
        // "0123456789" is ten bytes. The properties box is empty because b.doc is writable and not
        // hidden.
        QCOMPARE(text("txtSize"), QStringLiteral("10"));
        QCOMPARE(text("txtProp"), QString());
        QCOMPARE(text("txtDT"), QStringLiteral("2003-01-05 09:30:05"));
        // The full path joins the folder and the name with a single "/".
        QCOMPARE(m_window->FilePathName, home() + "/b.doc");
    }

    void findUsesThePattern()
    {
        QTRY_COMPARE(listed().size(), 4);
        auto* pattern = childOf<QLineEdit>(m_window.get(), "txtPat");
        pattern->selectAll();
        // The upper-case pattern finds the lower-case a.txt and ro.txt, because matching ignores
        // case.
        QTest::keyClicks(pattern, "*.TXT");
        QCOMPARE(listed().size(), 4); // nothing changes until Find
        QTest::mouseClick(childOf<QPushButton>(m_window.get(), "cmdFind"), Qt::LeftButton);
        QTRY_COMPARE(listed(), (QStringList{"a.txt", "ro.txt"}));
    }

    void drivesAndAnUnreadableOne()
    {
        auto* drives = childOf<QComboBox>(m_window.get(), "drvFile");
        drives->setFocus();
        // Down moves the drive box from index 0 to 1, the usb volume, and the folder follows at
        // once.
        QTest::keyClick(drives, Qt::Key_Down);
        QCOMPARE(m_window->folder(), m_root.filePath("usb"));
        QTRY_COMPARE(listed(), QStringList{"photo.jpg"});
        // A file in a volume's root has one separator before its name.
        clickFile("photo.jpg");
        QCOMPARE(m_window->FilePathName, m_root.filePath("usb/photo.jpg"));

        // Index 2 is cdrom, which was never created. One exclamation box is shown, the box goes
        // back to index 1, and the usb listing is kept.
        QTest::keyClick(drives, Qt::Key_Down);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "存储设备未准备好,请插入磁盘或光盘.", "云笺百事", MsgButtons::Ok,
                       MsgIcon::Exclamation);
        QCOMPARE(drives->currentIndex(), 1);
        QCOMPARE(m_window->folder(), m_root.filePath("usb"));
        QCOMPARE(listed(), QStringList{"photo.jpg"});
    }

    void folderTreeChangesTheList()
    {
        auto* tree = childOf<QTreeView>(m_window.get(), "dirFile");
        // The tree's model must be a QFileSystemModel, so that filePath and index can map between
        // paths and rows.
        auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(folders);
        QCOMPARE(folders->filePath(tree->currentIndex()), home());
        // The file is created after the window has opened, so it only shows up if the sub folder
        // is read when it is chosen.
        makeFile(home() + "/sub/inner.txt");
        const QModelIndex sub = folders->index(home() + "/sub");
        // QFileSystemModel loads folders in the background; the click waits until the sub row has
        // a place on screen.
        QTRY_VERIFY(tree->visualRect(sub).isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(sub).center());
        QCOMPARE(m_window->folder(), home() + "/sub");
        QTRY_COMPARE(listed(), QStringList{"inner.txt"});
    }

    // Every name is listed, also one that is no UTF-8, and what is shown of it is its own.
    void namesThatAreNoUtf8AreListed()
    {
        QTemporaryDir odd;
        // The name is made of raw bytes and created with fopen, so that it reaches the file system
        // unchanged.
        const QByteArray raw = QFile::encodeName(odd.path()) + "/\xff\xfe"
                                                               "bad.txt";
        {
            FILE* made = std::fopen(raw.constData(), "w");
            QVERIFY(made);
            std::fputs("12345", made);
            std::fclose(made);
        }
        makeFile(odd.filePath("good.txt"));
        m_window->setFolder(odd.path());
        // Each unreadable character is expected as QChar 0xFFFD, the Unicode replacement
        // character, followed by the readable "bad.txt".
        const QString shown = QString(QChar(0xFFFD)) + QChar(0xFFFD) + "bad.txt";
        QTRY_COMPARE(listed(), (QStringList{"good.txt", shown}));
        clickFile(shown);
        // A size of 5 comes from "12345", which shows that the click reached the real file behind
        // the replacement characters.
        QCOMPARE(text("txtSize"), QStringLiteral("5"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // A folder that cannot be read (gone, or closed to the user) is said to be so, not shown as
    // empty.
    void unreadableFolderIsSaidToBe()
    {
        QString folder;
        {
            QTemporaryDir gone;
            folder = gone.path();
        }
        // The OK answer is set up before setFolder, because the box is shown inside that call.
        m_boxes->answer(MsgAnswer::Ok);
        m_window->setFolder(folder);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0),
                       "文件夹“" + folder + "”无法读取(没有读取权限,或已不存在),其中的文件不能列出.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
        QCOMPARE(listed(), QStringList());
    }

    // The listing is read in the background: the window answers while 10,000 names come in.
    void largeFolderListsWithoutBlocking()
    {
        QTemporaryDir big;
        for (int i = 0; i < 10000; ++i) {
            // Zero-padded to five digits, for example i = 42 gives "f00042.dat". Each file is left
            // empty and closed when `file` goes out of scope.
            QFile file(big.filePath(QStringLiteral("f%1.dat").arg(i, 5, 10, QLatin1Char('0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_window->setFolder(big.path());
        // Checked straight after setFolder: fewer than all names means the call returned before
        // the listing was complete.
        QVERIFY(listed().size() < 10000);
        // The timeout is 120000 ms, because the whole folder may take long to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 10000, 120000);
        // Closed before the folder goes, so that it does not watch 10,000 files disappear.
        m_window.reset();
    }
};

// QTEST_MAIN gives the test its main function, with the application object that the windows need.
QTEST_MAIN(TestFileBrowser)
#include "tst_filebrowser.moc"
