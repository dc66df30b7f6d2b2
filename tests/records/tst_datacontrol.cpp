#include "DataControl.h"
#include "DataGrid.h"
#include "FieldBinding.h"
#include "Messages.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The data control's arrows, a grid on it and boxes bound to it, as a window puts them together.
class TestDataControl : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    DataControl* m_control = nullptr;
    DataGrid* m_grid = nullptr;

    void click(const char* arrow) { QTest::mouseClick(childOf<QToolButton>(m_control, arrow), Qt::LeftButton); }
    QString current() { return m_control->recordset()->value("Name").toString(); }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        for (int i = 1; i <= 4; ++i)
            m_db->exec("INSERT INTO Bill (No, Name, Money) VALUES (?, ?, ?)",
                       {i, QStringLiteral("人%1").arg(i), i * 10});
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_control = new DataControl(m_window.get());
        m_grid = new DataGrid(m_window.get());
        m_grid->addColumn("No", "编号");
        m_grid->addColumn("Name", "姓名");
        m_grid->addColumn("Money", "数额", "#,##0\"￥\"");
        m_grid->setDataControl(m_control);
        layout->addWidget(m_grid);
        layout->addWidget(m_control);
        connect(m_control, &DataControl::moveComplete, m_control, [this] { showRecordPosition(m_control); });
        m_control->setRecordSource("Bill");
        m_control->refresh();
        m_window->resize(500, 400);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        m_db.reset();
    }

    void arrowsStepThroughAndPastTheEnds()
    {
        QCOMPARE(m_control->caption(), QStringLiteral("记录：1"));
        click("navLast");
        QCOMPARE(current(), QStringLiteral("人4"));
        click("navNext");
        QCOMPARE(m_control->caption(), QStringLiteral("记录末"));
        QVERIFY(m_control->recordset()->eof());
        QVERIFY(!childOf<QToolButton>(m_control, "navNext")->isEnabled());
        click("navPrevious");
        QCOMPARE(current(), QStringLiteral("人4"));
        click("navFirst");
        click("navPrevious");
        QVERIFY(m_control->recordset()->bof());
        QCOMPARE(m_control->caption(), QStringLiteral("记录末"));
        click("navNext");
        QCOMPARE(current(), QStringLiteral("人1"));
    }

    void gridAndRecordSetFollowEachOther()
    {
        QAbstractItemModelTester tester(m_grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("数额"));
        QCOMPARE(m_grid->cellText(3, 2), QStringLiteral("40￥"));
        const QRect third = m_grid->visualRect(m_grid->model()->index(2, 1));
        QSignalSpy clicked(m_grid, &DataGrid::rowClicked);
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(current(), QStringLiteral("人3"));
        QCOMPARE(clicked.count(), 1);
        m_control->recordset()->moveFirst();
        QCOMPARE(m_grid->currentIndex().row(), 0);
        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("人2"));
        QSignalSpy doubled(m_grid, &DataGrid::rowDoubleClicked);
        const QRect fourth = m_grid->visualRect(m_grid->model()->index(3, 0));
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, fourth.center());
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(current(), QStringLiteral("人4")); // the double-click made the row current first
        m_control->recordset()->addNew();
        QCOMPARE(m_grid->model()->rowCount(), 5);
        QCOMPARE(m_grid->currentIndex().row(), 4);
    }

    // A click on a column's header orders the rows by it (text by pinyin, numbers by value),
    // a second click reverses them; the record set and its caption follow the new order.
    void headerClickSortsTheRows()
    {
        m_db->exec("UPDATE Bill SET Name = CASE No WHEN 1 THEN '张三' WHEN 2 THEN '艾米' WHEN 3 THEN '李四' "
                   "ELSE '北京人' END, Money = CASE No WHEN 1 THEN 9 WHEN 2 THEN 100 WHEN 3 THEN 20 ELSE 3 END");
        m_control->refresh();
        const auto names = [this] {
            QStringList shown;
            for (int row = 0; row < m_grid->model()->rowCount(); ++row)
                shown << m_grid->cellText(row, 1);
            return shown;
        };
        const auto clickHeader = [this](int column) {
            QHeaderView* header = m_grid->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickHeader(1);
        QCOMPARE(names(), (QStringList{"艾米", "北京人", "李四", "张三"}));
        QCOMPARE(current(), QStringLiteral("艾米"));
        QCOMPARE(m_control->caption(), QStringLiteral("记录：1"));
        QVERIFY(m_control->recordset()->isUpdatable());
        clickHeader(1);
        QCOMPARE(names(), (QStringList{"张三", "李四", "北京人", "艾米"}));
        clickHeader(2);
        QCOMPARE(names(), (QStringList{"北京人", "张三", "李四", "艾米"})); // 3, 9, 20, 100: by value
        // A source the window sets shows its rows as they come.
        m_control->setRecordSource("Bill");
        m_control->refresh();
        QCOMPARE(names(), (QStringList{"张三", "艾米", "李四", "北京人"}));
    }

    void orderedSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("ordered");
        QTest::newRow("table, text") << "Friend" << int(FieldType::Text) << false
                                     << "select * from [Friend] order by [F] collate PINYIN";
        QTest::newRow("order replaced") << "select * from T where a='x order by y' order by b" << int(FieldType::Number)
                                        << true << "select * from T where a='x order by y' order by [F] desc";
        QTest::newRow("dates by date") << "select * from Curency where Date>= #2003-01-01#" << int(FieldType::Date)
                                       << false << "select * from Curency where Date>= #2003-01-01# order by [F]";
    }
    void orderedSources()
    {
        QFETCH(QString, source);
        QFETCH(int, type);
        QFETCH(bool, descending);
        QFETCH(QString, ordered);
        QCOMPARE(DataGrid::orderedSource(source, "F", FieldType(type), descending), ordered);
    }

    // Chinese text in the order of its pinyin, wherever the program sorts it.
    void pinyinCollation()
    {
        m_db->exec("CREATE TABLE Places (p TEXT)");
        for (const char* place :
             {"内蒙古", "北京", "台湾", "天津", "山西省", "河北省", "澳门", "辽宁省", "钓鱼岛", "香港"})
            m_db->exec("INSERT INTO Places VALUES (?)", {QString::fromUtf8(place)});
        QCOMPARE(
            m_db->db()
                .scalar("select group_concat(p, ' ') from (select p from Places order by p collate PINYIN)", {}, false)
                .toString(),
            QStringLiteral("澳门 北京 钓鱼岛 河北省 辽宁省 内蒙古 山西省 台湾 天津 香港"));
    }

    // No amount is cut: amount columns are as wide as their widest formatted value, in a table
    // (the rows shown) and in a query's result (every row), and after a change and a scroll.
    void amountColumnsFitTheirValues_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("table") << "Bill";
        QTest::newRow("query") << "SELECT No, Name, Money FROM Bill WHERE Money <> 0 GROUP BY No, Name, Money";
    }
    void amountColumnsFitTheirValues()
    {
        QFETCH(QString, source);
        m_db->exec("INSERT INTO Bill (No, Name, Money) VALUES (5, '富', 99999999999999999)");
        m_db->exec("INSERT INTO Bill (No, Name, Money) VALUES (6, '负', -123)");
        m_grid->horizontalHeader()->setStretchLastSection(false); // the last column would hide a cut
        m_control->setCommandType(source == "Bill" ? DataControl::CmdTable : DataControl::CmdText);
        m_control->setRecordSource(source);
        m_control->refresh();
        const auto fits = [this](int row) {
            const QString text = m_grid->cellText(row, 2);
            return m_grid->columnWidth(2) > m_grid->fontMetrics().horizontalAdvance(text) + 6;
        };
        QCOMPARE(m_grid->cellText(4, 2), QStringLiteral("100,000,000,000,000,000￥"));
        QVERIFY(fits(4));
        QVERIFY(fits(5));
        if (source != "Bill")
            return;
        m_control->recordset()->moveFirst();
        QVERIFY(m_control->recordset()->setValue("Money", -900719925474.0)); // the largest amount a field takes
        QVERIFY(m_control->recordset()->update());
        QVERIFY(fits(0));
        // A row far down the table fits once it is scrolled into view.
        for (int i = 7; i <= 300; ++i)
            m_db->exec("INSERT INTO Bill (No, Name, Money) VALUES (?, '某', ?)",
                       {i, i == 300 ? QVariant(-9.99e24) : QVariant(i)});
        m_control->refresh();
        m_grid->scrollToBottom();
        QVERIFY(fits(299));
    }

    void boundBoxesShowAndWrite()
    {
        QLineEdit name, money;
        QComboBox tag;
        tag.addItems({"借入", "借出"});
        FieldBinding nameBinding(m_control, &name, "Name");
        FieldBinding moneyBinding(m_control, &money, "Money");
        FieldBinding tagBinding(m_control, &tag, "Tag");
        QCOMPARE(name.text(), QStringLiteral("人1"));
        QCOMPARE(money.text(), QStringLiteral("10"));
        m_control->recordset()->moveLast();
        QCOMPARE(name.text(), QStringLiteral("人4"));
        m_control->recordset()->moveNext();
        QCOMPARE(name.text(), QString()); // no current row: empty
        m_control->recordset()->moveFirst();
        name.setFocus();
        name.selectAll();
        QTest::keyClicks(&name, "Lee");
        QTest::keyClicks(&money, "x"); // refused by the number field: left out of the row
        tag.setCurrentIndex(1);
        QCOMPARE(m_db->scalar("SELECT Name FROM Bill WHERE No=1").toString(), QStringLiteral("人1"));
        QVERIFY(money.property("refused").toBool()); // the box shows its text is not taken
        m_control->recordset()->moveNext();          // the pending change is stored at the move
        QCOMPARE(m_db->rows("SELECT Name, Money, Tag FROM Bill WHERE No=1"), QStringList{"Lee|10.0|借出"});
        QVERIFY(!money.property("refused").toBool());
    }

    // A date typed half-way never stands in for the date typed; an emptied box empties the field.
    void boundBoxesTakeWholeValuesOnly()
    {
        m_db->exec("UPDATE Bill SET Date = '2003-01-05'");
        QLineEdit date, money;
        QComboBox list;
        list.addItems({"借入", "借出"});
        FieldBinding dateBinding(m_control, &date, "Date", "yyyy-MM-dd");
        FieldBinding moneyBinding(m_control, &money, "Money");
        FieldBinding listBinding(m_control, &list, "Tag");
        list.setCurrentIndex(1);
        m_control->recordset()->moveNext();
        QCOMPARE(list.currentText(), QString()); // row 2 has no tag: the list shows none
        m_control->recordset()->moveFirst();
        QCOMPARE(list.currentText(), QStringLiteral("借出"));
        date.clear();
        QTest::keyClicks(&date, "2003-02-30");
        money.selectAll();
        QTest::keyClick(&money, Qt::Key_Backspace);
        m_control->recordset()->moveNext();
        QCOMPARE(m_db->rows("SELECT Date, Money FROM Bill WHERE No=1"), QStringList{"2003-01-05|NULL"});
    }

    // A change the file refuses (a read-only file) is not dropped by a move: the user is told
    // once and the row stays current with what was typed.
    void refusedChangeStopsTheMove_data()
    {
        QTest::addColumn<bool>("byGrid");
        QTest::newRow("arrow") << false;
        QTest::newRow("grid click") << true;
    }
    void refusedChangeStopsTheMove()
    {
        QFETCH(bool, byGrid);
        ScriptedMessages boxes;
        m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON Bill BEGIN SELECT RAISE(ABORT, 'read-only'); END");
        QLineEdit name;
        FieldBinding binding(m_control, &name, "Name");
        name.selectAll();
        typeText(&name, "改");
        if (byGrid)
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                              m_grid->visualRect(m_grid->model()->index(2, 1)).center());
        else
            click("navNext");
        QCOMPARE(boxes.texts(), QStringList{kNotSavedText});
        QCOMPARE(current(), QStringLiteral("改"));
        QCOMPARE(m_control->caption(), QStringLiteral("记录：1"));
        QCOMPARE(name.text(), QStringLiteral("改"));
        QTRY_COMPARE(m_grid->currentIndex().row(), 0);
        // Once the file takes it, the move goes on and stores it.
        m_db->exec("DROP TRIGGER refuse");
        click("navNext");
        QCOMPARE(m_db->rows("SELECT Name FROM Bill WHERE No=1"), QStringList{"改"});
        QCOMPARE(boxes.shown().size(), 1);
    }

    void newRowHeldOnlyWhereTheWindowAsks()
    {
        auto* first = childOf<QToolButton>(m_control, "navFirst");
        RecordSet* rs = m_control->recordset();
        rs->addNew();
        QVERIFY(first->isEnabled()); // bound windows move on, which stores the row
        rs->cancelUpdate();
        m_control->setKeepsNewRowCurrent(true);
        rs->addNew();
        QVERIFY(!first->isEnabled());
        const QRect row = m_grid->visualRect(m_grid->model()->index(0, 1));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(rs->isNewRow());
        rs->setValue("Name", "新");
        QVERIFY(rs->update());
        QVERIFY(first->isEnabled());
    }
};

QTEST_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
