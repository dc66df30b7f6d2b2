// The log-in dialog, the scrambling routine and the start-up routine around them.
#include "AppState.h"
#include "Database.h"
#include "Startup.h"
#include "TestSupport.h"
#include "UseModule.h"
#include "WindowHost.h"
#include "frmLogin.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Records the object names of the windows that are shown.
class ShowRecorder : public QObject {
public:
    // Names in the order the windows were shown, repeats kept, for any top-level widget in the
    // application.
    QStringList shown;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            shown << watched->objectName();
        // Returning false lets the show event still reach the window.
        return false;
    }
};

// The bytes of a file, to show that start-up left it as it was.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the start-up routine on a data folder; returns its exit code and the windows it showed.
int runStartupIn(const QString& home, QStringList* shown)
{
    // Startup finds its data folder through QUILLBOX_HOME. The recorder is installed on the whole
    // application before the run, so the very first window is caught.
    qputenv("QUILLBOX_HOME", home.toUtf8());
    ShowRecorder recorder;
    qApp->installEventFilter(&recorder);
    const int code = Startup::run(*qApp);
    qApp->removeEventFilter(&recorder);
    qunsetenv("QUILLBOX_HOME");
    // Turned off after each run so that closing a window in a later test does not quit the test
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
    *shown = recorder.shown;
    return code;
}

} // namespace

class tst_login : public QObject {
    Q_OBJECT

private slots:
    void scramble_data();
    void scramble();
    void scrambledTextSurvivesTheFile_data();
    void scrambledTextSurvivesTheFile();
    void dialogLooks();
    void password_data();
    void password();
    void wrongPasswordSelectsAllAndStaysOpen();
    void unlimitedAttempts();
    void givingUp_data();
    void givingUp();
    void emptyPasswordTable();
    void unreadablePasswordTable();
    void startupRefusesAFileItCannotUse_data();
    void startupRefusesAFileItCannotUse();
    void startupRefusesADamagedFileAfterTheLogIn();
    void startupOffersTheCopyLeftBesideAMissingFile();
    void startupEndsWhenLogInIsGivenUp();
    void startupShowsSplashThenMain();

private:
    // The text goes into Unknown exactly as given, replacing any row already there; callers
    // scramble it first when they want a real password.
    void storePassword(TempDatabase& db, const QString& stored)
    {
        db.exec(QStringLiteral("DELETE FROM Unknown"));
        db.exec(QStringLiteral("INSERT INTO Unknown (txt) VALUES (?)"), {stored});
    }
};

// clang-format off
void tst_login::scramble_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("scrambled");
    QTest::newRow("empty") << QString() << QString();
    // Each character's code grows by its position counted from 1: a+1 = b, b+2 = d, c+3 = f.
    QTest::newRow("abc") << "abc" << "bdf";
    QTest::newRow("one letter") << "A" << "B";
    // The blank (32) plus 1 gives 33, "!"; "a" (97) plus 2 gives 99, "c".
    QTest::newRow("blank first") << " a" << "!c";
    QTest::newRow("blank last") << "a " << "b\"";
    QTest::newRow("digits") << "123" << "246";
    // 126 + 1 = 127; the result is not limited to printable characters.
    QTest::newRow("tilde to DEL") << "~" << QString(QChar(127));
    // 0xFE+1 = 0xFF and 0xFE+2 = 0x100: codes do not wrap at 255.
    QTest::newRow("past 255") << QString(QChar(0xFE)) + QChar(0xFE) << QString(QChar(0xFF)) + QChar(0x100);
    QTest::newRow("chinese") << "口令" << QString(QChar(0x53E3 + 1)) + QChar(0x4EE4 + 2);
    // A code just below the surrogates moves past them rather than into them.
    QTest::newRow("below surrogates") << QString(QChar(0xD7FF)) << QString(QChar(0xE000));
}
// clang-format on

void tst_login::scramble()
{
    QFETCH(QString, plain);
    QFETCH(QString, scrambled);
    QCOMPARE(ScramblePassword(plain), scrambled);
}

// clang-format off
void tst_login::scrambledTextSurvivesTheFile_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("ascii") << "secret";
    QTest::newRow("chinese") << "我的口令";
    // 0xFFF0 plus 1 and 2 sits near the top of the basic plane, and 0xD7FE plus 3 and 4 would land
    // inside the surrogates. The emoji row puts a surrogate pair into the input.
    QTest::newRow("high bmp") << QString(QChar(0xFFF0)) + QChar(0xFFF0) + QChar(0xD7FE) + QChar(0xD7FE);
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80x");
}
// clang-format on

void tst_login::scrambledTextSurvivesTheFile()
{
    // Whatever the scrambling yields must come back from the file unchanged, or the log-in would
    // refuse the very password that was stored.
    QFETCH(QString, plain);
    TempDatabase db;
    const QString scrambled = ScramblePassword(plain);
    for (const QChar c : scrambled)
        QVERIFY2(!c.isSurrogate() || scrambled.isValidUtf16(), "scrambled text is not valid UTF-16");
    QVERIFY(scrambled.isValidUtf16());
    storePassword(db, scrambled);
    QCOMPARE(db.scalar(QStringLiteral("SELECT txt FROM Unknown")).toString(), scrambled);

    ScriptedMessages messages;
    frmLogin login;
    // typeText sends non-ASCII characters as input-method commits, so Chinese and emoji arrive as
    // a user's typing would.
    typeText(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), plain);
    // Checking the box first means a failure here points at the typing, not at the password
    // compare.
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), plain);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(login.LoggedIn);
    QCOMPARE(messages.shown().size(), 0);
}

void tst_login::dialogLooks()
{
    TempDatabase db;
    // FakePlatform supplies the desktop user name that the dialog puts into txtUserName.
    FakePlatform desktop;
    desktop.userName = QStringLiteral("张三");
    frmLogin login;
    QCOMPARE(login.windowTitle(), QStringLiteral("登录"));
    QCOMPARE(login.findChild<QLabel*>(QStringLiteral("lblLabels(0)"))->text(), QStringLiteral("用户名(&U):"));
    QCOMPARE(login.findChild<QLabel*>(QStringLiteral("lblLabels(1)"))->text(), QStringLiteral("口令(&Q):"));
    auto* user = login.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QCOMPARE(user->text(), QStringLiteral("张三"));
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* cancel = login.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QCOMPARE(ok->text(), QStringLiteral("确定(&K)"));
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("关闭(&O)"));
    // The shortcuts come from the & marks in the button texts.
    QCOMPARE(cancel->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
    QCOMPARE(ok->shortcut(), QKeySequence(QStringLiteral("Alt+K")));
    QVERIFY(login.findChild<QLabel*>(QStringLiteral("picIcon")));
    QVERIFY(!login.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
    QVERIFY(login.findChild<QWidget*>(QStringLiteral("Adodc")));
    QVERIFY(!login.LoggedIn);

    // With no user name the box starts empty.
    desktop.userName.clear();
    frmLogin nameless;
    QVERIFY(nameless.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text().isEmpty());
}

// clang-format off
void tst_login::password_data()
{
    QTest::addColumn<QString>("stored"); // exactly as kept in the file
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // Stored values are kept in their scrambled form, as the file holds them.
    const QString secret = ScramblePassword(QStringLiteral("Secret"));
    QTest::newRow("right") << secret << "Secret" << true;
    QTest::newRow("other case") << secret << "secret" << false;
    QTest::newRow("all capitals") << secret << "SECRET" << false;
    QTest::newRow("blank before typed") << secret << " Secret" << false;
    QTest::newRow("blank after typed") << secret << "Secret " << false;
    // Blanks around the stored text are trimmed, while blanks in what is typed count as
    // characters.
    QTest::newRow("blanks around stored") << "  " + secret + "   " << "Secret" << true;
    QTest::newRow("too short") << secret << "Secre" << false;
    // Typing the stored text fails because it is scrambled again before the compare.
    QTest::newRow("unscrambled text typed") << secret << secret << false;
    QTest::newRow("empty stored, empty typed") << QString() << QString() << true;
    // A stored value of only blanks counts as the empty password, but a typed blank does not.
    QTest::newRow("blank stored, empty typed") << "   " << QString() << true;
    QTest::newRow("empty stored, blank typed") << QString() << " " << false;
    QTest::newRow("empty stored, text typed") << QString() << "x" << false;
    QTest::newRow("stored, empty typed") << secret << QString() << false;
    QTest::newRow("chinese") << ScramblePassword(QStringLiteral("芝麻开门")) << "芝麻开门" << true;
    QTest::newRow("chinese wrong") << ScramblePassword(QStringLiteral("芝麻开门")) << "芝麻关门" << false;
}
// clang-format on

void tst_login::password()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    TempDatabase db;
    storePassword(db, stored);
    ScriptedMessages messages;
    frmLogin login;
    login.show();
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    typeText(password, typed);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);

    QCOMPARE(login.LoggedIn, accepted);
    // Acceptance hides the dialog; a refusal leaves it shown.
    QCOMPARE(login.isHidden(), accepted);
    if (accepted) {
        QCOMPARE(messages.shown().size(), 0);
        QCOMPARE(login.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(messages.shown().size(), 1);
        QB_COMPARE_BOX(messages.shown().at(0), "口令错误，请重新输入！", "云笺百事", MsgButtons::Ok,
                       MsgIcon::Information);
    }
    // No message box appeared that the script did not expect.
    QCOMPARE(messages.unexpected(), 0);
}

void tst_login::wrongPasswordSelectsAllAndStaysOpen()
{
    TempDatabase db;
    storePassword(db, ScramblePassword(QStringLiteral("right")));
    ScriptedMessages messages;
    frmLogin login;
    QVERIFY(showActive(&login));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(password, QStringLiteral("wrong"));
    // The cursor is moved into the middle first, so the full selection after the refusal must come
    // from the dialog.
    password->setCursorPosition(2);
    QTest::keyClick(password, Qt::Key_Return); // Enter presses the default button

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("口令错误，请重新输入！")});
    QVERIFY(!login.LoggedIn);
    QVERIFY(login.isVisible());
    QCOMPARE(login.focusWidget(), password);
    QCOMPARE(password->selectedText(), QStringLiteral("wrong"));

    // The next typing replaces the whole text.
    QTest::keyClicks(password, QStringLiteral("right"));
    QCOMPARE(password->text(), QStringLiteral("right"));
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(login.LoggedIn);
    QVERIFY(login.isHidden());
    // Still one box: the right password logs in without a message.
    QCOMPARE(messages.shown().size(), 1);
}

void tst_login::unlimitedAttempts()
{
    TempDatabase db;
    storePassword(db, ScramblePassword(QStringLiteral("pw")));
    ScriptedMessages messages;
    frmLogin login;
    login.show();
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // Twenty-five wrong tries each bring one box and leave the dialog open; the count never locks
    // it, and the right password still works afterwards.
    for (int attempt = 0; attempt < 25; ++attempt) {
        password->setText(QStringLiteral("no%1").arg(attempt));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(login.isVisible());
    }
    QCOMPARE(messages.shown().size(), 25);
    password->setText(QStringLiteral("pw"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(login.LoggedIn);
}

// clang-format off
void tst_login::givingUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close button") << "close";
    QTest::newRow("window frame") << "frame";
}
// clang-format on

void tst_login::givingUp()
{
    QFETCH(QString, how);
    TempDatabase db; // the stored password is the empty one, which would log in
    ScriptedMessages messages;
    frmLogin login;
    QVERIFY(showActive(&login));
    // Escape, the Close button and closing the window itself must all leave without logging in.
    if (how == QLatin1String("escape"))
        QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    else
        QVERIFY(login.close());
    QVERIFY(!login.LoggedIn);
    QVERIFY(login.isHidden());
    QCOMPARE(messages.shown().size(), 0);
}

void tst_login::emptyPasswordTable()
{
    TempDatabase db;
    // The table exists but holds no row: a Stop box, and the dialog stays open.
    db.exec(QStringLiteral("DELETE FROM Unknown"));
    ScriptedMessages messages;
    frmLogin login;
    login.show();
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!login.LoggedIn);
    QVERIFY(login.isVisible());
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0),
                   "数据文件中没有登录口令，无法登录。\n请用备份的数据文件 Quillbox.mdb 替换它后再启动程序。",
                   "云笺百事", MsgButtons::Ok, MsgIcon::Stop);
}

void tst_login::unreadablePasswordTable()
{
    TempDatabase db;
    // With the table dropped the read fails, which gives a different Stop box from the empty
    // table.
    db.exec(QStringLiteral("DROP TABLE Unknown"));
    ScriptedMessages messages;
    frmLogin login;
    login.show();
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!login.LoggedIn);
    QVERIFY(login.isVisible());
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0),
                   "无法读取数据文件中的登录口令，无法登录。\n请检查数据文件 Quillbox.mdb，或用备份的数据文件替换它。",
                   "云笺百事", MsgButtons::Ok, MsgIcon::Stop);
}

void tst_login::startupRefusesAFileItCannotUse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a database") << "foreign"
                                    << "数据文件 Quillbox.mdb 不是本系统的数据库文件，程序无法使用它。\n"
                                       "请检查该文件，或将其移走后重新启动程序。";
    QTest::newRow("held by another copy") << "held"
                                          << "数据文件 Quillbox.mdb 正被另一个运行中的云笺百事使用。\n"
                                             "请先关闭那个程序，再启动本程序。";
    QTest::newRow("a folder of that name") << "folder"
                                           << "无法打开数据文件 Quillbox.mdb：程序目录中与它同名的是一个文件夹。\n"
                                              "请将该文件夹改名或移走后重新启动程序。";
}

// A file that is not ours, or that another running copy holds, is reported and left as it was;
// no log-in follows.
void tst_login::startupRefusesAFileItCannotUse()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Quillbox.mdb"));
    std::unique_ptr<Database> other;
    if (kind == "held") {
        other = Database::open(path);
        QVERIFY(other);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("这不是数据库\n"));
    }
    // A snapshot of the bytes before start-up, compared at the end to show the file was left
    // untouched.
    const QByteArray bytes = bytesOf(path);

    ScriptedMessages messages;
    QStringList shown;
    // A non-zero exit, no window of any kind, and exactly one Stop box.
    QVERIFY(runStartupIn(home.path(), &shown) != 0);
    QCOMPARE(shown, QStringList());
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), message, "云笺百事", MsgButtons::Ok, MsgIcon::Stop);
    QCOMPARE(bytesOf(path), bytes);
    QCOMPARE(QFileInfo(path).isDir(), kind == "folder");
}

void tst_login::startupOffersTheCopyLeftBesideAMissingFile()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Quillbox.mdb"));
    const QString copy = home.filePath(QStringLiteral("Quillbox-20030105-093000.mdb"));
    {
        auto db = Database::open(copy);
        QVERIFY(db);
        QVERIFY(db->execute(QStringLiteral("INSERT INTO Friend (Name) VALUES ('李明')")));
    }
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The modification time is set to the same moment as the name, and the question shows that
        // time in brackets.
        QVERIFY(file.setFileTime(QDateTime(QDate(2003, 1, 5), QTime(9, 30)), QFileDevice::FileModificationTime));
    }
    const QString question =
        QStringLiteral("数据文件 Quillbox.mdb 不见了，但同一文件夹中留有一份完好的副本：\n"
                       "Quillbox-20030105-093000.mdb（2003-01-05 09:30:00）\n"
                       "它可能是上次备份或恢复中断时留下的。要把这份副本放回原处继续使用吗？\n\n"
                       "选“否”将退出程序，文件夹中的文件保持原样；如要从空的数据文件开始，请先将这些副本移走。");

    // No: the program ends and makes no empty file in its place.
    ScriptedMessages messages;
    messages.answer(MsgAnswer::No);
    QStringList shown;
    // No gives exit code 1, with no window and no empty data file made in place of the missing
    // one.
    QCOMPARE(runStartupIn(home.path(), &shown), 1);
    QCOMPARE(shown, QStringList());
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0), question, "询问信息", MsgButtons::YesNo, MsgIcon::Question);
    QVERIFY(!QFileInfo::exists(path));

    // Yes: the copy is put back under the name and stays where it was.
    messages.answer(MsgAnswer::Yes);
    // The Yes answer is tried through recoverMissingFile alone. The copy still exists afterwards,
    // so it was copied back rather than moved.
    QVERIFY(Startup::recoverMissingFile(path));
    auto db = Database::open(path);
    QVERIFY(db);
    QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM Friend")).toString(), QStringLiteral("李明"));
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(messages.shown().size(), 2);
    QCOMPARE(messages.unexpected(), 0);
}

void tst_login::startupRefusesADamagedFileAfterTheLogIn()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Quillbox.mdb"));
    // makeDamagedFile comes from TestSupport.
    QVERIFY(makeDamagedFile(path));
    const QByteArray bytes = bytesOf(path);

    ScriptedMessages messages;
    // The log-in comes up at once; the damage found meanwhile stops the program before the main window.
    QTimer::singleShot(0, [] {
        QWidget* login = QApplication::activeModalWidget();
        QVERIFY(login);
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QStringList shown;
    QVERIFY(runStartupIn(home.path(), &shown) != 0);
    // Only the log-in was shown; the damage stops start-up before the splash or main window.
    QCOMPARE(shown, QStringList{QStringLiteral("frmLogin")});
    QCOMPARE(messages.shown().size(), 1);
    QB_COMPARE_BOX(messages.shown().at(0),
                   "数据文件 Quillbox.mdb 已损坏，无法读取。\n请用备份的数据文件替换它后重新启动程序。", "云笺百事",
                   MsgButtons::Ok, MsgIcon::Stop);
    QCOMPARE(bytesOf(path), bytes);
}

void tst_login::startupEndsWhenLogInIsGivenUp()
{
    QTemporaryDir home;
    ScriptedMessages messages;
    QTimer::singleShot(0, [] {
        QWidget* login = QApplication::activeModalWidget();
        QVERIFY(login);
        QTest::keyClick(login, Qt::Key_Escape);
    });
    QStringList shown;
    // Giving up at the log-in ends with 0, no message, and the newly created data file stays in
    // the folder.
    QCOMPARE(runStartupIn(home.path(), &shown), 0);
    QCOMPARE(shown, QStringList{QStringLiteral("frmLogin")});
    QCOMPARE(messages.shown().size(), 0);
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("Quillbox.mdb"))));
}

void tst_login::startupShowsSplashThenMain()
{
    QTemporaryDir home;
    ScriptedMessages messages;
    // A new file's password is the empty one: OK logs in at once.
    QTimer::singleShot(0, [] {
        QWidget* login = QApplication::activeModalWidget();
        QVERIFY(login);
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QPointer<QWidget> mainWindow;
    // Checks every 20 ms for the visible main window and closes it, which lets Startup::run
    // return.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&mainWindow] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMain") && w->isVisible()) {
                mainWindow = w;
                w->close();
            }
    });
    closer.start();
    QStringList shown;
    const int code = runStartupIn(home.path(), &shown);
    closer.stop();

    QCOMPARE(code, 0);
    // At least three windows were shown, and the first three came in this order.
    QVERIFY(shown.size() >= 3);
    QCOMPARE(shown.mid(0, 3),
             (QStringList{QStringLiteral("frmLogin"), QStringLiteral("frmSplash"), QStringLiteral("frmMain")}));
    // The QPointer is null, so the main window was deleted after it closed.
    QVERIFY(mainWindow.isNull()); // the start-up routine let go of it
    QCOMPARE(messages.shown().size(), 0);
}

QTEST_MAIN(tst_login)
#include "tst_login.moc"
