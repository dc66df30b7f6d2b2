/*
 * Qt Test suite for the program's entry and record conventions. It covers key filters on one-line
 * and multi-line boxes (typed, pasted and input-method text), message box width, window placement,
 * Alt-letter suppression, swallowed keys, date entry checks, and the caption, delete and form
 * commands of a DataControl bound to a Bill table. Before each test, init builds a fresh
 * TempDatabase and ScriptedMessages. Message boxes are recorded rather than shown, and tests
 * script an answer before the command that asks. Each *_data method supplies rows that its
 * matching test reads back with QFETCH.
 */
#include "AltKeyGuard.h"
#include "DataControl.h"
#include "EntryCheck.h"
#include "KeyFilter.h"
#include "RecordCommands.h"
#include "RecordForm.h"
#include "RecordSet.h"
#include "ScreenPlacement.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// Registers KeyRule with the meta-type system, which QTest::addColumn<KeyRule> and QFETCH(KeyRule,
// ...) need in order to store and fetch a rule per data row.
Q_DECLARE_METATYPE(KeyRule)

class TestConventions : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    // Collects every message box request made during a test, including its text, title, buttons,
    // icon and default button. It also answers the boxes that ask with whatever answer() scripted.
    std::unique_ptr<ScriptedMessages> m_boxes;

    // Inserts n rows numbered from 1 with names built from the number, so n = 3 gives (1, 人1), (2,
    // 人2), (3, 人3); n = 0 inserts nothing. Later expectations such as "2|人3" rely on this naming.
    void addBills(int n)
    {
        for (int i = 1; i <= n; ++i)
            m_db->exec("INSERT INTO Bill (No, Name) VALUES (?, ?)", {i, QStringLiteral("人%1").arg(i)});
    }
    // Lists the rows in insertion order rather than by No, so renumbering shows up as changed
    // numbers on rows that kept their place. Tests compare the result against strings of the form
    // "No|Name".
    QStringList billRows() { return m_db->rows("SELECT No, Name FROM Bill ORDER BY rowid"); }

private slots:
    // Qt Test runs this before every test function, so each one starts with an empty database and
    // no recorded boxes.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
    }
    // Runs after every test. It fails the test if any box came up that the test did not account
    // for, then drops the recorder before the database.
    void cleanup()
    {
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    // Each row gives a rule, the characters typed one at a time, the text the box must keep, and
    // the message expected (empty when none). Digit accepts a point but not a dash, while Date
    // accepts a dash but not a point. Every refusing row refuses exactly one character, so one box
    // is expected.
    void keyFilters_data()
    {
        QTest::addColumn<KeyRule>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // Shared by the rows whose refusal shows the general digit message or the date-character
        // message.
        const QString digits = QStringLiteral("请输入数字!");
        const QString dates = QStringLiteral("请输入正确的日期字符('0--9','-').");
        QTest::newRow("digit: number") << KeyRules::Digit << "12.5"
                                       << "12.5" << QString();
        QTest::newRow("digit: letter after 12") << KeyRules::Digit << "12a"
                                                << "12" << digits;
        QTest::newRow("digit: no dash") << KeyRules::Digit << "-"
                                        << "" << digits;
        QTest::newRow("date: dashes") << KeyRules::Date << "2003-1-5"
                                      << "2003-1-5" << QString();
        QTest::newRow("date: no point") << KeyRules::Date << "2003."
                                        << "2003" << dates;
        QTest::newRow("telephone") << KeyRules::Telephone << "(010)1234-5;6,7"
                                   << "(010)1234-5;6,7" << QString();
        QTest::newRow("telephone: letter") << KeyRules::Telephone << "1x"
                                           << "1" << digits;
        QTest::newRow("month from") << KeyRules::MonthFrom << "2003-"
                                    << "2003"
                                    << "请输入正确的月份.";
        QTest::newRow("month to") << KeyRules::MonthTo << "2003-"
                                  << "2003"
                                  << "请输入正确的月份字符('0--9').";
        QTest::newRow("year") << KeyRules::Year << "20a"
                              << "20"
                              << "请输入正确的年份字符('0--9').";
        QTest::newRow("time") << KeyRules::Time << "1959-02-08 15:02:08"
                              << "1959-02-08 15:02:08" << QString();
        QTest::newRow("time: letter") << KeyRules::Time << "1x"
                                      << "1"
                                      << "请输入正确的时间字符(空格,'0--9','-',':').";
        QTest::newRow("number list") << KeyRules::NumberList << "1.5,2"
                                     << "1.5,2" << QString();
        QTest::newRow("number list: dash") << KeyRules::NumberList << "1-"
                                           << "1" << digits;
    }
    // keyClicks sends one key event per character, so a refused character is dropped on its own:
    // "12a" under Digit leaves "12" and raises a single box.
    void keyFilters()
    {
        QFETCH(KeyRule, rule);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        QLineEdit box;
        installKeyFilter(&box, rule);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), kept);
        if (message.isEmpty()) {
            QVERIFY(m_boxes->shown().isEmpty());
        } else {
            QCOMPARE(m_boxes->shown().size(), 1);
            // Checks the recorded box's text, title, buttons and icon together.
            QB_COMPARE_BOX(m_boxes->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    // Traced: "123", then Backspace gives "12". Left moves the cursor and Return changes nothing.
    // Home and then Delete remove the leading '1', leaving "2". None of these keys may raise a
    // box.
    void backspaceAndNavigationPass()
    {
        QLineEdit box;
        installKeyFilter(&box, KeyRules::Digit);
        QTest::keyClicks(&box, "123");
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Return);
        // Delete carries a character of its own on X11; it still only deletes.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Home, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        QCOMPARE(box.text(), QStringLiteral("2"));
        QVERIFY(m_boxes->shown().isEmpty());
        // filterKey is called directly with a key code. Backspace (8) and an accepted digit come
        // back unchanged, while a refused letter comes back as 0.
        QCOMPARE(filterKey(8, KeyRules::Digit), 8);
        QCOMPARE(filterKey('7', KeyRules::Digit), int('7'));
        QCOMPARE(filterKey('x', KeyRules::Digit), 0);
    }

    // A key is judged by the text it inserts, whatever modifiers are held.
    void keysWithModifiers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Alt+A types a") << int(Qt::Key_A) << int(Qt::AltModifier) << "a"
                                       << "12.50" << true;
        QTest::newRow("Alt+Shift+A types A") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier) << "A"
                                             << "12.50" << true;
        QTest::newRow("Alt+5 types 5") << int(Qt::Key_5) << int(Qt::AltModifier) << "5"
                                       << "12.505" << false;
        QTest::newRow("Alt+point: a second point") << int(Qt::Key_Period) << int(Qt::AltModifier) << "."
                                                   << "12.50" << true;
        QTest::newRow("Ctrl+A selects") << int(Qt::Key_A) << int(Qt::ControlModifier) << "a"
                                        << "12.50" << false;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7"
                                  << "12.507" << false;
        QTest::newRow("NUL") << int(Qt::Key_unknown) << 0 << QString(QChar(0)) << "12.50" << false;
    }
    void keysWithModifiers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(bool, refused);
        QLineEdit box;
        installKeyFilter(&box, KeyRules::Digit);
        QTest::keyClicks(&box, "12.50");
        // The key event carries its text explicitly, so the filter is tested on the inserted text
        // rather than on the key code or modifiers.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        if (box.hasSelectedText())
            box.deselect();
        QCOMPARE(box.text(), kept);
        // Compares only the message texts: a refused key gives exactly one digit message, and any
        // other key gives none.
        QCOMPARE(m_boxes->texts(), refused ? QStringList{"请输入数字!"} : QStringList());
    }

    // Pasted and input-method text go through the same rule, refused whole with its message.
    void pastedAndCommittedText_data()
    {
        // "how" picks the route: "keys" is Ctrl+V, "insert" is Shift+Insert, "menu" is the context
        // menu's Paste action, and "commit" is an input-method commit. "before" is set first, and
        // the cursor then sits at its end.
        QTest::addColumn<KeyRule>("rule");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString digits = QStringLiteral("请输入数字!");
        // Rows that paste or commit control characters expect the Text rule's own message instead
        // of the digit one.
        const QString control = KeyRules::Text.message;
        QTest::newRow("Ctrl+V 12元") << KeyRules::Digit << "keys"
                                     << ""
                                     << "12元"
                                     << "" << digits;
        QTest::newRow("Ctrl+V 12.5") << KeyRules::Digit << "keys"
                                     << ""
                                     << "12.5"
                                     << "12.5" << QString();
        QTest::newRow("Shift+Insert 1a") << KeyRules::Digit << "insert"
                                         << "7"
                                         << "1a"
                                         << "7" << digits;
        QTest::newRow("menu 12元") << KeyRules::Digit << "menu"
                                   << ""
                                   << "12元"
                                   << "" << digits;
        QTest::newRow("menu 2003-01-05") << KeyRules::Date << "menu"
                                         << ""
                                         << "2003-01-05"
                                         << "2003-01-05" << QString();
        // "0.2" is a valid number by itself. Appended to "1.5" it would give "1.50.2" with two
        // points, so the whole paste is refused and the box keeps "1.5".
        QTest::newRow("paste a second point") << KeyRules::Digit << "keys"
                                              << "1.5"
                                              << "0.2"
                                              << "1.5" << digits;
        QTest::newRow("input method 12元") << KeyRules::Digit << "commit"
                                           << "3"
                                           << "12元"
                                           << "3" << digits;
        QTest::newRow("input method 你好") << KeyRules::Text << "commit"
                                           << ""
                                           << "你好"
                                           << "你好" << QString();
        QTest::newRow("input method NUL") << KeyRules::Text << "commit"
                                          << "a" << QString("b") + QChar(0) << "a" << control;
        QTest::newRow("paste NUL") << KeyRules::Text << "keys"
                                   << "" << QString("x") + QChar(0) + "y"
                                   << "" << control;
        QTest::newRow("paste form feed") << KeyRules::Text << "menu"
                                         << ""
                                         << "x\fy"
                                         << "" << control;
        // Tab is not refused the way NUL and form feed are; it is kept as typed.
        QTest::newRow("paste tab and line") << KeyRules::Text << "keys"
                                            << ""
                                            << "x\ty"
                                            << "x\ty" << QString();
        // A one-line box shows a line break as a blank, and stores what it shows.
        QTest::newRow("paste line breaks") << KeyRules::Text << "keys"
                                           << ""
                                           << "第一行\r\n第二行\n三\r四"
                                           << "第一行 第二行 三 四" << QString();
        // The pasted line break becomes one blank after the existing "ab", giving "ab c".
        QTest::newRow("menu line breaks") << KeyRules::Text << "menu"
                                          << "ab"
                                          << "\nc"
                                          << "ab c" << QString();
    }

    // What a paste cannot wholly put into a box is refused whole, never cut without a word.
    void pasteLongerThanTheBoxIsRefused()
    {
        // Max length 8 with "张三" already present leaves room for 6 characters. The 5000-character
        // paste is refused whole, and the box names both counts. Six characters then fit exactly
        // (2 + 6 = 8) and go in without a further box.
        QLineEdit box;
        box.setMaxLength(8);
        refuseControlCharacters(&box);
        box.setText(QStringLiteral("张三"));
        QApplication::clipboard()->setText(QString(5000, u'长'));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("张三"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "粘贴的内容共5000个字符,超过了此栏的长度(最多8个字符),未能粘贴.",
                       "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QApplication::clipboard()->setText(QStringLiteral("丰一二三四五"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("张三丰一二三四五"));
        QCOMPARE(m_boxes->shown().size(), 1);
    }
    void pastedAndCommittedText()
    {
        QFETCH(KeyRule, rule);
        QFETCH(QString, how);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QLineEdit box;
        installKeyFilter(&box, rule);
        box.setText(before);
        // The clipboard is filled for every route. The input-method route ignores it and commits
        // "text" directly.
        QApplication::clipboard()->setText(text);
        if (how == "keys") {
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else if (how == "insert") {
            QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == "menu") {
            // Opens the box's own context menu with a synthetic mouse event, then looks for the
            // popup among the application's active popups.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&box, &menu);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QAction* paste = nullptr;
            // Picks the action whose text ends with the platform's native Paste shortcut. If
            // several match, the last one wins.
            for (QAction* action : popup->actions())
                if (action->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                    paste = action;
            QVERIFY(paste);
            paste->trigger();
            // Closes the popup so it does not stay active into later rows.
            popup->close();
        } else {
            // A default input-method event with only a commit string behaves like text arriving
            // from an input method with no preedit.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(&box, &commit);
        }
        QCOMPARE(box.text(), after);
        if (message.isEmpty()) {
            QVERIFY(m_boxes->shown().isEmpty());
        } else {
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    void multiLineBoxesRefuseControlCharacters()
    {
        // In a multi-line box the control-character refusal still applies: "a", NUL, "b" is
        // refused whole. Line breaks are kept as they are instead of turning into blanks, and the
        // box count stays at 1.
        QTextEdit box;
        refuseControlCharacters(&box);
        QApplication::clipboard()->setText(QString("a") + QChar(0) + "b");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QString());
        QCOMPARE(m_boxes->texts(), QStringList{KeyRules::Text.message});
        QApplication::clipboard()->setText("第一行\n第二行");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(m_boxes->shown().size(), 1);
    }

    // A box with a short text is still as wide as its title, so the title is never cut.
    void messageBoxesAreAsWideAsTheirTitle()
    {
        // With the recorder gone, msgBox shows a real modal QMessageBox. The single-shot timer
        // fires once its event loop is running, measures it, and clicks Ok (or else the first
        // button) so msgBox returns.
        m_boxes.reset(); // the real boxes
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            width = box->width();
            titleWidth =
                QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
        });
        msgBox(QStringLiteral("好"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("一个相当长的标题文字提示信息"));
        // The recorder is recreated so that cleanup still has one to check.
        m_boxes = std::make_unique<ScriptedMessages>();
        QVERIFY(titleWidth > 0);
        // The box must be at least 150 pixels wider than its title text, leaving room for the
        // title bar's icon and buttons.
        QVERIFY2(width >= titleWidth + 150,
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }

    // A window opens inside the screen's free area, smaller if it must, and below the main
    // window's menu bar when there is room.
    void windowsOpenInsideTheScreen()
    {
        // The main window is placed at the origin with a menu bar, so the bottom edge of the menu
        // bar in global coordinates is a known line that placed windows should stay below.
        QMainWindow main;
        main.menuBar()->addMenu(QStringLiteral("一般信息(&N)"));
        main.setCentralWidget(new QWidget);
        main.resize(600, 400);
        main.move(0, 0);
        QVERIFY(showActive(&main));
        const QRect area = main.screen()->availableGeometry();
        const int belowMenus = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();

        QDialog small;
        small.resize(300, 200);
        // A 300 by 200 dialog fits easily, so it must open below the menus and wholly inside the
        // available area.
        placeOnScreen(&small);
        QVERIFY(small.y() >= belowMenus);
        QVERIFY(area.contains(small.geometry()));

        QDialog huge;
        // This dialog is 200 pixels larger than the available area both ways, so placeOnScreen has
        // to shrink it as well as move it. The failure message prints its resulting geometry.
        huge.resize(area.width() + 200, area.height() + 200);
        placeOnScreen(&huge);
        QVERIFY2(
            area.contains(huge.geometry()),
            qPrintable(QStringLiteral("%1x%2+%3+%4").arg(huge.width()).arg(huge.height()).arg(huge.x()).arg(huge.y())));
    }

    // Alt with a letter that is no access key types nothing anywhere.
    void altLettersTypeNothing()
    {
        // install() takes no widget, and the password box gets no setup of its own, yet Alt+C and
        // Alt+Shift+D must still leave "ab".
        AltKeyGuard::install();
        QLineEdit password;
        password.setEchoMode(QLineEdit::Password);
        QTest::keyClicks(&password, "ab");
        QTest::keyClick(&password, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(&password, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(password.text(), QStringLiteral("ab"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void swallowedBoxesIgnoreTyping()
    {
        QComboBox list;
        list.setEditable(true);
        list.addItems({"餐饮类", "交通类"});
        list.setCurrentIndex(1);
        // After swallowKeys, typed letters and Backspace leave the editable list on its current
        // choice, "交通类", and raise no box.
        swallowKeys(&list);
        QTest::keyClicks(&list, "abc");
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(list.currentText(), QStringLiteral("交通类"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // Going for Close leaves a box without its check; going anywhere else checks it.
    void closeSkipsTheEntryCheck_data()
    {
        // The line edit starts empty, which the date check rejects (see the "empty" row in
        // dateCheck_data). Clicking Close skips the check and lets the dialog close. Clicking the
        // other button runs the check, shows the date message, and keeps the dialog open.
        QTest::addColumn<bool>("toClose");
        QTest::newRow("to Close") << true;
        QTest::newRow("to another button") << false;
    }
    void closeSkipsTheEntryCheck()
    {
        QFETCH(bool, toClose);
        QDialog window;
        auto* box = new QLineEdit(&window);
        auto* other = new QPushButton("统计", &window);
        auto* close = new QPushButton("关闭", &window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(other), static_cast<QWidget*>(close)})
            layout->addWidget(w);
        installDateCheck(box);
        skipEntryChecks(close);
        connect(close, &QPushButton::clicked, &window, &QDialog::close);
        QVERIFY(showActive(&window));
        box->setFocus();
        // Focus is waited for rather than assumed, since it can arrive only after the window
        // becomes active.
        QTRY_VERIFY(box->hasFocus());
        QTest::mouseClick(toClose ? close : other, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), toClose ? QStringList() : QStringList{kDateCheckMessage});
        QCOMPARE(window.isVisible(), !toClose);
    }

    void dateCheck_data()
    {
        // A date passes with a four-digit year and a real month and day, padded or not. 2003-02-30
        // fails because February has no 30th day, and "03-1-5" fails on its two-digit year.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("padded") << "2003-01-05" << true;
        QTest::newRow("unpadded") << "2003-1-5" << true;
        QTest::newRow("February 30") << "2003-02-30" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("month 13") << "2001-13-40" << false;
        QTest::newRow("short year") << "03-1-5" << false;
        QTest::newRow("dashes only") << "--" << false;
    }
    void dateCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QLineEdit box, to;
        box.setText(text);
        int followUps = 0;
        // The callback is the follow-up run only when the check passes, so a valid date counts 1
        // and an invalid one counts 0. check() itself returns the verdict.
        EntryCheck* check = installDateCheck(&box, [&] { ++followUps; });
        QCOMPARE(check->check(), valid);
        QCOMPARE(box.text(), text); // never reformatted
        QCOMPARE(followUps, valid ? 1 : 0);
        if (!valid) {
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), kDateCheckMessage, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    void leavingTheBoxRunsTheCheckAndRefocuses()
    {
        // Moving focus away from a box that holds an invalid date runs its check on the spot. It
        // shows one box and puts focus back in the date box, so the user cannot leave with a bad
        // date.
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        installDateCheck(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        box->setText("2003-02-30");
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_boxes->shown().size(), 1);
        QVERIFY(box->hasFocus());
    }

    void caption_data()
    {
        // Positions are zero-based while the caption is one-based, so position 2 of 4 reads
        // "记录：3". An empty table, position 4 of 4, and position -1 have no current row, and
        // showRecordPosition then returns false.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty table") << 0 << 0 << "无记录" << false;
        QTest::newRow("first row") << 4 << 0 << "记录：1" << true;
        QTest::newRow("third row") << 4 << 2 << "记录：3" << true;
        QTest::newRow("past the end") << 4 << 4 << "记录末" << false;
        QTest::newRow("before the first") << 4 << -1 << "记录末" << false;
    }
    void caption()
    {
        QFETCH(int, rows);
        QFETCH(int, moveTo);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        addBills(rows);
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        control.recordset()->move(moveTo);
        QCOMPARE(showRecordPosition(&control), shown);
        QCOMPARE(control.caption(), caption);
    }

    void guardedDeleteOnEmptyTable()
    {
        // With an empty table the delete stops at a Stop-icon notice, and no confirmation is
        // asked.
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        guardedDelete(&control);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "文件中无记录!", "提示信息", MsgButtons::Ok, MsgIcon::Stop);
    }

    void guardedDeleteWithNoCurrentRow_data()
    {
        // Both positions leave no current row, so the delete is refused with an error box before
        // any question, and all four rows remain.
        QTest::addColumn<int>("moveTo");
        QTest::newRow("past the end") << 4;
        QTest::newRow("before the first") << -1;
    }
    void guardedDeleteWithNoCurrentRow()
    {
        QFETCH(int, moveTo);
        addBills(4);
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        control.recordset()->move(moveTo);
        guardedDelete(&control);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "记录指针已到文件尾,请先\n\n\r选定一条记录再删除之.", "操作误",
                       MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(billRows().size(), 4);
    }

    void guardedDeleteAnsweredNo()
    {
        addBills(4);
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        // The scripted No answers the confirmation. That question names the first button as its
        // default, and no row is deleted.
        m_boxes->answer(MsgAnswer::No);
        guardedDelete(&control);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否一定要删除? ", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::First));
        QCOMPARE(billRows().size(), 4);
    }

    void guardedDeleteRenumbers_data()
    {
        // After a delete, the remaining rows are renumbered 1, 2, 3… in their order, and the row
        // after the deleted one becomes current. Traced: deleting position 1 of 4 removes 人2,
        // leaves 人1, 人3, 人4 as Nos 1 to 3, and shows "记录：2" on 人3. Deleting the last row leaves no
        // current row, and deleting the only row leaves an empty table.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("deleteAt");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("current");
        QTest::newRow("row 2 of 4") << 4 << 1 << QStringList{"1|人1", "2|人3", "3|人4"} << "记录：2"
                                    << "人3";
        QTest::newRow("row 3 of 6") << 6 << 2 << QStringList{"1|人1", "2|人2", "3|人4", "4|人5", "5|人6"} << "记录：3"
                                    << "人4";
        QTest::newRow("the last row") << 4 << 3 << QStringList{"1|人1", "2|人2", "3|人3"} << "记录末"
                                      << "";
        QTest::newRow("the only row") << 1 << 0 << QStringList{} << "无记录"
                                      << "";
    }
    void guardedDeleteRenumbers()
    {
        QFETCH(int, rows);
        QFETCH(int, deleteAt);
        QFETCH(QStringList, after);
        QFETCH(QString, caption);
        QFETCH(QString, current);
        addBills(rows);
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        // The caption is refreshed only through this moveComplete handler, so the expected caption
        // also shows that the delete moved the recordset.
        connect(&control, &DataControl::moveComplete, [&] { showRecordPosition(&control); });
        control.recordset()->move(deleteAt);
        m_boxes->answer(MsgAnswer::Yes);
        guardedDelete(&control);
        QCOMPARE(billRows(), after);
        QCOMPARE(control.caption(), caption);
        QCOMPARE(control.recordset()->value("Name").toString(), current);
    }

    void simpleDeleteDefaultsToNo()
    {
        addBills(3);
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        // simpleDelete asks with a different text and title, and names the second button as its
        // default. After a Yes it removes the current first row but leaves the remaining numbers
        // as 2 and 3, and 人2 becomes current.
        m_boxes->answer(MsgAnswer::No);
        simpleDelete(&control);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "确信要删除?", "云笺百事", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::Second));
        QCOMPARE(billRows().size(), 3);
        m_boxes->answer(MsgAnswer::Yes);
        simpleDelete(&control);
        QCOMPARE(billRows(), (QStringList{"2|人2", "3|人3"})); // no renumbering
        QCOMPARE(control.recordset()->value("Name").toString(), QStringLiteral("人2"));
    }

    // A delete the file refuses says so; the rows stay as they were.
    void refusedDeleteIsReported_data()
    {
        // The trigger aborts every delete on Bill. Either command then shows two boxes, the
        // confirmation answered Yes and then the not-deleted notice. All three rows stay, and
        // rowDeleted is never emitted.
        QTest::addColumn<bool>("guarded");
        QTest::newRow("guarded delete") << true;
        QTest::newRow("simple delete") << false;
    }
    void refusedDeleteIsReported()
    {
        QFETCH(bool, guarded);
        addBills(3);
        m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON Bill BEGIN SELECT RAISE(ABORT, 'read-only'); END");
        DataControl control;
        control.setRecordSource("Bill");
        control.refresh();
        bool deleted = false;
        connect(&control, &DataControl::rowDeleted, [&deleted] { deleted = true; });
        m_boxes->answer(MsgAnswer::Yes);
        if (guarded)
            guardedDelete(&control);
        else
            simpleDelete(&control);
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), kNotDeletedText, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(billRows(), (QStringList{"1|人1", "2|人2", "3|人3"}));
        QVERIFY(!deleted);
    }

    void editPromptAsks()
    {
        // editPrompt returns true when the scripted answer is Yes.
        m_boxes->answer(MsgAnswer::Yes);
        QVERIFY(editPrompt());
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否要编辑当前记录?", "询问信息", MsgButtons::YesNo, MsgIcon::Question);
    }

    void showRecordCopiesFieldByField()
    {
        m_db->exec("INSERT INTO Bill (No, Name, Money, Date, Tag) VALUES (1, '甲', 12, '2003-01-05', '借出')");
        m_db->exec("INSERT INTO Bill (No, Name, Date, Tag) VALUES (2, '乙', '2003-02-01', ' ')");
        DataControl control;
        control.setRecordSource("Bill");
        QLineEdit name, money, date;
        QComboBox tag;
        tag.addItems({"借入", "借出"});
        // Each show() binds a field to a widget and returns the form, so bindings chain.
        // followMoves is called before refresh so that the first row fills the boxes as soon as
        // the recordset opens.
        RecordForm form(&control);
        form.show("Name", &name).show("Money", &money).show("Date", &date).show("Tag", &tag);
        form.followMoves();
        control.refresh();
        QCOMPARE(name.text(), QStringLiteral("甲"));
        QCOMPARE(money.text(), QStringLiteral("12"));
        QCOMPARE(date.text(), QStringLiteral("2003-01-05"));
        // A combo box shows a stored value by selecting the matching item in its list, so "借出"
        // selects the second item.
        QCOMPARE(tag.currentText(), QStringLiteral("借出"));
        control.recordset()->moveNext();
        QCOMPARE(name.text(), QStringLiteral("乙"));
        QCOMPARE(money.text(), QStringLiteral("12")); // null: the box keeps what it showed
        QCOMPARE(date.text(), QStringLiteral("2003-02-01"));
        QCOMPARE(tag.currentText(), QString()); // blank: empty
        QCOMPARE(control.caption(), QStringLiteral("记录：2"));
        control.recordset()->moveNext();
        QCOMPARE(control.caption(), QStringLiteral("记录末"));
        QCOMPARE(name.text(), QStringLiteral("乙")); // no current row: boxes keep their text
    }

    // With showNullAsEmpty, null fields empty their boxes instead of keeping the previous row's
    // values. 'Y' is not in either list: the plain list keeps "已还", and the one bound with
    // ShowEmpty goes to index -1. A field name that cannot be read leaves its box untouched.
    void showRecordCanEmptyBoxesForNulls()
    {
        m_db->exec("INSERT INTO Bill (No, Name, Money, Date, IfReturn) VALUES (1, '甲', 12, '2003-01-05', '已还')");
        m_db->exec("INSERT INTO Bill (No, Name, IfReturn) VALUES (2, '乙', 'Y')");
        DataControl control;
        control.setRecordSource("Bill");
        QLineEdit name, money, date, missing;
        QComboBox kept, emptied;
        kept.addItems({"已还", "未还"});
        emptied.addItems({"已还", "未还"});
        RecordForm form(&control);
        form.show("Name", &name).show("Money", &money).show("Date", &date).show("NoSuchField", &missing);
        form.show("IfReturn", &kept).show("IfReturn", &emptied, RecordForm::Unlisted::ShowEmpty);
        form.showNullAsEmpty().followMoves();
        missing.setText("原样");
        control.refresh();
        QCOMPARE(money.text(), QStringLiteral("12"));
        QCOMPARE(emptied.currentText(), QStringLiteral("已还"));
        control.recordset()->moveNext();
        QCOMPARE(name.text(), QStringLiteral("乙"));
        QCOMPARE(money.text(), QString()); // null: empty, not the first row's amount
        QCOMPARE(date.text(), QString());
        QCOMPARE(missing.text(), QStringLiteral("原样"));     // a field that cannot be read is skipped
        QCOMPARE(kept.currentText(), QStringLiteral("已还")); // unlisted: the list keeps its choice
        QCOMPARE(emptied.currentIndex(), -1);                 // or shows nothing
        // addNew makes a third position current, so the caption reads "记录：3". The boxes keep the
        // previous row's text rather than being cleared.
        control.recordset()->addNew();
        QCOMPARE(control.caption(), QStringLiteral("记录：3"));
        QCOMPARE(name.text(), QStringLiteral("乙")); // a new row: the boxes keep what they showed
    }

    void editControlsSwitch()
    {
        DataControl control;
        QLineEdit a, b;
        RecordForm form(&control);
        // editControls registers the widgets. DisableEdit and EnableEdit then switch every
        // registered widget's enabled state together.
        form.editControls({&a, &b});
        form.DisableEdit();
        QVERIFY(!a.isEnabled() && !b.isEnabled());
        form.EnableEdit();
        QVERIFY(a.isEnabled() && b.isEnabled());
    }
};

// Supplies main(), which creates the QApplication that the widgets, clipboard and screen queries
// need. The .moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConventions)
#include "tst_conventions.moc"
