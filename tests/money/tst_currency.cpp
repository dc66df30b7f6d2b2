/*
 * Drives the daily ledger window frmCurrency through clicks, keys and scripted message-box
 * answers, checking what reaches the Curency table, the run flags in appState and the rows it
 * shows. It also covers the bill import preview and the class-rule window it opens, and their
 * questions on close. Each slot starts from the WindowFixture database, clock and message script,
 * and init marks the day and month runs as done so that a save or an import can be seen to clear
 * both flags. An answer must be queued on m_boxes before the action that raises its box. cleanup
 * deletes the window first and then requires the script's unexpected count to be 0.
 */
#include "AppState.h"
#include "CloseGuard.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowHost.h"
#include "frmBillImport.h"
#include "frmBillRules.h"
#include "frmCurrency.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

class TestCurrency : public QObject, public WindowFixture<frmCurrency> {
    Q_OBJECT

    void addEntry(int no, const QString& date, const QString& outIn, const QString& item, double fee)
    {
        // Every row gets class 餐饮类; the date is stored as the text passed.
        m_db->exec("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) VALUES (?, ?, ?, '餐饮类', ?, ?)",
                   {date, outIn, item, no, fee});
    }
    // open only shows the window; slots that send keys such as Escape call showActive themselves.
    void open()
    {
        m_window = new frmCurrency;
        m_window->show();
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

private slots:
    void init()
    {
        startWindowTest();
        // Both flags are set so that a save or an import can be seen to clear them.
        appState().DayFeeDone = appState().MonthFeeDone = true;
    }
    void cleanup()
    {
        // The window goes first, while its database still exists, and before the message count is
        // checked.
        delete m_window;
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_clock.reset();
        m_db.reset();
    }

    // Only a visible preview counts, so a hidden or closed one reads as gone;
    // QTRY_VERIFY(!importPreview()) waits for exactly that.
    frmBillImport* importPreview()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<frmBillImport*>(top); preview && preview->isVisible())
                return preview;
        return nullptr;
    }

    // 导入账单 shows what the file will add beside its own summary, and stores the ticked rows.
    void billImportPreviewsThenStores()
    {
        // A ledger row numbered 1 exists, so the imported rows are numbered 2 to 5.
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        FakePlatform desktop;
        // openAnswer is the path that cmdImport is given to open.
        desktop.openAnswer = QStringLiteral(QB_MONEY_TESTDATA "/wechat.csv");
        open();
        QCOMPARE(child<QPushButton>("cmdImport")->text(), QStringLiteral("导入账单(&I)"));
        click("cmdImport");
        frmBillImport* preview = importPreview();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("导入账单"));
        QCOMPARE(childOf<QLabel>(preview, "lblFile")->text(), QStringLiteral("文件:wechat.csv(微信支付账单)"));
        QVERIFY(childOf<QLabel>(preview, "lblSummary")->text().contains(QStringLiteral("收入：2笔 45.00元")));
        // Incomes 40 + 5 = 45.00 and expenses 28.16 + 35 + 28 = 91.16; the repeated row is the one
        // left unticked.
        QCOMPARE(childOf<QLabel>(preview, "lblTotals")->text(),
                 QStringLiteral("将要导入:收入:2笔 45.00元  支出:3笔 91.16元(另有1笔未勾选)"));
        QCOMPARE(childOf<QTreeWidget>(preview, "lstSkipped")->topLevelItemCount(), 2);
        // The user unticks the metro ride and moves the restaurant to another class.
        BillEntryModel* rows = preview->model();
        // Row 4 is the metro ride; its Take check is cleared.
        QVERIFY(rows->setData(rows->index(4, BillEntryModel::Take), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(rows->setData(rows->index(0, BillEntryModel::Class), QStringLiteral("其他类"), Qt::EditRole));
        // Row 5 is the repeat within the file; setData refuses to tick it and returns false.
        QVERIFY(!rows->setData(rows->index(5, BillEntryModel::Take), Qt::Checked, Qt::CheckStateRole));
        m_boxes->answer(MsgAnswer::Ok);
        QTest::mouseClick(childOf<QPushButton>(preview, "cmdImport"), Qt::LeftButton);
        // 4 = 6 rows minus the repeat minus the metro ride.
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("已导入4笔交易."));
        QTRY_VERIFY(!importPreview());
        // The restaurant keeps the class the user chose, and the supermarket refund shares its
        // payment's class.
        QCOMPARE(m_db->rows("SELECT No, Item, Class FROM Curency ORDER BY No"),
                 (QStringList{"1|工资|餐饮类", "2|示例餐厅 午餐套餐,两人|其他类", "3|张小测|收入类",
                              "4|示例超市 日用品|购物类", "5|示例超市 日用品|购物类"}));
        // The window's own record set is reloaded and counts the 5 rows.
        QCOMPARE(child<DataControl>("Adodc")->recordset()->recordCount(), 5);
        QVERIFY(!appState().DayFeeDone);
        QVERIFY(!appState().MonthFeeDone);
    }

    // Closing the preview after ticking or classing rows asks, as any unsaved entry does: 取消
    // stays, 否 drops the changes and stores nothing, 是 imports. Untouched, it closes at once.
    void billImportAsksBeforeDroppingChanges()
    {
        FakePlatform desktop;
        desktop.openAnswer = QStringLiteral(QB_MONEY_TESTDATA "/wechat.csv");
        open();
        // Three rounds on one window and one database: Cancel and No store nothing, Yes imports
        // all 5 new rows.
        for (const MsgAnswer last : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
            click("cmdImport");
            frmBillImport* preview = importPreview();
            QVERIFY(preview);
            // The close question will be the next box, at this index.
            const int asked = int(m_boxes->shown().size());
            BillEntryModel* rows = preview->model();
            QVERIFY(rows->setData(rows->index(0, BillEntryModel::Class), QStringLiteral("其他类"), Qt::EditRole));
            m_boxes->answer(last);
            // Yes imports, which shows the notice of the import, so an Ok is queued for that too.
            if (last == MsgAnswer::Yes)
                m_boxes->answer(MsgAnswer::Ok);
            QTest::mouseClick(childOf<QPushButton>(preview, "cmdCancel"), Qt::LeftButton);
            QCOMPARE(m_boxes->shown().at(asked).request.text, CloseGuard::questionText());
            if (last == MsgAnswer::Cancel) {
                // Cancel keeps the preview and the changed class; it is then closed with No so the
                // next round starts from nothing stored.
                QVERIFY(importPreview() == preview);
                QCOMPARE(rows->entries().at(0).cls, QStringLiteral("其他类"));
                m_boxes->answer(MsgAnswer::No);
                preview->close();
            }
            QTRY_VERIFY(!importPreview());
            QCOMPARE(m_db->scalar("SELECT count(*) FROM Curency").toInt(), last == MsgAnswer::Yes ? 5 : 0);
        }
        // The Yes round stored row 1 with the changed class.
        QCOMPARE(m_db->scalar("SELECT Class FROM Curency WHERE No = 1").toString(), QStringLiteral("其他类"));
        // The same file again: every row imported already, nothing to change, nothing asked.
        click("cmdImport");
        const int asked = int(m_boxes->shown().size());
        QVERIFY(importPreview());
        importPreview()->close();
        QTRY_VERIFY(!importPreview());
        QCOMPARE(int(m_boxes->shown().size()), asked);
    }

    void billImportRefusesOtherFiles()
    {
        FakePlatform desktop;
        // A source file given as the bill is recognised as no known format.
        desktop.openAnswer = QStringLiteral(QB_MONEY_TESTDATA "/../tst_currency.cpp");
        open();
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdImport");
        QCOMPARE(m_boxes->shown().size(), 1);
        // The message names the file by its name only and lists the four formats it can import.
        QB_COMPARE_BOX(
            m_boxes->shown().at(0),
            "“tst_currency.cpp”不是能够导入的账单文件.\n\n\r能够导入的有:微信支付账单(CSV或Excel)、支付宝账单(CSV)、"
            "美团账单(CSV)、工商银行借记卡明细(CSV).",
            "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QVERIFY(!importPreview());
    }

    void opensBrowsing()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("当天费用"));
        auto* tabs = child<QTabWidget>("SSTab");
        QCOMPARE(tabs->tabText(0), QStringLiteral("当天费用录入"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("简  单  查  询"));
        // While browsing, the entry boxes, Save and Clear are off; Add, Delete, Exit and the
        // income/expense frame stay on.
        for (const char* name : {"txtDate", "txtItem", "cboClass", "txtNo", "txtFee", "cmdSave", "cmdClear"})
            QVERIFY2(!child(name)->isEnabled(), name);
        for (const char* name : {"cmdAdd", "cmdDelete", "cmdExit", "Frame1"})
            QVERIFY2(child(name)->isEnabled(), name);
        // The caption gives the current record's position, here the first of one row.
        QCOMPARE(child<DataControl>("Adodc")->caption(), QStringLiteral("记录：1"));
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("工资"));
        QVERIFY(child<QRadioButton>("opnIn")->isChecked());
        // Both ends of the query range start at the same date.
        QCOMPARE(child<QLineEdit>("txtFrom")->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(child<QLineEdit>("txtTo")->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(child<QComboBox>("cboClass")->count(), 7);
    }

    void addGivesTheNextNumber_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty table") << 0;
        QTest::newRow("five rows") << 5;
    }
    void addGivesTheNextNumber()
    {
        QFETCH(int, rows);
        for (int i = 1; i <= rows; ++i)
            addEntry(i, "2003-01-04", "支出", QStringLiteral("项目%1").arg(i), i * 10);
        open();
        click("cmdAdd");
        // With 0 rows Add offers 1, with 5 rows it offers 6, and the caption moves to the new
        // row's position.
        QCOMPARE(child<QLineEdit>("txtNo")->text(), QString::number(rows + 1));
        QCOMPARE(child<QLineEdit>("txtDate")->text(), QStringLiteral("2003-01-05"));
        QVERIFY(child("cmdSave")->isEnabled());
        // Add and Exit stay off until the new entry is saved or dropped.
        QVERIFY(!child("cmdAdd")->isEnabled());
        QVERIFY(!child("cmdExit")->isEnabled());
        QVERIFY(child("txtFee")->isEnabled());
        QCOMPARE(child<DataControl>("Adodc")->caption(), QStringLiteral("记录：%1").arg(rows + 1));
    }

    void addKeepsThePreviousValuesAndSaveStoresThem()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        open();
        // Index 4 is chosen while browsing; the saved row gets 工资类 from it, while row 1 keeps 餐饮类,
        // so a change to the list while browsing is not written.
        child<QComboBox>("cboClass")->setCurrentIndex(4);
        click("cmdAdd");
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("工资"));
        QCOMPARE(child<QLineEdit>("txtFee")->text(), QStringLiteral("1000"));
        click("cmdSave");
        // The new row has Add's date, the direction, item and fee copied from row 1, the listed
        // class and number 2.
        QCOMPARE(m_db->rows("SELECT Date, OutIn, Item, Class, No, Fee FROM Curency ORDER BY rowid"),
                 (QStringList{"2003-01-04|收入|工资|餐饮类|1|1000.0", "2003-01-05|收入|工资|工资类|2|1000.0"}));
        QVERIFY(!child("cmdSave")->isEnabled());
        QVERIFY(child("cmdAdd")->isEnabled());
        QVERIFY(child("cmdExit")->isEnabled());
        QVERIFY(!child("txtDate")->isEnabled());
    }

    void saveClearsTheRunFlags()
    {
        open();
        click("cmdAdd");
        child<QLineEdit>("txtItem")->setText("午饭");
        // keyClicks types through the key filter, unlike setText; with an empty table the
        // direction stored is 支出.
        QTest::keyClicks(child("txtFee"), "12.5");
        click("cmdSave");
        QVERIFY(!appState().DayFeeDone);
        QVERIFY(!appState().MonthFeeDone);
        QCOMPARE(m_db->rows("SELECT OutIn, Item, Fee FROM Curency"), QStringList{"支出|午饭|12.5"});
    }

    void refusedBoxIsNamed()
    {
        open();
        click("cmdAdd");
        child<QLineEdit>("txtDate")->setText("2003-02-30");
        child<QLineEdit>("txtFee")->clear();
        child<QLineEdit>("txtItem")->setText("书");
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        // Of the two bad fields, only the date is named: the message quotes 日期 and the text
        // 2003-02-30, while the emptied amount is not reported.
        QB_COMPARE_BOX(m_boxes->shown().at(0), "“日期”中的内容“2003-02-30”不能保存,请检查后再试!", "提示信息",
                       MsgButtons::Ok, MsgIcon::Stop);
        QVERIFY(m_db->rows("SELECT Date FROM Curency").isEmpty());
        QVERIFY(child("cmdSave")->isEnabled());
        QCOMPARE(child<QLineEdit>("txtDate")->text(), QStringLiteral("2003-02-30"));
        // An emptied amount is stored empty.
        child<QLineEdit>("txtDate")->setText("2003-02-28");
        click("cmdSave");
        // The empty amount is stored as NULL, and the row gets number 1.
        QCOMPARE(m_db->rows("SELECT Date, Item, Fee, No FROM Curency"), QStringList{"2003-02-28|书|NULL|1"});
        QVERIFY(!child("cmdSave")->isEnabled());
    }

    void editThroughTheGrid()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        addEntry(2, "2003-01-04", "支出", "午饭", 15);
        open();
        m_boxes->answer(MsgAnswer::Yes);
        // Yes answers the edit question, which loads row 2 into the boxes and enables them.
        doubleClickCell(child<DataGrid>("DgCurency"), 1, 3);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否要编辑当前记录?", "询问信息", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("午饭"));
        QVERIFY(child("txtItem")->isEnabled());
        child<QLineEdit>("txtItem")->setText("晚饭");
        click("cmdSave");
        QCOMPARE(m_db->scalar("SELECT Item FROM Curency WHERE No=2").toString(), QStringLiteral("晚饭"));
    }

    void emptyFieldsShowEmpty()
    {
        // Another row's amount must never stand in this row's box, to be saved into it.
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        // Row 2 has no Fee at all.
        m_db->exec("INSERT INTO Curency (Date, OutIn, Item, No) VALUES ('2003-01-04', '支出', '未填', 2)");
        open();
        // Row 1 has fee 1000, so a fee box kept from the row before would show 1000 here.
        child<DataControl>("Adodc")->recordset()->moveNext();
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("未填"));
        QCOMPARE(child<QLineEdit>("txtFee")->text(), QString());
    }

    void addingKeepsTheNewRowCurrent()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        addEntry(2, "2003-01-04", "支出", "午饭", 15);
        open();
        click("cmdAdd");
        // While adding, the navigator's first button is off.
        QVERIFY(!childOf<QWidget>(child("Adodc"), "navFirst")->isEnabled());
        auto* grid = child<DataGrid>("DgCurency");
        // A click on row 0 of the grid keeps the new row current, at position 3.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
        QCOMPARE(child<DataControl>("Adodc")->caption(), QStringLiteral("记录：3"));
        // Save after deleting the unsaved row writes nothing and quietly ends the adding.
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        child<QLineEdit>("txtItem")->setText("晚饭");
        click("cmdSave");
        // The only box is the delete question; the Save after it shows nothing.
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_db->rows("SELECT No, Item FROM Curency ORDER BY rowid"), (QStringList{"1|工资", "2|午饭"}));
        QVERIFY(!child("cmdSave")->isEnabled());
        QVERIFY(child("cmdAdd")->isEnabled());
        QVERIFY(childOf<QWidget>(child("Adodc"), "navFirst")->isEnabled()); // free to move again
    }

    // While an entry is pending, Escape keeps the window and closing it asks; staying is the
    // default, "是" saves, "否" throws the entry away.
    void closingTheRulesWithAChangeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::newRow("stay") << int(MsgAnswer::Cancel) << false << 0;
        QTest::newRow("save") << int(MsgAnswer::Yes) << true << 1;
        QTest::newRow("discard") << int(MsgAnswer::No) << true << 0;
    }
    void closingTheRulesWithAChangeAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        // QPointer becomes null if closing deletes the window, and the checks accept either a
        // deleted or a hidden window.
        QPointer<frmBillRules> rules = new frmBillRules(m_db->db());
        rules->show();
        rules->close(); // nothing changed: closes without a question
        QVERIFY(m_boxes->shown().isEmpty());
        QVERIFY(!rules || !rules->isVisible());

        // A first close that deleted the window leaves a fresh one to be made here.
        if (!rules)
            rules = new frmBillRules(m_db->db());
        rules->show();
        rules->cmdAdd_Click();
        auto* grid = rules->findChild<QTableWidget*>(QStringLiteral("grdRules"));
        // Add appends a row, and column 0 of the last row takes the keyword.
        grid->item(grid->rowCount() - 1, 0)->setText(QStringLiteral("自习室租金"));
        m_boxes->answer(MsgAnswer(answer));
        if (answer == int(MsgAnswer::Yes))
            m_boxes->answer(MsgAnswer::Ok); // the notice that the rules are saved
        rules->close();
        QB_COMPARE_BOX(m_boxes->shown().at(0), CloseGuard::questionText(), "询问信息", MsgButtons::YesNoCancel,
                       MsgIcon::Question);
        QCOMPARE(rules && rules->isVisible(), !closes);
        delete rules;
        // The keyword is stored only when the answer is Yes.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM BillClassRule WHERE Keyword = '自习室租金'").toInt(), stored);
    }

    void closingWhilePendingAsks_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"1|工资"};
        QTest::newRow("adding, stay") << true << int(MsgAnswer::Cancel) << false << before;
        QTest::newRow("adding, save") << true << int(MsgAnswer::Yes) << true << QStringList{"1|工资", "2|晚饭"};
        QTest::newRow("adding, discard") << true << int(MsgAnswer::No) << true << before;
        QTest::newRow("editing, stay") << false << int(MsgAnswer::Cancel) << false << before;
        QTest::newRow("editing, save") << false << int(MsgAnswer::Yes) << true << QStringList{"1|晚饭"};
        QTest::newRow("editing, discard") << false << int(MsgAnswer::No) << true << before;
    }
    void closingWhilePendingAsks()
    {
        QFETCH(bool, adding);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QStringList, stored);
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        open();
        // The window must be active for the Escape key to reach it.
        QVERIFY(showActive(m_window));
        if (adding) {
            click("cmdAdd");
        } else {
            m_boxes->answer(MsgAnswer::Yes);
            doubleClickCell(child<DataGrid>("DgCurency"), 0, 3);
            // The edit question is cleared, so the close question is the box at index 0.
            m_boxes->clear();
        }
        child<QLineEdit>("txtItem")->setText("晚饭");
        // Escape with an entry pending neither closes the window nor asks.
        QTest::keyClick(child("txtItem"), Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());

        m_boxes->answer(MsgAnswer(answer));
        m_window->close(); // the window frame
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), CloseGuard::questionText(), "询问信息", MsgButtons::YesNoCancel,
                       MsgIcon::Question);
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::Third));
        QCOMPARE(!m_window || !m_window->isVisible(), closes);
        if (!closes) {
            QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("晚饭"));
            QVERIFY(child("cmdSave")->isEnabled());
            QCOMPARE(child("cmdExit")->isEnabled(), !adding); // Close stays off while adding
        }
        delete m_window;
        // Only save changes the table: adding stores 2|晚饭, editing turns row 1 into 1|晚饭.
        QCOMPARE(m_db->rows("SELECT No, Item FROM Curency ORDER BY rowid"), stored);
    }

    void escapeClosesWhileBrowsing()
    {
        open();
        QVERIFY(showActive(m_window));
        click("cmdAdd");
        child<QLineEdit>("txtItem")->setText("午饭");
        click("cmdSave");
        // After the save the window is back to browsing, so Escape closes it without a question.
        QTest::keyClick(child("txtItem"), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // A click in the grid while adding or editing leaves the income/expense choice usable.
    void gridClickKeepsTheDirectionChoice_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("adding") << true;
        QTest::newRow("editing") << false;
    }
    void gridClickKeepsTheDirectionChoice()
    {
        QFETCH(bool, adding);
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        addEntry(2, "2003-01-04", "支出", "午饭", 15);
        open();
        auto* grid = child<DataGrid>("DgCurency");
        const auto cell = [grid](int row) { return grid->visualRect(grid->model()->index(row, 3)).center(); };
        if (adding) {
            click("cmdAdd");
        } else {
            m_boxes->answer(MsgAnswer::Yes);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(1));
        }
        // Adding clicks another row (row 0); editing clicks the row being edited.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(adding ? 0 : 1));
        QVERIFY(child("Frame1")->isEnabled());
        QTest::mouseClick(child<QRadioButton>("opnIn"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>("opnIn")->isChecked());
        child<QLineEdit>("txtItem")->setText("奖金");
        click("cmdSave");
        // The row saved with item 奖金 keeps the income choice made after the grid click.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT OutIn FROM Curency WHERE Item='奖金'")).toString(),
                 QStringLiteral("收入"));
    }

    // A click on the row being edited shows nothing again: what was typed stays in the boxes.
    void clickOnTheRowBeingEditedKeepsTheTyping()
    {
        addEntry(1, "2003-01-04", "支出", "午饭", 15);
        open();
        auto* grid = child<DataGrid>("DgCurency");
        const QPoint cell = grid->visualRect(grid->model()->index(0, 3)).center();
        m_boxes->answer(MsgAnswer::Yes);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        child<QLineEdit>("txtItem")->setText("晚饭");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("晚饭"));
        click("cmdSave");
        QCOMPARE(m_db->scalar("SELECT Item FROM Curency").toString(), QStringLiteral("晚饭"));
    }

    void clearEmptiesItemDateAndAmount()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        open();
        click("cmdAdd");
        click("cmdClear");
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtDate")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtFee")->text(), QString());
        // Clear keeps the number 2 offered by Add.
        QCOMPARE(child<QLineEdit>("txtNo")->text(), QStringLiteral("2"));
    }

    void guardedDeleteRenumbers()
    {
        for (int i = 1; i <= 4; ++i)
            addEntry(i, "2003-01-04", "支出", QStringLiteral("项目%1").arg(i), i);
        open();
        // move(1) from the first row makes the second row, 项目2, current.
        child<DataControl>("Adodc")->recordset()->move(1);
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        // Deleting No 2 moves later numbers down by one, 3 to 2 and 4 to 3, and the next row, 项目3,
        // becomes current at position 2.
        QCOMPARE(m_db->rows("SELECT No, Item FROM Curency ORDER BY rowid"),
                 (QStringList{"1|项目1", "2|项目3", "3|项目4"}));
        QCOMPARE(child<DataControl>("Adodc")->caption(), QStringLiteral("记录：2"));
        QCOMPARE(child<QLineEdit>("txtItem")->text(), QStringLiteral("项目3"));
    }

    void classBoxTakesNoTyping()
    {
        open();
        click("cmdAdd");
        auto* list = child<QComboBox>("cboClass");
        const QString before = list->currentText();
        // Typed letters neither change the chosen class nor raise a box.
        QTest::keyClicks(list, "xy");
        QCOMPARE(list->currentText(), before);
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // A class word another window wrote is shown, and kept when the row is edited and saved.
    void unlistedClassIsKept()
    {
        addEntry(1, "2003-01-04", "收入", "工资", 1000);
        m_db->exec("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) VALUES ('2003-01-04', '支出', '书', "
                   "'学习类', 2, 30)");
        open();
        child<DataControl>("Adodc")->recordset()->moveNext();
        // The class 学习类 stored by the insert is shown for row 2.
        QCOMPARE(child<QComboBox>("cboClass")->currentText(), QStringLiteral("学习类"));
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickCell(child<DataGrid>("DgCurency"), 1, 3);
        child<QLineEdit>("txtItem")->setText("词典");
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT Item, Class FROM Curency ORDER BY No"),
                 (QStringList{"工资|餐饮类", "词典|学习类"}));
        child<DataControl>("Adodc")->recordset()->moveFirst();
        QCOMPARE(child<QComboBox>("cboClass")->currentText(), QStringLiteral("餐饮类"));
        // The list still holds 7 items after 学习类 was shown and saved.
        QCOMPARE(child<QComboBox>("cboClass")->count(), 7);
    }

    // Nothing reaches the amount box past its filter: not Alt with a letter, not a paste.
    void amountBoxTakesOnlyANumber()
    {
        open();
        click("cmdAdd");
        auto* fee = child<QLineEdit>("txtFee");
        QTest::keyClicks(fee, "12.50");
        // Alt+A, pasting 12元 and a second point are each refused with one message, three in all,
        // and the box keeps 12.50.
        QTest::keyClick(fee, Qt::Key_A, Qt::AltModifier);
        QApplication::clipboard()->setText("12元");
        QTest::keyClick(fee, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(fee, Qt::Key_Period);
        QCOMPARE(fee->text(), QStringLiteral("12.50"));
        QCOMPARE(m_boxes->texts(), (QStringList{"请输入数字!", "请输入数字!", "请输入数字!"}));
        child<QLineEdit>("txtItem")->setText("午饭");
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT Item, Fee FROM Curency"), QStringList{"午饭|12.5"});
    }

    void keyFiltersRefocus_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // typed is entered key by key; the refused last character is dropped, leaving kept, with
        // exactly one message; txtFrom also gets the date message for a letter.
        QTest::newRow("amount") << "txtFee"
                                << "12a"
                                << "12"
                                << "请输入数字!";
        QTest::newRow("date") << "txtDate"
                              << "2003."
                              << "2003"
                              << "请输入正确的日期字符('0--9','-').";
        QTest::newRow("from") << "txtFrom"
                              << "x"
                              << ""
                              << "请输入正确的日期字符('0--9','-').";
    }
    void keyFiltersRefocus()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        open();
        click("cmdAdd");
        auto* edit = child<QLineEdit>(qPrintable(box));
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(m_boxes->texts(), QStringList{message});
    }

    void leavingFromCopiesIntoTo()
    {
        open();
        auto* from = child<QLineEdit>("txtFrom");
        from->setText("2003-01-05");
        child<QLineEdit>("txtTo")->setText("2003-12-31");
        // A sent FocusOut runs the leave handling without moving the real focus; a valid From
        // overwrites To.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(from, &leave);
        QCOMPARE(child<QLineEdit>("txtTo")->text(), QStringLiteral("2003-01-05"));
        // 2003-02-30 shows the date message and To keeps the last valid date.
        from->setText("2003-02-30");
        QApplication::sendEvent(from, &leave);
        QCOMPARE(m_boxes->texts(),
                 QStringList{QStringLiteral("请以'年-月-日'的格式输入正确的日期,年、月、日的数据不能超出范围!")});
        QCOMPARE(child<QLineEdit>("txtTo")->text(), QStringLiteral("2003-01-05"));
    }

    void queryIncludesBothEnds()
    {
        addEntry(1, "2002-12-31", "支出", "跨年", 1);
        addEntry(2, "2003-01-01", "支出", "元旦", 2);
        addEntry(3, "2003-01-15", "支出", "月中", 3);
        addEntry(4, "2003-01-31", "支出", "月末", 4);
        addEntry(5, "2003-02-01", "支出", "二月", 5);
        open();
        child<QLineEdit>("txtFrom")->setText("2003-01-01");
        // To typed unpadded still matches 2003-01-31; both end days count, so 3 of the 5 rows are
        // found.
        child<QLineEdit>("txtTo")->setText("2003-1-31");
        click("cmdOK");
        auto* grid = child<DataGrid>("DgFind");
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->cellText(0, 3), QStringLiteral("元旦"));
        QCOMPARE(grid->cellText(2, 3), QStringLiteral("月末"));
        // An invalid date leaves the result as it was.
        child<QLineEdit>("txtTo")->setText("2003-13-01");
        click("cmdOK");
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    void amountFormats()
    {
        addEntry(1, "2003-01-04", "收入", "奖金", 1234.56);
        open();
        // 1234.56 shows as ￥1,234.56 in the ledger grid and rounds to 1,235￥ in the query grid.
        QCOMPARE(child<DataGrid>("DgCurency")->cellText(0, 5), QStringLiteral("￥1,234.56"));
        QCOMPARE(child<DataGrid>("DgFind")->cellText(0, 5), QStringLiteral("1,235￥"));
        QCOMPARE(child<DataGrid>("DgCurency")->cellText(0, 1), QStringLiteral("2003-01-04"));
        QCOMPARE(child<DataGrid>("DgCurency")->model()->headerData(5, Qt::Horizontal).toString(),
                 QStringLiteral("费用数额"));
    }

    void anyQueryOpensTheQueryWindow()
    {
        int opened = 0;
        // The factory counts each call, so the test sees the query window opened exactly once;
        // unload removes the entry again afterwards.
        WindowHost::instance().registerWindow("frmQuery", [&] {
            ++opened;
            return new QDialog;
        });
        open();
        click("Command1");
        QCOMPARE(opened, 1);
        WindowHost::instance().unload("frmQuery");
    }
};

QTEST_MAIN(TestCurrency)
#include "tst_currency.moc"
