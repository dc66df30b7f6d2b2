// The password change: the old-password check on leaving its box and on Confirm, the new
// entries, what is stored, and the dialog around it.
#include "TestSupport.h"
#include "UseModule.h"
#include "WindowHost.h"
#include "frmLogin.h"
#include "frmUnknown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kWrong = QStringLiteral("口令误,请重新输入!");
const QString kMismatch = QStringLiteral("前后口令不一致,请重新输入!");
const QString kChanged = QStringLiteral("口令修改成功.");

struct Dialog {
    // Members are initialised in declaration order, so the window exists before the findChild
    // lookups below run on it; a name the form lacks leaves that pointer null.
    QPointer<frmUnknown> window = new frmUnknown;
    QLineEdit* oldBox = window->findChild<QLineEdit*>(QStringLiteral("txtOldPwd"));
    QLineEdit* new1 = window->findChild<QLineEdit*>(QStringLiteral("txtNewPwd1"));
    QLineEdit* new2 = window->findChild<QLineEdit*>(QStringLiteral("txtNewPwd2"));
    QPushButton* ok = window->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QPushButton* cancel = window->findChild<QPushButton*>(QStringLiteral("cmdCancel"));

    // The QPointer reads null once the widget has been deleted elsewhere, so this then deletes
    // nullptr, which does nothing, instead of deleting the widget a second time.
    ~Dialog() { delete window.data(); }

    // Leaves the old-password box the way a user does, with Tab.
    void leaveOldBox()
    {
        // Focus is placed first with a reason other than Tab, so the Tab key that follows is what
        // moves focus out of the box with a tab reason, the case that runs the old-password check
        // (see leavingForAnotherWindowIsNotLeavingTheBox).
        oldBox->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(oldBox, Qt::Key_Tab);
    }
};

} // namespace

class tst_password : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void initialState();
    void change_data();
    void change();
    void newEntriesTakeTwelveCharacters();
    void staysOpenAndNextConfirmNeedsTheNewPassword();
    void emptyNewPasswordLetsEmptyLogInThrough();
    void confirmStraightFromTheOldBoxOnlyOpensTheNewBoxes();
    void changedPasswordIsTheLogInPassword();
    void leavingForAnotherWindowIsNotLeavingTheBox();
    void goingForTheCloseButtonIsNotLeavingTheBox();
    void escapeDoesNotClose();
    void closeButtonUnloads();
    void emptyPasswordTable();
    void unreadablePasswordTable();

private:
    // Made by init before each test function and dropped by cleanup after it, so every test starts
    // from a new TempDatabase object.
    std::unique_ptr<TempDatabase> m_db;
    void store(const QString& plain)
    {
        // The UPDATE has no WHERE clause, so it rewrites the txt of every row and adds none; on an
        // empty table it stores nothing.
        m_db->exec(QStringLiteral("UPDATE Unknown SET txt = ?"), {ScramblePassword(plain)});
    }
    // scalar yields one value, the txt of the first row the query returns.
    QString stored() { return m_db->scalar(QStringLiteral("SELECT txt FROM Unknown")).toString(); }
};

void tst_password::init()
{
    // QtTest calls init before each test function, and once before each data row of change.
    m_db = std::make_unique<TempDatabase>();
}

void tst_password::cleanup()
{
    m_db.reset();
}

void tst_password::initialState()
{
    Dialog d;
    QCOMPARE(d.window->windowTitle(), QStringLiteral("更改口令"));
    QCOMPARE(d.window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("请输入原口令:"));
    QCOMPARE(d.window->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("请输入新口令:"));
    QCOMPARE(d.window->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("请确认新口令:"));
    QVERIFY(d.oldBox->isEnabled());
    QVERIFY(!d.new1->isEnabled());
    QVERIFY(!d.new2->isEnabled());
    // Every entry box masks what is typed.
    for (QLineEdit* box : {d.oldBox, d.new1, d.new2})
        QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(d.ok->text(), QStringLiteral("确认(&O)"));
    QCOMPARE(d.cancel->text(), QStringLiteral("关闭(&C)"));
    QVERIFY(d.ok->isEnabled());
    QVERIFY(d.cancel->isEnabled());
    QVERIFY(d.window->findChild<QWidget*>(QStringLiteral("Adodc")));
}

// clang-format off
void tst_password::change_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typedOld");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QStringList>("onLeave");   // boxes shown when leaving txtOldPwd
    QTest::addColumn<bool>("unlocked");         // new-password boxes enabled afterwards
    QTest::addColumn<QStringList>("onConfirm"); // boxes shown by Confirm
    QTest::addColumn<QString>("focusAfter");    // box holding the focus after Confirm
    QTest::addColumn<QString>("storedPlain");   // the password the table holds at the end

    QTest::newRow("right old, same new") << "old" << "old" << "new" << "new" << QStringList() << true
                                         << QStringList{kChanged} << "" << "new";
    // Both entries trim to the same text: " new " and "new  " each become "new", so they match and
    // "new" is stored.
    QTest::newRow("blanks around new dropped")
        << "old" << "old" << " new " << "new  " << QStringList() << true << QStringList{kChanged} << "" << "new";
    QTest::newRow("empty new in both") << "old" << "old" << "" << "" << QStringList() << true
                                       << QStringList{kChanged} << "" << "";
    // "  " trims to empty, which matches the empty second entry, so the empty password is stored.
    QTest::newRow("blank new is empty") << "old" << "old" << "  " << "" << QStringList() << true
                                        << QStringList{kChanged} << "" << "";
    QTest::newRow("entries differ") << "old" << "old" << "new1" << "new2" << QStringList() << true
                                    << QStringList{kMismatch} << "txtNewPwd1" << "old";
    // The entries are compared case-sensitively: "New" differs from "new", so the mismatch message
    // shows and focus returns to the first new box.
    QTest::newRow("entries differ in case") << "old" << "old" << "New" << "new" << QStringList() << true
                                            << QStringList{kMismatch} << "txtNewPwd1" << "old";
    QTest::newRow("wrong old") << "old" << "olx" << "new" << "new" << QStringList{kWrong} << false
                               << QStringList{kWrong} << "txtOldPwd" << "old";
    // The old-password check is case-sensitive too: "OLD" is refused on leaving and again on
    // Confirm.
    QTest::newRow("old in capitals") << "old" << "OLD" << "new" << "new" << QStringList{kWrong} << false
                                     << QStringList{kWrong} << "txtOldPwd" << "old";
    // Leaving the box trims the old password; Confirm takes it as typed.
    QTest::newRow("blanks around old") << "old" << " old " << "new" << "new" << QStringList() << true
                                       << QStringList{kWrong} << "txtOldPwd" << "old";
    // With an empty stored password, an empty old entry passes both checks.
    QTest::newRow("empty current, empty old")
        << "" << "" << "abc" << "abc" << QStringList() << true << QStringList{kChanged} << "" << "abc";
    // " " trims to empty on leaving, which matches the empty stored password and unlocks the new
    // boxes, but Confirm compares " " as typed against empty and refuses it, so nothing changes.
    QTest::newRow("empty current, blank old")
        << "" << " " << "abc" << "abc" << QStringList() << true << QStringList{kWrong} << "txtOldPwd" << "";
    QTest::newRow("chinese") << "旧口令" << "旧口令" << "新口令" << "新口令" << QStringList() << true
                             << QStringList{kChanged} << "" << "新口令";
}
// clang-format on

void tst_password::change()
{
    QFETCH(QString, current);
    QFETCH(QString, typedOld);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QStringList, onLeave);
    QFETCH(bool, unlocked);
    QFETCH(QStringList, onConfirm);
    QFETCH(QString, focusAfter);
    QFETCH(QString, storedPlain);

    // Set before the dialog is created or shown, so every check it makes sees this password.
    store(current);
    // Created before the dialog acts, so every message box shown from here on is recorded.
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    d.oldBox->setFocus();
    typeText(d.oldBox, typedOld);
    d.leaveOldBox();
    QCOMPARE(messages.texts(), onLeave);
    for (const auto& shown : messages.shown())
        QB_COMPARE_BOX(shown, kWrong, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
    QCOMPARE(d.new1->isEnabled(), unlocked);
    QCOMPARE(d.new2->isEnabled(), unlocked);
    // When the old password passes, focus moves straight into the first new box.
    if (unlocked)
        QCOMPARE(d.window->focusWidget(), d.new1);
    // Forgets the leave-time messages so the next comparison sees only what Confirm shows.
    messages.clear();

    if (unlocked) {
        typeText(d.new1, new1);
        QTest::keyClick(d.new1, Qt::Key_Tab);
        typeText(d.new2, new2);
    } else {
        // Locked boxes take no typing; what they hold does not matter to a wrong old password.
        d.new1->setText(new1);
        d.new2->setText(new2);
    }
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(messages.texts(), onConfirm);
    // Every row expects exactly one Confirm message, so at(0) exists whenever the dialog shows it.
    const MessageRequest& box = messages.shown().at(0).request;
    QCOMPARE(box.title, QStringLiteral("提示信息"));
    QCOMPARE(box.buttons, MsgButtons::Ok);
    // Only the wrong-old message takes the stop icon; the mismatch and success messages both take
    // the information icon, as in the "entries differ" row.
    QCOMPARE(box.icon, onConfirm.first() == kWrong ? MsgIcon::Stop : MsgIcon::Information);
    // An empty focusAfter, as in every successful row, leaves focus unchecked.
    if (!focusAfter.isEmpty())
        QCOMPARE(d.window->focusWidget()->objectName(), focusAfter);

    // On refusal the stored password stays the one set by store, so rows such as "wrong old"
    // expect "old" back.
    QCOMPARE(stored(), ScramblePassword(storedPlain));
    // A change rewrites the single row and never inserts a second.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Unknown")).toInt(), 1);
    // The dialog stays open, whatever happened, and the boxes keep their texts.
    QVERIFY(d.window);
    QVERIFY(d.window->isVisible());
    // The old box keeps its text exactly as typed, blanks included, even though leaving it trims
    // for the check.
    QCOMPARE(d.oldBox->text(), typedOld);
    QCOMPARE(messages.unexpected(), 0);
}

void tst_password::newEntriesTakeTwelveCharacters()
{
    Dialog d;
    QCOMPARE(d.new1->maxLength(), 12);
    QCOMPARE(d.new2->maxLength(), 12);
    // The boxes start disabled, as initialState shows, and a disabled box takes no typed keys, so
    // they are enabled by hand before typing.
    d.new1->setEnabled(true);
    d.new2->setEnabled(true);
    QTest::keyClicks(d.new1, QStringLiteral("abcdefghijklmnop"));
    QTest::keyClicks(d.new2, QStringLiteral("123456789012345"));
    // Sixteen letters typed, the first twelve kept.
    QCOMPARE(d.new1->text(), QStringLiteral("abcdefghijkl"));
    // Fifteen digits typed, likewise cut to twelve.
    QCOMPARE(d.new2->text(), QStringLiteral("123456789012"));
}

void tst_password::staysOpenAndNextConfirmNeedsTheNewPassword()
{
    store(QStringLiteral("old"));
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    typeText(d.oldBox, QStringLiteral("old"));
    d.leaveOldBox();
    typeText(d.new1, QStringLiteral("new"));
    typeText(d.new2, QStringLiteral("new"));
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{kChanged});
    QCOMPARE(stored(), ScramblePassword(QStringLiteral("new")));

    // The same entries again: the old password is no longer the stored one.
    QTest::mouseClick(d.ok, Qt::LeftButton);
    // The old box still holds "old", but the stored password is now "new", so the second Confirm
    // refuses and stores nothing.
    QCOMPARE(messages.texts(), (QStringList{kChanged, kWrong}));
    QCOMPARE(stored(), ScramblePassword(QStringLiteral("new")));

    // With the old box changed to the new password, it goes through; the boxes stay unlocked.
    d.oldBox->setText(QStringLiteral("new"));
    d.new1->setText(QStringLiteral("third"));
    d.new2->setText(QStringLiteral("third"));
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(messages.texts(), (QStringList{kChanged, kWrong, kChanged}));
    QCOMPARE(stored(), ScramblePassword(QStringLiteral("third")));
    // The new boxes stay enabled after a successful change.
    QVERIFY(d.new1->isEnabled());
    QVERIFY(d.window->isVisible());
}

void tst_password::emptyNewPasswordLetsEmptyLogInThrough()
{
    store(QStringLiteral("old"));
    ScriptedMessages messages;
    {
        // Scoped so the dialog is destroyed before the login form reads the table.
        Dialog d;
        QVERIFY(showActive(d.window));
        typeText(d.oldBox, QStringLiteral("old"));
        d.leaveOldBox();
        // Both new boxes are left empty, so the empty password is what gets stored.
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{kChanged});
    }
    QCOMPARE(stored(), QString());
    frmLogin login;
    login.show();
    // The login's password box is never filled, so its empty entry has to match the stored empty
    // password.
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(login.LoggedIn);
}

// Confirm pressed by its access key, or clicked, before the old-password box was left: the new
// boxes were never open to type into, so nothing is stored; they open instead.
void tst_password::confirmStraightFromTheOldBoxOnlyOpensTheNewBoxes()
{
    store(QStringLiteral("old"));
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    d.oldBox->setFocus();
    typeText(d.oldBox, QStringLiteral("old"));
    // click() presses the button without moving focus, so the old box never sends a focus-out;
    // Confirm runs the old-password check itself and, on a pass, only unlocks the new boxes.
    d.ok->click(); // what its access key does: a click that leaves the focus where it is
    QVERIFY(messages.texts().isEmpty());
    // That first Confirm stores nothing.
    QCOMPARE(stored(), ScramblePassword(QStringLiteral("old")));
    QVERIFY(d.new1->isEnabled() && d.new2->isEnabled());
    QCOMPARE(d.window->focusWidget(), d.new1);
    typeText(d.new1, QStringLiteral("abc"));
    typeText(d.new2, QStringLiteral("abc"));
    // Now the entries match and Confirm stores them.
    QTest::mouseClick(d.ok, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{kChanged});
    QCOMPARE(stored(), ScramblePassword(QStringLiteral("abc")));
}

void tst_password::changedPasswordIsTheLogInPassword()
{
    // No store() call here, so the dialog checks against the password the new database holds.
    ScriptedMessages messages;
    {
        Dialog d;
        QVERIFY(showActive(d.window));
        d.leaveOldBox(); // the first password of a new file is the empty one
        // A mixed Latin and Han password with a space, to show it reaches the login unchanged.
        typeText(d.new1, QStringLiteral("Zhima 开门"));
        typeText(d.new2, QStringLiteral("Zhima 开门"));
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{kChanged});
    }
    frmLogin wrong;
    wrong.show();
    // Differs only in the case of its first letter; the login comparison is case-sensitive and
    // refuses it.
    wrong.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("zhima 开门"));
    QTest::mouseClick(wrong.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!wrong.LoggedIn);

    frmLogin right;
    right.show();
    // Typed exactly as set in the dialog, so the login succeeds.
    typeText(right.findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("Zhima 开门"));
    QTest::mouseClick(right.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(right.LoggedIn);
}

void tst_password::leavingForAnotherWindowIsNotLeavingTheBox()
{
    // Switching to another window (a message box, another program) does not check the password.
    store(QStringLiteral("old"));
    ScriptedMessages messages;
    Dialog d;
    // The window is never shown; focus events are sent to the box directly so their reason can be
    // chosen.
    typeText(d.oldBox, QStringLiteral("ol"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(d.oldBox, &away);
    QCOMPARE(messages.shown().size(), 0);
    // The same box left with a Tab reason does run the check, and "ol" is refused.
    QFocusEvent tabbed(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d.oldBox, &tabbed);
    QCOMPARE(messages.texts(), QStringList{kWrong});
}

void tst_password::goingForTheCloseButtonIsNotLeavingTheBox()
{
    store(QStringLiteral("old"));
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    d.oldBox->setFocus();
    typeText(d.oldBox, QStringLiteral("ol"));
    // Mouse focus going to the close button does not count as leaving, so "ol" is not checked yet.
    d.cancel->setFocus(Qt::MouseFocusReason);
    QCOMPARE(d.window->focusWidget(), d.cancel);
    QCOMPARE(messages.shown().size(), 0);
    // Any other control does check it.
    d.oldBox->setFocus();
    // The same mouse reason towards Confirm does run the check.
    d.ok->setFocus(Qt::MouseFocusReason);
    QCOMPARE(messages.texts(), QStringList{kWrong});
}

void tst_password::escapeDoesNotClose()
{
    Dialog d;
    QVERIFY(showActive(d.window));
    QTest::keyClick(d.oldBox, Qt::Key_Escape);
    QVERIFY(d.window->isVisible());
    // Enter in a box presses no button either.
    ScriptedMessages messages;
    QTest::keyClick(d.oldBox, Qt::Key_Return);
    QVERIFY(d.window->isVisible());
    QCOMPARE(messages.shown().size(), 0);
}

void tst_password::closeButtonUnloads()
{
    WindowHost& host = WindowHost::instance();
    // Registers the factory the host uses to build this window by name.
    host.registerWindow(QStringLiteral("frmUnknown"), [] { return new frmUnknown; });
    QPointer<QWidget> window = host.show(QStringLiteral("frmUnknown"));
    QVERIFY(window);
    // The host shows it application-modal.
    QCOMPARE(window->windowModality(), Qt::ApplicationModal);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    // QTRY_VERIFY keeps processing events until the QPointer reads null, so a deletion deferred to
    // the event loop is still seen.
    QTRY_VERIFY(window.isNull());
    // The host no longer holds a window under that name.
    QVERIFY(!host.window(QStringLiteral("frmUnknown")));
}

void tst_password::emptyPasswordTable()
{
    // Keeps the table but leaves it without a row.
    m_db->exec(QStringLiteral("DELETE FROM Unknown"));
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    d.leaveOldBox();
    QTest::mouseClick(d.ok, Qt::LeftButton);
    const QString text = QStringLiteral("数据文件中没有登录口令，无法更改口令。");
    // The same message twice, first on leaving the old box and again on Confirm.
    QCOMPARE(messages.texts(), (QStringList{text, text}));
    // The second box, the one from Confirm, uses the stop icon.
    QB_COMPARE_BOX(messages.shown().at(1), text, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
    // The new boxes stay locked.
    QVERIFY(!d.new1->isEnabled());
    // Confirm inserts no row into the empty table.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Unknown")).toInt(), 0);
}

void tst_password::unreadablePasswordTable()
{
    // Without the table the password cannot be read at all, which gives a message of its own.
    m_db->exec(QStringLiteral("DROP TABLE Unknown"));
    ScriptedMessages messages;
    Dialog d;
    QVERIFY(showActive(d.window));
    d.leaveOldBox();
    QTest::mouseClick(d.ok, Qt::LeftButton);
    const QString text = QStringLiteral("无法读取数据文件中的登录口令，无法更改口令。");
    QCOMPARE(messages.texts(), (QStringList{text, text}));
    // The first box, the one from leaving the old box.
    QB_COMPARE_BOX(messages.shown().at(0), text, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
}

QTEST_MAIN(tst_password)
#include "tst_password.moc"
