// What the organisations, possessions and other-information windows each do differently: their
// controls, what Add and Clear fill, the price and date a possession refuses, the information
// text that is required, and the source list.

#include "CopyingWindow.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "frmNowThing.h"
#include "frmOtherInfor.h"
#include "frmUseUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestInformationWindows : public QObject, public WindowFixture<CopyingWindow> {
    Q_OBJECT

    QPlainTextEdit* inforBox() { return child<QPlainTextEdit>("txtFields(2)"); }
    // The window is stored before showActive so the checks that follow reach it; a failed QVERIFY
    // here marks the test failed but returns only from open, not from the calling slot.
    void open(CopyingWindow* window)
    {
        m_window = window;
        QVERIFY(showActive(m_window));
    }
    QStringList listItems(const QString& name) { return itemsOf(child<QComboBox>(name)); }
    // Provider, phone, contact, place and memo are fixed, and only the number, name, date and
    // price vary; the defaults are the 2002-10-01 date and 99.5 price that the possessions test
    // reads back from the grid and the boxes.
    void addThing(int no, const QString& name, const QString& date = "2002-10-01", const QString& price = "99.5")
    {
        m_db->exec("INSERT INTO NowThing (No, Name, Provider, BDate, Price, Tele, Contact, ProductAddr, Memo) "
                   "VALUES (?, ?, '商店', ?, ?, '123', '老王', '上海', '备')",
                   {no, name, date, price});
    }

private slots:
    // QTest calls init and cleanup around every slot and every data row, so each test starts from
    // a fresh fixture and an empty message script.
    void init() { startWindowTest(); }
    void cleanup() { finishWindowTest(); }

    void organisationsLookAndClear()
    {
        // One organisation stored as number 1, so Add is expected to offer number 2 and to keep
        // this row's name and memo in the boxes.
        m_db->exec("INSERT INTO UseUnit VALUES (1, '税务局', '人民路1号', '12345', '张三', '周一')");
        open(new frmUseUnit);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("单位信息"));
        // Each expected entry pairs a control name with its text, and a label's entry also names a
        // txtFields box after >, so a label tied to the wrong box fails as well.
        QCOMPARE(captionsOf({"lblLabels(0)", "lblLabels(1)", "lblLabels(2)", "lblLabels(3)", "lblLabels(4)",
                             "lblLabels(5)", "Label1", "cmdAdd", "cmdDelete", "cmdSave", "cmdClear", "cmdClose"}),
                 (QStringList{"lblLabels(0)=序号:>txtFields(0)", "lblLabels(1)=单位名:>txtFields(1)",
                              "lblLabels(2)=单位地址:>txtFields(2)", "lblLabels(3)=电话:>txtFields(3)",
                              "lblLabels(4)=联系人:>txtFields(4)", "lblLabels(5)=备注:>txtFields(5)",
                              "Label1=若要修改数据，在下述表格中双击某一条即可.", "cmdAdd=添加(&A)",
                              "cmdDelete=删除(&D)", "cmdSave=保存(&S)", "cmdClear=清空(&C)", "cmdClose=关闭(&C)"}));
        QCOMPARE(headers("dgUseUnit"), (QStringList{"序号", "机关名", "地址", "电话", "联系人", "备注"}));
        // The limits are read for fields 1 to 5 in label order: name 36, address 48, phone 16,
        // contact 8, memo 28; field 0, the number, is left out.
        QList<int> limits;
        for (int i = 1; i <= 5; ++i)
            limits << field(i)->maxLength();
        QCOMPARE(limits, (QList<int>{36, 48, 16, 8, 28}));

        // Add keeps the row shown before; 清空 empties all but the number.
        click("cmdAdd");
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        QCOMPARE(field(1)->text(), QStringLiteral("税务局"));
        QCOMPARE(field(5)->text(), QStringLiteral("周一"));
        click("cmdClear");
        for (int i = 1; i <= 5; ++i)
            QVERIFY(field(i)->text().isEmpty());
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        // Clear also sends the focus to the name box (field 1) and raises no message box.
        QVERIFY(field(1)->hasFocus());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void possessionsLookAndWhatAddAndClearFill()
    {
        addThing(1, "电视机");
        open(new frmNowThing);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("拥有物产"));
        QCOMPARE(captionsOf({"lblLabels(1)", "lblLabels(3)", "lblLabels(4)", "lblLabels(5)", "lblLabels(6)",
                             "lblLabels(7)", "lblLabels(8)", "Label1", "Label2", "cmdClear", "cmdClose"}),
                 (QStringList{"lblLabels(1)=品名:>txtFields(1)", "lblLabels(3)=购买日期:>txtFields(3)",
                              "lblLabels(4)=买价:>txtFields(4)", "lblLabels(5)=联系电话:>txtFields(5)",
                              "lblLabels(6)=联系人:>txtFields(6)", "lblLabels(7)=产地:>txtFields(7)",
                              "lblLabels(8)=备注:>txtFields(8)", "Label1=形如:1958-09-01",
                              "Label2=若要修改数据，在下述表格中双击某一条即可.", "cmdClear=清空(&C)",
                              "cmdClose=关闭(&X)"}));
        QCOMPARE(headers("dgNowThing"),
                 (QStringList{"序号", "品名", "供货商", "购买日期", "买价", "联系电话", "联系人", "产地", "备注"}));
        // Column 3 of the grid is the purchase date, shown as the same yyyy-MM-dd text that
        // addThing stored.
        QCOMPARE(child<DataGrid>("dgNowThing")->cellText(0, 3), QStringLiteral("2002-10-01"));
        QCOMPARE(field(3)->text(), QStringLiteral("2002-10-01"));
        QCOMPARE(field(4)->text(), QStringLiteral("99.5"));

        // Add puts today's date into the purchase date; 清空 empties it too.
        click("cmdAdd");
        // Number 2 follows the one stored row; the provider box (field 2) still holds the shown
        // row's 商店 while the date is replaced.
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        QCOMPARE(field(3)->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(field(2)->text(), QStringLiteral("商店"));
        click("cmdClear");
        // The box index is the failure message, so a box that Clear left filled is named.
        for (int i = 1; i <= 8; ++i)
            QVERIFY2(field(i)->text().isEmpty(), qPrintable(QString::number(i)));
        // Leaving the empty date box is caught there.
        field(3)->setFocus();
        field(1)->setFocus();
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请以'年-月-日'的格式输入正确的日期,年、月、日的数据不能超出范围!",
                       "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(field(3)->hasFocus());
    }

    void possessionPriceAndDateRefused_data()
    {
        // adding picks Add against editing row 0 by double-click; box is the field that gets
        // value: 4 is the price, 3 the date.
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::newRow("adding, price 1.2.3") << true << 4 << "1.2.3";
        QTest::newRow("adding, date 2003-02-30") << true << 3 << "2003-02-30";
        // 03-1-5 is refused for its two-digit year alone; its month and day are in range.
        QTest::newRow("adding, two-digit year") << true << 3 << "03-1-5";
        QTest::newRow("editing, price 1.2.3") << false << 4 << "1.2.3";
        QTest::newRow("editing, date 2003-13-01") << false << 3 << "2003-13-01";
    }
    void possessionPriceAndDateRefused()
    {
        QFETCH(bool, adding);
        QFETCH(int, box);
        QFETCH(QString, value);
        addThing(1, "电视机");
        // The table as it was before the window opened; the final compare proves the refused entry
        // never reached it.
        const QStringList before = m_db->rows("SELECT * FROM NowThing");
        open(new frmNowThing);
        if (adding) {
            click("cmdAdd");
            field(1)->setText("冰箱");
        } else {
            // Yes answers the question that the double-click raises; this box is why editing ends
            // with three shown boxes and adding with two.
            m_boxes->answer(MsgAnswer::Yes);
            doubleClickCell(child<DataGrid>("dgNowThing"), 0);
        }
        // The provider is changed too, so the end check covers more than the refused field.
        field(2)->setText("另一家");
        field(box)->setText(value); // past the key filter and the entry check, as a paste and a click on 保存 are
        click("cmdSave");
        // last() is used because in the editing case the edit question was shown first.
        QB_COMPARE_BOX(m_boxes->shown().last(), "品名重复或日期格式不对,请另行输入.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        // After the refusal the focus goes to the name box, not the faulty field, and the state,
        // the refused text and the provider edit all stay as they were.
        QVERIFY(field(1)->hasFocus());
        QCOMPARE(m_window->state(), adding ? CopyingWindow::State::Adding : CopyingWindow::State::Editing);
        QCOMPARE(field(box)->text(), value);
        QCOMPARE(field(2)->text(), QStringLiteral("另一家"));
        // Nothing of the refused row reaches the file, not even when the window closes.
        m_boxes->answer(MsgAnswer::No); // throw the entry away
        // Closing with an entry still pending asks one more question, and the queued No discards
        // the entry.
        m_window->close();
        QCOMPARE(m_boxes->shown().size(), adding ? 2 : 3);
        // The window is deleted before the table is read, so anything it might write on
        // destruction is in the comparison.
        delete m_window;
        QCOMPARE(m_db->rows("SELECT * FROM NowThing"), before);
    }

    void possessionSavesItsDateAndPrice()
    {
        open(new frmNowThing);
        click("cmdAdd");
        field(1)->setText("电脑");
        // An unpadded date is accepted and stored padded as 2003-02-08, and 4999.90 reads back as
        // 4999.9; on an empty table the first number is 1.
        field(3)->setText("2003-2-8");
        field(4)->setText("4999.90");
        click("cmdSave");
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(m_db->rows("SELECT No, Name, BDate, Price FROM NowThing"), QStringList{"1|电脑|2003-02-08|4999.9"});
        QCOMPARE(child<DataGrid>("dgNowThing")->cellText(0, 3), QStringLiteral("2003-02-08"));
    }

    void otherInformationLookAndSourceList()
    {
        open(new frmOtherInfor);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("其他有用信息"));
        QCOMPARE(captionsOf({"lblLabels(0)", "lblLabels(1)", "lblLabels(2)", "lblLabels(3)", "lblLabels(4)",
                             "lblLabels(5)", "Label1", "Label2", "cmdClear", "cmdClose"}),
                 (QStringList{"lblLabels(0)=序号:>txtFields(0)", "lblLabels(1)=信息来源:>txtFields(1)",
                              "lblLabels(2)=信息内容:>txtFields(2)", "lblLabels(3)=信息发生日期:>txtFields(3)",
                              "lblLabels(4)=信息用途:>txtFields(4)", "lblLabels(5)=备注:>txtFields(5)",
                              "Label1=形如:1958-09-01", "Label2=若要修改数据，在下述表格中双击某一条即可.",
                              "cmdClear=清空(&X)", "cmdClose=关闭(&C)"}));
        QCOMPARE(headers("dgOtherInfor"),
                 (QStringList{"序号", "信息来源", "信息内容", "发生日期", "信息用途", "备注"}));
        QCOMPARE(inforBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(field(1)->maxLength(), 18);
        QCOMPARE(field(4)->maxLength(), 18);
        QCOMPARE(field(5)->maxLength(), 28);
        auto* list = child<QComboBox>("cboInput");
        QCOMPARE(listItems("cboInput"),
                 (QStringList{"报纸", "杂志", "书刊", "书籍", "Internet", "道听途说", "朋友告诉", "其他"}));
        // No item is chosen at first, so the list shows its placeholder text, and it stays
        // disabled until Add.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->placeholderText(), QStringLiteral("辅助输入"));
        QVERIFY(!list->isEnabled());

        click("cmdAdd");
        QVERIFY(list->isEnabled());
        field(1)->setText("小王说的");
        // Typing into the list changes nothing; a choice replaces the source text.
        list->setFocus();
        typeText(list, "x");
        QCOMPARE(field(1)->text(), QStringLiteral("小王说的"));
        // setCurrentIndex does not emit textActivated, which Qt sends only for a user's choice, so
        // the test emits it with the text of item 5.
        list->setCurrentIndex(5);
        emit list->textActivated(list->currentText());
        QCOMPARE(field(1)->text(), QStringLiteral("道听途说"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void otherInformationAddClearAndRequiredText()
    {
        // The one stored row fills the information box with its content 降价 when the window opens.
        m_db->exec("INSERT INTO OtherInfor VALUES (1, '报纸', '降价', '2002-11-30', '买东西', '')");
        open(new frmOtherInfor);
        QCOMPARE(inforBox()->toPlainText(), QStringLiteral("降价"));
        click("cmdAdd");
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        // Add fills the same date that the other windows' Add uses and keeps the shown row's
        // source, 报纸, in field 1.
        QCOMPARE(field(3)->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(field(1)->text(), QStringLiteral("报纸"));
        // 清空 keeps the number and the date.
        field(3)->setText("2003-1-2");
        click("cmdClear");
        QCOMPARE(field(3)->text(), QStringLiteral("2003-1-2"));
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        for (int i : {1, 4, 5})
            QVERIFY(field(i)->text().isEmpty());
        QVERIFY(inforBox()->toPlainText().isEmpty());
        QVERIFY(field(1)->hasFocus());

        // The information text is required: the one message, and the focus goes to the date.
        field(1)->setText("杂志");
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "日期格式不对或无信息内容,请重新输入.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        // The date 2003-1-2 is valid, yet the focus goes to the date box, because the one message
        // covers both the date and the missing text.
        QVERIFY(field(3)->hasFocus());
        QCOMPARE(m_window->state(), CopyingWindow::State::Adding);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM OtherInfor").toInt(), 1);

        // The two-line text is stored with its newline; the date is stored padded as 2003-01-02,
        // and the empty use and memo as empty strings.
        inforBox()->setPlainText("第一行\n第二行");
        click("cmdSave");
        // Still one box: a successful save shows no message of its own.
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_db->rows("SELECT * FROM OtherInfor").last(), QStringLiteral("2|杂志|第一行\n第二行|2003-01-02||"));
        QCOMPARE(m_window->state(), CopyingWindow::State::Browsing);
    }
};

QTEST_MAIN(TestInformationWindows)
#include "tst_informationwindows.moc"
