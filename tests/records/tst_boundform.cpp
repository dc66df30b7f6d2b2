#include "BoundForm.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "FieldBinding.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Boxes bound to a data control's current row: what is shown, what is written, and that nothing
// typed is lost whichever way the user leaves the row.
class TestBoundForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<QWidget> m_window;
    DataControl* m_control = nullptr;
    DataGrid* m_grid = nullptr;
    BoundForm* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_money = nullptr;

    RecordSet* rs() { return m_control->recordset(); }
    QStringList stored() { return m_db->rows("SELECT Name, BegDate, BegMoney FROM BankAct ORDER BY rowid"); }
    void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        typeText(box, text);
    }

    // The ways a user leaves a row: each stores what was typed first.
    void leaveBy(const QString& way)
    {
        if (way == "arrow")
            QTest::mouseClick(childOf<QToolButton>(m_control, "navNext"), Qt::LeftButton);
        else if (way == "grid")
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                              m_grid->visualRect(m_grid->model()->index(1, 0)).center());
        else if (way == "grid key")
            QTest::keyClick(m_grid, Qt::Key_Down);
        else if (way == "add")
            m_form->addNew();
        else if (way == "save")
            m_form->save();
        else if (way == "close")
            m_form->storeRow();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        m_db->exec("INSERT INTO BankAct (Name, BegDate, BegMoney, NowMoney) VALUES ('甲', '2003-01-05', 100, 12.345)");
        m_db->exec("INSERT INTO BankAct (Name, BegDate, BegMoney) VALUES ('乙', '2003-02-06', 200)");
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_control = new DataControl(m_window.get());
        m_grid = new DataGrid(m_window.get());
        m_grid->addColumn("Name", "帐户名");
        m_grid->addColumn("BegDate", "开户日期", "yyyy-MM-dd");
        m_grid->setDataControl(m_control);
        m_name = new QLineEdit(m_window.get());
        m_date = new QLineEdit(m_window.get());
        m_money = new QLineEdit(m_window.get());
        for (QWidget* w :
             {static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_control), static_cast<QWidget*>(m_name),
              static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_money)})
            layout->addWidget(w);
        m_form = new BoundForm(m_control, m_window.get());
        m_form->bind("Name", m_name, "帐户名:", BoxRule().atMost(8))
            .bind("BegDate", m_date, "开户日期:", BoxRule().shownAs("yyyy-MM-dd").accepting(KeyRules::Date))
            .bind("NowMoney", m_money, "当前余额:", BoxRule().shownAs("0.0"));
        m_control->setRecordSource("BankAct");
        m_control->refresh();
        QVERIFY(showActive(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    void showsTheRowAfterEveryMove()
    {
        QCOMPARE(m_name->text(), QStringLiteral("甲"));
        QCOMPARE(m_money->text(), QStringLiteral("12.3")); // the display format
        QCOMPARE(m_name->maxLength(), 8);
        rs()->moveLast();
        QCOMPARE(m_date->text(), QStringLiteral("2003-02-06"));
        rs()->moveNext();
        QCOMPARE(m_name->text(), QString()); // no current row: empty boxes
        QCOMPARE(m_date->text(), QString());
    }

    // With no current row there is no row for typing to go into: the boxes take none, and
    // storing reports nothing stored. A row made current takes typing again.
    void noCurrentRowTakesNoTyping_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"empty table", "past the last row", "row deleted"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void noCurrentRowTakesNoTyping()
    {
        QFETCH(QString, how);
        const QStringList before = how == "empty table" ? QStringList{} : stored();
        if (how == "empty table") {
            m_db->exec("DELETE FROM BankAct");
            m_control->refresh();
        } else if (how == "past the last row") {
            QTest::mouseClick(childOf<QToolButton>(m_control, "navLast"), Qt::LeftButton);
            QTest::mouseClick(childOf<QToolButton>(m_control, "navNext"), Qt::LeftButton);
        } else {
            QVERIFY(rs()->deleteCurrent());
            emit m_control->rowDeleted(); // as the delete commands say after a delete
        }
        QVERIFY(!rs()->hasCurrent());
        const QStringList left = how == "row deleted" ? before.mid(1) : before;
        QVERIFY(m_name->isReadOnly());
        retype(m_name, "丙");
        retype(m_date, "2004");
        m_form->setText(m_name, "丁"); // an input list's choice: nowhere to go either
        QCOMPARE(m_name->text(), how == "row deleted" ? QStringLiteral("甲") : QString());
        QCOMPARE(m_date->text(), how == "row deleted" ? QStringLiteral("2003-01-05") : QString());
        QVERIFY(m_form->storeRow());
        QVERIFY(m_form->save());
        QCOMPARE(stored(), left);
        QVERIFY(m_boxes->shown().isEmpty());
        // Add makes a row current: the boxes take typing into it.
        QVERIFY(m_form->addNew());
        QVERIFY(!m_name->isReadOnly());
        retype(m_name, "丙");
        QVERIFY(m_form->save());
        QCOMPARE(stored(), left + QStringList{"丙|NULL|NULL"});
    }

    void typedTextIsStoredWhenTheRowIsLeft_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"arrow", "grid", "grid key", "add", "save", "close"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void typedTextIsStoredWhenTheRowIsLeft()
    {
        QFETCH(QString, way);
        retype(m_name, "丙");
        retype(m_date, "2004-3-7");
        leaveBy(way);
        QCOMPARE(stored().first(), QStringLiteral("丙|2004-03-07|100.0"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // A date that is not a date: one message naming the box, the row stays current with the text
    // typed, nothing is stored, and the same way out works once the text is mended.
    void refusedTextIsReportedAndKept_data() { typedTextIsStoredWhenTheRowIsLeft_data(); }
    void refusedTextIsReportedAndKept()
    {
        QFETCH(QString, way);
        const QStringList before = stored();
        retype(m_name, "丙");
        retype(m_date, "2003-02-30");
        m_boxes->answer(MsgAnswer::Ok);
        leaveBy(way);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().first(),
                       "“开户日期”栏中的“2003-02-30”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05." +
                           kLineBreak + "本记录尚未保存.",
                       kTitleNotice, MsgButtons::Ok, MsgIcon::Information);
        QCOMPARE(rs()->currentIndex(), 0);
        QVERIFY(!rs()->isNewRow());
        QCOMPARE(m_name->text(), QStringLiteral("丙"));
        QCOMPARE(m_date->text(), QStringLiteral("2003-02-30"));
        QTRY_COMPARE(m_grid->currentIndex().row(), 0); // the grid went back to the row as well
        QCOMPARE(stored(), before);
        QVERIFY(m_date->hasFocus());

        retype(m_date, "2003-02-28");
        leaveBy(way);
        QCOMPARE(stored().first(), QStringLiteral("丙|2003-02-28|100.0"));
        QCOMPARE(m_boxes->shown().size(), 1);
    }

    // Opening a row and saving it, or changing another box, never rewrites a value shown in a
    // display format.
    void formattedValuesAreWrittenBackOnlyWhenChanged()
    {
        const QString before = m_db->scalar("SELECT NowMoney FROM BankAct WHERE Name='甲'").toString();
        QVERIFY(m_form->save());
        retype(m_name, "丁");
        QVERIFY(m_form->save());
        QCOMPARE(m_db->scalar("SELECT NowMoney FROM BankAct WHERE Name='丁'").toString(), before);
        QCOMPARE(m_money->text(), QStringLiteral("12.3"));
        retype(m_money, "7.25");
        QVERIFY(m_form->save());
        QCOMPARE(m_db->scalar("SELECT NowMoney FROM BankAct WHERE Name='丁'").toDouble(), 7.25);
        QCOMPARE(m_money->text(), QStringLiteral("7.3")); // shown as stored, in its format
    }

    void newRowNothingTypedIntoIsDroppedUnlessSaved()
    {
        QVERIFY(m_form->addNew());
        QVERIFY(rs()->isNewRow());
        QVERIFY(m_name->hasFocus());
        QCOMPARE(m_name->text(), QString());
        rs()->moveFirst();
        QCOMPARE(stored().size(), 2);
        QVERIFY(m_form->addNew());
        QVERIFY(m_form->save()); // Save stores the row the user asked for
        QCOMPARE(stored().size(), 3);
    }

    void inputAidTextGoesIntoTheRow()
    {
        m_form->setText(m_name, "戊");
        QVERIFY(m_form->binding(m_name)->isEdited());
        QVERIFY(!m_form->binding("BegDate")->isEdited());
        QCOMPARE(m_form->nameOf(m_form->binding("BegDate")), QStringLiteral("开户日期"));
        rs()->moveNext();
        QCOMPARE(stored().first(), QStringLiteral("戊|2003-01-05|100.0"));
    }

    // A row the file refuses (a duplicate of a unique field) is reported naming the box.
    void fileRefusalIsReportedNamingTheBox()
    {
        m_window.reset();
        m_db->exec("INSERT INTO Fwebsite (No, URL) VALUES (1, 'a.cn'), (2, 'b.cn')");
        QWidget window;
        auto* control = new DataControl(&window);
        auto* url = new QLineEdit(&window);
        BoundForm form(control);
        form.bind("URL", url, "站点地址:");
        control->setRecordSource("Fwebsite");
        control->refresh();
        url->selectAll();
        typeText(url, "b.cn");
        m_boxes->answer(MsgAnswer::Ok);
        QVERIFY(!control->mayLeaveRow());
        QB_COMPARE_BOX(m_boxes->shown().first(),
                       "“站点地址”栏中的“b.cn”与别的记录重复,请改正." + kLineBreak + "本记录尚未保存.", kTitleNotice,
                       MsgButtons::Ok, MsgIcon::Information);
        QCOMPARE(url->text(), QStringLiteral("b.cn"));
        QCOMPARE(control->recordset()->currentIndex(), 0);
        url->selectAll();
        typeText(url, "c.cn");
        QVERIFY(control->mayLeaveRow());
        QCOMPARE(m_db->rows("SELECT URL FROM Fwebsite ORDER BY No"), (QStringList{"c.cn", "b.cn"}));
    }
};

QTEST_MAIN(TestBoundForm)
#include "tst_boundform.moc"
