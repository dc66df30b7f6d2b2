/*
 * Tests the loan ledger window frmBill through its widgets and scripted message boxes, against the
 * Bill table of a per-test database. Helpers seed numbered loans, read the table back as
 * '|'-joined rows, read the boxes in field order and classify the enable pattern of the controls
 * as browsing, adding or editing. Tests move the data control's recordset, click buttons,
 * double-click grid rows and type into boxes. They then compare the caption, the boxes, the stored
 * rows and the raised messages. init and cleanup start and finish a window test around every slot.
 */
#include "CloseGuard.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EntryCheck.h"
#include "PersonalWindows.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowHost.h"
#include "frmBill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// These controls must all be enabled together while adding or editing and all disabled while
// browsing; state() checks each one against txtFields(1).
const QStringList kEditControls{"txtFields(1)", "txtFields(3)", "txtFields(4)", "txtMemo", "cboTag",
                                "cboIfReturn",  "cboIfAsk",     "cmdUpdate",    "cmdSave"};
// Question raised when a grid row is double-clicked while browsing; the tests answer Yes to enter
// editing and No to stay browsing.
const QString kAskEdit = QStringLiteral("是否要编辑当前记录?");

} // namespace

// The base WindowFixture<frmBill> provides m_db, m_boxes, m_window and the child, field, click and
// typeText helpers used below.
class TestBill : public QObject, public WindowFixture<frmBill> {
    Q_OBJECT

    void addLoans(int n)
    {
        // Loans are numbered 1..n with name 人i, amount i*100 and a two-digit day, so i=2 gives
        // amount 200 and date 2003-01-02; the repaid, press and direction columns are the same for
        // every loan.
        for (int i = 1; i <= n; ++i)
            m_db->exec("INSERT INTO Bill (No, Name, Money, Date, Memo, IfReturn, IfAsk, Tag) "
                       "VALUES (?, ?, ?, ?, ?, '未还', '是', '借出')",
                       {i, QStringLiteral("人%1").arg(i), i * 100,
                        QStringLiteral("2003-01-%1").arg(i, 2, 10, QChar('0')), QStringLiteral("备注%1").arg(i)});
    }
    // Tag comes last in this column order, unlike shown(), so a stored loan reads
    // No|Name|Money|Date|Memo|IfReturn|IfAsk|Tag.
    QStringList billRows() { return m_db->rows("SELECT No, Name, Money, Date, Memo, IfReturn, IfAsk, Tag FROM Bill"); }
    QStringList numbersAndNames() { return m_db->rows("SELECT No, Name FROM Bill"); }
    // Shows the window and waits until it is active, so the focus checks in the tests have
    // meaning.
    void open()
    {
        m_window = new frmBill;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    // The window's data control; its caption and recordset are the tests' view of the current
    // record and position.
    DataControl* control() { return child<DataControl>("Adodc1"); }
    QString caption() { return control()->caption(); }
    // The boxes in field order: number, name, direction, amount, date, remark, repaid, press.
    QString shown()
    {
        // Position 2 holds the direction list, so field(2) is never read; lists with no chosen
        // item give empty text, and a fresh window reads '|||||||'.
        return QStringList{field(0)->text(),
                           field(1)->text(),
                           child<QComboBox>("cboTag")->currentText(),
                           field(3)->text(),
                           field(4)->text(),
                           child<QLineEdit>("txtMemo")->text(),
                           child<QComboBox>("cboIfReturn")->currentText(),
                           child<QComboBox>("cboIfAsk")->currentText()}
            .join(u'|');
    }
    // Any control that disagrees with the name box returns 'mixed: ' plus its name, so a failure
    // points at the control involved.
    QString state()
    {
        const bool edit = child("txtFields(1)")->isEnabled();
        for (const QString& name : kEditControls)
            if (child(name)->isEnabled() != edit)
                return QStringLiteral("mixed: ") + name;
        // The number box must stay disabled in every mode.
        if (field(0)->isEnabled())
            return QStringLiteral("mixed: txtFields(0)");
        // Browsing needs Add and Close enabled while the edit group is off.
        if (!edit)
            return child("cmdAdd")->isEnabled() && child("cmdClose")->isEnabled() ? "browsing" : "mixed";
        // Adding disables both Add and Close, while editing keeps both enabled; only these two
        // buttons tell the edit modes apart.
        if (!child("cmdAdd")->isEnabled() && !child("cmdClose")->isEnabled())
            return QStringLiteral("adding");
        return child("cmdAdd")->isEnabled() && child("cmdClose")->isEnabled() ? "editing" : "mixed";
    }
    // Double-clicks a cell of the given row in the bill grid, which the window treats as a request
    // to edit that loan.
    void doubleClickRow(int row) { doubleClickCell(child<DataGrid>("dgBill"), row); }

private slots:
    void init() { startWindowTest(); }
    void cleanup() { finishWindowTest(); }

    // Opened by the host as the menu does, and closed by its frame while adding: saving from the
    // question stores the loan and unloads the window.
    void hostUnloadsAfterSavingFromTheQuestion()
    {
        // Registers the personal windows with the host, so show() can create frmBill by name as
        // the menu does.
        registerPersonalWindows();
        m_window = qobject_cast<frmBill*>(WindowHost::instance().show("frmBill", ShowMode::Modal));
        QVERIFY(m_window);
        QVERIFY(m_window->isModal());
        click("cmdAdd");
        field(1)->setText("张三");
        field(3)->setText("50");
        // Yes answers the save question that closing while adding raises.
        m_boxes->answer(MsgAnswer::Yes);
        m_window->close();
        // QTRY_VERIFY keeps polling with the event loop running, so the check still passes if the
        // unload is deferred after close().
        QTRY_VERIFY(!m_window);
        QCOMPARE(m_boxes->texts(), QStringList{CloseGuard::questionText()});
        // The stored loan holds the typed name and amount, the date the add filled in and empty
        // text for the fields left alone.
        QCOMPARE(billRows(), QStringList{"1|张三|50.0|2003-01-05||||"});
        QVERIFY(!WindowHost::instance().window("frmBill"));
    }

    void opensBrowsingOnAnEmptyTable()
    {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("帐单"));
        // An empty table shows the no-record caption and opens in browsing mode.
        QCOMPARE(caption(), QStringLiteral("无记录"));
        QCOMPARE(control()->recordSource(), QStringLiteral("Bill"));
        QCOMPARE(state(), QStringLiteral("browsing"));
        for (const char* name : {"cmdAdd", "cmdDelete", "cmdFind", "cmdClose"})
            QVERIFY2(child(name)->isEnabled(), name);
        for (const auto& [name, text] : {std::pair{"cmdAdd", "添加(&A)"},
                                         {"cmdSave", "保存(&S)"},
                                         {"cmdUpdate", "清空(&L)"},
                                         {"cmdDelete", "删除(&D)"},
                                         {"cmdFind", "查找(&F)"},
                                         {"cmdClose", "关闭(&C)"}})
            QCOMPARE(child<QPushButton>(name)->text(), QString::fromUtf8(text));
        for (const auto& [name, text] : {std::pair{"Label1", "帐单数据"},
                                         {"Label2", "备注:"},
                                         {"Label3", "形如:1958-01-09"},
                                         {"Label4", "若要修改数据，在下述表格中双击某一条即可."}})
            QCOMPARE(child<QLabel>(name)->text(), QString::fromUtf8(text));
        // Both lists of label:buddy pairs are sorted, so the check ignores layout order.
        QStringList labels = labelsWithBuddies(m_window);
        QStringList expected{"序号:txtFields(0)", "姓名:txtFields(1)",    "借贷:cboTag",       "数额:txtFields(3)",
                             "日期:txtFields(4)", "是否已还:cboIfReturn", "是否追问:cboIfAsk", "备注:txtMemo"};
        labels.sort();
        expected.sort();
        QCOMPARE(labels, expected);
        for (const auto& [name, items] : {std::pair{"cboTag", QStringList{"借入", "借出"}},
                                          {"cboIfReturn", QStringList{"已还", "未还"}},
                                          {"cboIfAsk", QStringList{"是", "否"}}}) {
            auto* list = child<QComboBox>(name);
            QCOMPARE(itemsOf(list), items);
            // On an empty table no item is chosen; index -1 gives empty text in shown().
            QCOMPARE(list->currentIndex(), -1);
        }
        QCOMPARE(field(1)->maxLength(), 8);
        QCOMPARE(field(4)->maxLength(), 50);
        QCOMPARE(shown(), QStringLiteral("|||||||"));
    }

    // The second loan's amount 12345.6 appears in the grid rounded, with a thousands separator and
    // currency sign, but in full in the amount box.
    void gridAndBoxesShowTheLoans()
    {
        addLoans(2);
        m_db->exec("UPDATE Bill SET Money = 12345.6 WHERE No = 2");
        open();
        QCOMPARE(caption(), QStringLiteral("记录：1"));
        QCOMPARE(shown(), QStringLiteral("1|人1|借出|100|2003-01-01|备注1|未还|是"));
        auto* grid = child<DataGrid>("dgBill");
        QCOMPARE(headersOf(grid),
                 (QStringList{"编号", "姓名", "借出或借入", "数额", "发生日期", "是否已还", "追问否", "备注"}));
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << grid->cellText(1, c);
        QCOMPARE(cells, (QStringList{"2", "人2", "借出", "12,346￥", "2003-01-02", "未还", "是", "备注2"}));
        // A single click on the second grid row moves the record to 2 and refills the boxes,
        // without asking anything.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(caption(), QStringLiteral("记录：2"));
        QCOMPARE(shown(), QStringLiteral("2|人2|借出|12345.6|2003-01-02|备注2|未还|是"));
    }

    // how encodes the steps: a prefix, 'add' or 'dblclick-yes'/'dblclick-no', then an optional
    // '-save', '-clear' or '-add' suffix.
    void states_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opened") << ""
                                << "browsing";
        QTest::newRow("添加") << "add"
                              << "adding";
        QTest::newRow("添加 then 保存") << "add-save"
                                        << "browsing";
        QTest::newRow("添加 then 清空") << "add-clear"
                                        << "adding";
        QTest::newRow("double-click, Yes") << "dblclick-yes"
                                           << "editing";
        QTest::newRow("double-click, No") << "dblclick-no"
                                          << "browsing";
        QTest::newRow("double-click, Yes, then 保存") << "dblclick-yes-save"
                                                      << "browsing";
        QTest::newRow("double-click, Yes, then 添加") << "dblclick-yes-add"
                                                      << "adding";
    }
    void states()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        addLoans(3);
        open();
        if (how.startsWith("add"))
            click("cmdAdd");
        if (how.startsWith("dblclick")) {
            // The answer is scripted before the double-click because the question is asked inside
            // the click handler.
            m_boxes->answer(how.startsWith("dblclick-yes") ? MsgAnswer::Yes : MsgAnswer::No);
            doubleClickRow(1);
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), kAskEdit, "询问信息", MsgButtons::YesNo, MsgIcon::Question);
            QCOMPARE(caption(), QStringLiteral("记录：2"));
            // Whatever the answer, the double-click moves to the second loan; only Yes enables
            // editing.
            QCOMPARE(shown(), QStringLiteral("2|人2|借出|200|2003-01-02|备注2|未还|是"));
        }
        if (how.endsWith("-save"))
            click("cmdSave");
        if (how.endsWith("-clear"))
            click("cmdUpdate");
        if (how.endsWith("-add")) {
            // Add leaves the edit: it asks first, and the edit is dropped on No.
            m_boxes->answer(MsgAnswer::No);
            click("cmdAdd");
            QCOMPARE(m_boxes->shown().last().request.text, CloseGuard::leaveQuestionText());
        }
        QCOMPARE(state(), expected);
        // In the edit modes focus goes to the name box; after a save it returns to Add.
        if (expected != "browsing")
            QVERIFY(field(1)->hasFocus());
        else if (how.endsWith("-save"))
            QVERIFY(child("cmdAdd")->hasFocus());
    }

    void addNumbersTheNewRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty table") << 0;
        QTest::newRow("five loans") << 5;
    }
    // From the last row, Add numbers the new row one past the count (0 rows give 1, five give 6),
    // and the caption follows that number.
    void addNumbersTheNewRow()
    {
        QFETCH(int, rows);
        addLoans(rows);
        open();
        // Moving to the last row makes before hold the last loan, whose text Add leaves in the
        // other boxes.
        control()->recordset()->moveLast();
        const QString before = shown();
        click("cmdAdd");
        QCOMPARE(field(0)->text(), QString::number(rows + 1));
        QCOMPARE(field(4)->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(caption(), QStringLiteral("记录：%1").arg(rows + 1));
        // The other boxes keep the loan shown before; 清空 empties them.
        QCOMPARE(shown().section(u'|', 1, 3), before.section(u'|', 1, 3));
        // Position 4, the date, is skipped because Add replaces it with its default date; position
        // 0 is the new number.
        QCOMPARE(shown().section(u'|', 5), before.section(u'|', 5));
        field(1)->setText("新人");
        click("cmdSave");
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(numbersAndNames().size(), rows + 1);
        QCOMPARE(numbersAndNames().last(), QStringLiteral("%1|新人").arg(rows + 1));
    }

    // Leading and trailing spaces are dropped, and ' 2003-1-5 ' is stored padded as 2003-01-05;
    // indexes 0, 1 and 0 pick 借入, 未还 and 是 from the item orders checked in
    // opensBrowsingOnAnEmptyTable.
    void saveWritesTrimmedValues()
    {
        open();
        click("cmdAdd");
        typeText(field(1), "  王五 ");
        child<QComboBox>("cboTag")->setCurrentIndex(0);
        typeText(field(3), "1234.5");
        field(4)->setText(" 2003-1-5 ");
        typeText(child<QLineEdit>("txtMemo"), " 买书 ");
        child<QComboBox>("cboIfReturn")->setCurrentIndex(1);
        child<QComboBox>("cboIfAsk")->setCurrentIndex(0);
        click("cmdSave");
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(billRows(), QStringList{"1|王五|1234.5|2003-01-05|买书|未还|是|借入"});
        QCOMPARE(state(), QStringLiteral("browsing"));
        // The grid rounds 1234.5 up to 1,235.
        QCOMPARE(child<DataGrid>("dgBill")->cellText(0, 3), QStringLiteral("1,235￥"));
    }

    // An empty amount is never the refused value: on a new row the bad date is named, and on an
    // edited row the amount is stored as NULL.
    void refusedValueIsNamed_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refused"); // the message, or the row stored
        QTest::newRow("new row, amount not a number") << true << "12a"
                                                      << "2003-01-05"
                                                      << "“数额”中的内容“12a”不能保存,请检查后再试!";
        QTest::newRow("new row, empty amount and bad date") << true << ""
                                                            << "2003-02-30"
                                                            << "“日期”中的内容“2003-02-30”不能保存,请检查后再试!";
        QTest::newRow("edited row, amount not a number") << false << "1.2.3"
                                                         << "2003-01-09"
                                                         << "“数额”中的内容“1.2.3”不能保存,请检查后再试!";
        QTest::newRow("edited row, emptied amount") << false << ""
                                                    << "2003-01-01"
                                                    << "1|新|NULL|2003-01-01";
    }
    void refusedValueIsNamed()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, refused);
        addLoans(1);
        // Snapshot taken before the window opens, so a refused save can be shown to have stored
        // nothing.
        const QStringList before = billRows();
        open();
        if (newRow) {
            click("cmdAdd");
        } else {
            m_boxes->answer(MsgAnswer::Yes);
            doubleClickRow(0);
        }
        // The mode before saving, adding or editing, which a refused save must keep.
        const QString editState = state();
        // 清空 empties the text boxes first, so only the name, amount and date set below differ.
        click("cmdUpdate");
        field(1)->setText("新");
        field(3)->setText(amount); // past the key filter
        field(4)->setText(date);
        m_boxes->clear();
        click("cmdSave");
        // A '|' in the expected value marks the case that saves; the first four stored columns are
        // compared.
        if (refused.contains(u'|')) {
            // An emptied amount empties the field.
            QVERIFY(m_boxes->shown().isEmpty());
            QCOMPARE(state(), QStringLiteral("browsing"));
            QCOMPARE(billRows().last().section(u'|', 0, 3), refused);
            return;
        }
        // One message naming the box; nothing stored; the window as it was, the text as typed.
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), refused, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(billRows(), before);
        QCOMPARE(state(), editState);
        QCOMPARE(field(3)->text(), amount);
        QCOMPARE(field(4)->text(), date);
        // Corrected, it saves.
        field(3)->setText("7");
        field(4)->setText("2003-01-05");
        click("cmdSave");
        QCOMPARE(state(), QStringLiteral("browsing"));
        // The corrected new row is numbered 2, after the seeded loan; the edited row keeps number
        // 1.
        QCOMPARE(billRows().last().section(u'|', 0, 3), newRow ? "2|新|7.0|2003-01-05" : "1|新|7.0|2003-01-05");
    }

    void saveThatTheTableRefusesKeepsTheLoan()
    {
        // The trigger aborts every insert into Bill, so the save fails in the table rather than in
        // the window's checks.
        m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON Bill BEGIN SELECT RAISE(ABORT, 'refused'); END");
        open();
        click("cmdAdd");
        field(1)->setText("王五");
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "数据未能保存,请检查后再试!", "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        // The failed save keeps adding mode and the typed name, so once the trigger is dropped a
        // second save stores the loan.
        QCOMPARE(state(), QStringLiteral("adding"));
        QCOMPARE(field(1)->text(), QStringLiteral("王五"));
        m_db->exec("DROP TRIGGER refuse");
        click("cmdSave");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QCOMPARE(numbersAndNames(), QStringList{"1|王五"});
    }

    // Rows after the deleted one are renumbered down by one, so deleting the third of six makes 人4
    // number 3 and current. Deleting the last row leaves the position past the end, and deleting
    // the only row empties the table; in both cases the boxes still show the deleted loan.
    void deleteRenumbers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownNumberAndName");
        QTest::newRow("row 3 of 6") << 6 << 2 << QStringList{"1|人1", "2|人2", "3|人4", "4|人5", "5|人6"} << "记录：3"
                                    << "3|人4";
        QTest::newRow("the last row") << 3 << 2 << QStringList{"1|人1", "2|人2"} << "记录末"
                                      << "3|人3";
        QTest::newRow("the only row") << 1 << 0 << QStringList{} << "无记录"
                                      << "1|人1";
    }
    void deleteRenumbers()
    {
        QFETCH(int, rows);
        QFETCH(int, at);
        QFETCH(QStringList, after);
        QFETCH(QString, caption);
        QFETCH(QString, shownNumberAndName);
        addLoans(rows);
        open();
        // The recordset starts on the first row, so move(at) lands on the zero-based row to
        // delete.
        control()->recordset()->move(at);
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否一定要删除? ", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(numbersAndNames(), after);
        QCOMPARE(this->caption(), caption);
        QCOMPARE(shown().section(u'|', 0, 1), shownNumberAndName);
        // The grid loses exactly one row, matching the table.
        QCOMPARE(child<DataGrid>("dgBill")->model()->rowCount(), rows - 1);
    }

    void deleteRefuses_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty table") << 0 << "文件中无记录!"
                                     << "提示信息";
        QTest::newRow("past the end") << 3 << "记录指针已到文件尾,请先\n\n\r选定一条记录再删除之."
                                      << "操作误";
    }
    // From the first row, move(rows) lands one past the last row, where delete is refused; an
    // empty table is refused before any position check.
    void deleteRefuses()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        QFETCH(QString, title);
        addLoans(rows);
        open();
        if (rows)
            control()->recordset()->move(rows);
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), text, title, MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(numbersAndNames().size(), rows);
    }

    // The search starts at the current row and only moves forward. Repeating a name finds the same
    // row again, rows before the start are never reached, and a miss leaves the position past the
    // end with the boxes unchanged. An empty answer, the Cancel case, keeps the current row. Row 6
    // carries a quote and is found both by part of its name and by the full quoted name.
    void findByName_data()
    {
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("a later row") << 0 << QStringList{"人4"} << "记录：4"
                                     << "人4";
        QTest::newRow("the current row first") << 3 << QStringList{"人"} << "记录：4"
                                               << "人4";
        QTest::newRow("repeated, never advances") << 0 << QStringList{"人", "人", "人"} << "记录：1"
                                                  << "人1";
        QTest::newRow("part of the name") << 0 << QStringList{"Bri"} << "记录：6"
                                          << "O'Brien";
        QTest::newRow("a quote in the answer") << 0 << QStringList{"O'Brien"} << "记录：6"
                                               << "O'Brien";
        QTest::newRow("Cancel stays") << 2 << QStringList{""} << "记录：3"
                                      << "人3";
        // No match: past the end, and the boxes keep the row shown before.
        QTest::newRow("no match") << 1 << QStringList{"张"} << "记录末"
                                  << "人2";
        QTest::newRow("only rows before") << 4 << QStringList{"人1"} << "记录末"
                                          << "人5";
    }
    void findByName()
    {
        QFETCH(int, startAt);
        QFETCH(QStringList, answers);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        addLoans(5);
        m_db->exec("INSERT INTO Bill (No, Name) VALUES (6, 'O''Brien')");
        open();
        control()->recordset()->move(startAt);
        for (const QString& answer : answers) {
            // Each click pops an input box, which is answered in turn from the scripted list.
            m_boxes->answerInput(answer);
            click("cmdFind");
        }
        QCOMPARE(m_boxes->shown().size(), answers.size());
        // The first box raised is an input box, not a message box.
        QVERIFY(m_boxes->shown().at(0).input);
        QCOMPARE(m_boxes->shown().at(0).request.text, QStringLiteral("请输入姓名:"));
        QCOMPARE(m_boxes->shown().at(0).request.title, QStringLiteral("查询"));
        QCOMPARE(this->caption(), caption);
        QCOMPARE(field(1)->text(), name);
    }

    // The amount key filter drops the letter, shows one message and keeps focus; a digit and a
    // point then pass, and Backspace removes the 5 without a message, leaving '12.'.
    void amountTakesDigitsOnly()
    {
        open();
        click("cmdAdd");
        typeText(field(3), "12a");
        QCOMPARE(field(3)->text(), QStringLiteral("12"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请输入数字!", "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(field(3)->hasFocus());
        typeText(field(3), ".5");
        QTest::keyClick(field(3), Qt::Key_Backspace);
        QCOMPARE(field(3)->text(), QStringLiteral("12."));
        QCOMPARE(m_boxes->shown().size(), 1);
    }

    // The date key filter drops the '.' and keeps digits and '-'; a date made of the right
    // characters but out of range is caught when focus leaves, and focus goes back to the box.
    void dateTakesDateCharactersAndIsChecked()
    {
        open();
        click("cmdAdd");
        field(4)->clear();
        typeText(field(4), "2003.2-30");
        QCOMPARE(field(4)->text(), QStringLiteral("20032-30"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请输入正确的日期字符('0--9','-').", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QVERIFY(field(4)->hasFocus());
        field(4)->setText("2003-02-30");
        // Moving focus to the memo box triggers the date box's leave check.
        child("txtMemo")->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), kDateCheckMessage, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(field(4)->hasFocus());
    }

    void typingIntoTheListsChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("cboTag") << "cboTag";
        QTest::newRow("cboIfReturn") << "cboIfReturn";
        QTest::newRow("cboIfAsk") << "cboIfAsk";
    }
    // In each list, letters, words from the lists, Backspace and Delete all leave the chosen item;
    // the only box raised is the edit question.
    void typingIntoTheListsChangesNothing()
    {
        QFETCH(QString, list);
        addLoans(1);
        open();
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(0);
        auto* box = child<QComboBox>(list);
        box->setFocus();
        const QString before = box->currentText();
        typeText(box, "x已否借");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->currentText(), before);
        QCOMPARE(m_boxes->shown().size(), 1);
    }

    // 清空 empties every box except the number and the date, and the window stays in editing.
    void clearLeavesNumberAndDate()
    {
        addLoans(2);
        open();
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        click("cmdUpdate");
        QCOMPARE(shown(), QStringLiteral("2||||2003-01-02|||"));
        QCOMPARE(state(), QStringLiteral("editing"));
    }

    void doubleClickWhileEditingDoesNothing_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("adding") << true;
        QTest::newRow("editing") << false;
    }
    void doubleClickWhileEditingDoesNothing()
    {
        QFETCH(bool, adding);
        addLoans(3);
        open();
        if (adding) {
            click("cmdAdd");
        } else {
            m_boxes->answer(MsgAnswer::Yes);
            doubleClickRow(0);
        }
        // asked counts the boxes raised to reach the mode, so the check below counts only those
        // raised by the second double-click.
        const int asked = int(m_boxes->shown().size());
        // A row being added holds the grid; a row being edited is left only after the question,
        // and staying keeps the edit.
        if (!adding)
            m_boxes->answer(MsgAnswer::Cancel);
        doubleClickRow(2);
        QCOMPARE(int(m_boxes->shown().size()), asked + (adding ? 0 : 1));
        if (!adding)
            QCOMPARE(m_boxes->shown().last().request.text, CloseGuard::leaveQuestionText());
        QCOMPARE(state(), adding ? QStringLiteral("adding") : QStringLiteral("editing"));
        // Adding keeps the new row 4 current; the cancelled leave keeps the edit on row 1.
        QCOMPARE(caption(), adding ? QStringLiteral("记录：4") : QStringLiteral("记录：1"));
    }

    void blankChoicesShowEmptyUnknownOnesAsStored()
    {
        addLoans(1);
        // Loan 2 has a blank direction and a repaid value that is not in the list; loan 3 below
        // has only a direction.
        m_db->exec("INSERT INTO Bill (No, Name, Tag, IfReturn) VALUES (2, '乙', ' ', 'Y')");
        m_db->exec("INSERT INTO Bill (No, Name, Tag) VALUES (3, '丙', '借入')");
        open();
        QCOMPARE(shown(), QStringLiteral("1|人1|借出|100|2003-01-01|备注1|未还|是"));
        control()->recordset()->moveNext();
        // Nothing of the first loan stays in the boxes: Save would write it into this one.
        QCOMPARE(shown(), QStringLiteral("2|乙|||||Y|"));
        // A blank stored value selects no item rather than adding one.
        QCOMPARE(child<QComboBox>("cboTag")->currentIndex(), -1);
        // Edited and saved, the unknown choice is written back as it was.
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        field(1)->setText("乙乙");
        click("cmdSave");
        // The unknown value Y is written back unchanged by the save.
        QCOMPARE(m_db->scalar("SELECT IfReturn FROM Bill WHERE No=2").toString(), QStringLiteral("Y"));
        control()->recordset()->moveNext();
        QCOMPARE(shown(), QStringLiteral("3|丙|借入|||||"));
        QCOMPARE(child<QComboBox>("cboIfReturn")->count(), 2); // the extra item has gone
    }

    // Escape is ignored while adding; after the save returns the window to browsing, Escape closes
    // it.
    void escapeClosesOnlyWhileBrowsing()
    {
        open();
        click("cmdAdd");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        click("cmdSave");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

    void closeButtonCloses()
    {
        open();
        click("cmdClose");
        QVERIFY(!m_window->isVisible());
    }

    // Closing while editing asks a three-way question; Yes saves the changed name, and then the
    // window closes.
    void closeButtonAsksWhileEditing()
    {
        addLoans(2);
        open();
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickRow(1);
        QCOMPARE(state(), QStringLiteral("editing"));
        QTest::keyClick(m_window, Qt::Key_Escape); // Escape keeps the half-edited row
        QVERIFY(m_window->isVisible());
        field(1)->setText("改");
        m_boxes->answer(MsgAnswer::Yes); // save it
        click("cmdClose");
        QVERIFY(!m_window->isVisible());
        QB_COMPARE_BOX(m_boxes->shown().last(), CloseGuard::questionText(), "询问信息", MsgButtons::YesNoCancel,
                       MsgIcon::Question);
        QCOMPARE(billRows().at(1).section(u'|', 0, 1), QStringLiteral("2|改"));
    }

    // While adding, the new loan never lands on another row: the grid keeps the new row current,
    // and a find asks before it leaves the loan being written (staying keeps it).
    void addingNeverOverwritesAnotherRow()
    {
        addLoans(2);
        open();
        click("cmdAdd");
        auto* grid = child<DataGrid>("dgBill");
        // Clicking another grid row while adding does not move the record: the caption stays on
        // the new row 3.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        // Cancel on the leave question that Find raises keeps the loan being added.
        m_boxes->answer(MsgAnswer::Cancel);
        click("cmdFind");
        QCOMPARE(m_boxes->texts(), QStringList{CloseGuard::leaveQuestionText()});
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        field(1)->setText("赵六");
        field(3)->setText("88");
        click("cmdSave");
        // The new loan lands as row 3, and rows 1 and 2 are untouched.
        QCOMPARE(numbersAndNames(), (QStringList{"1|人1", "2|人2", "3|赵六"}));
        QCOMPARE(state(), QStringLiteral("browsing"));
    }
};

// Generates main(), which runs every private slot, with init and cleanup around each one.
QTEST_MAIN(TestBill)
#include "tst_bill.moc"
