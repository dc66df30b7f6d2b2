// What the web-site and telephone-number windows each do differently: their controls, what Add
// and Clear leave in the boxes, and the category list that replaces the category text.

#include "CopyingWindow.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "frmFwebsite.h"
#include "frmUseTele.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives frmFwebsite and frmUseTele through the helpers of WindowFixture, with init and cleanup
// starting and finishing each test.
class TestSitesAndNumbers : public QObject, public WindowFixture<CopyingWindow> {
    Q_OBJECT

    void open(CopyingWindow* window)
    {
        m_window = window;
        QVERIFY(showActive(m_window));
    }
    // Joins the text of the first count fields with '|'; right after Add on the sites window this
    // gives "2|||".
    QString boxes(int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << field(i)->text();
        return texts.join(u'|');
    }

private slots:
    void init() { startWindowTest(TestClock::System); }
    void cleanup() { finishWindowTest(); }

    void websitesLookAndAddEmptiesTheBoxes()
    {
        // The columns are number, site address, category and use.
        m_db->exec("INSERT INTO Fwebsite VALUES (1, 'www.sina.com.cn', '新闻类', '看新闻')");
        open(new frmFwebsite);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("所感兴趣的站点"));
        QCOMPARE(captionsOf({"lblLabels(0)", "lblLabels(1)", "lblLabels(2)", "lblLabels(3)", "Label1", "cmdAdd",
                             "cmdSave", "cmdDelete", "cmdClose", "cmdClear"}),
                 (QStringList{"lblLabels(0)=序号： >txtFields(0)", "lblLabels(1)=站点地址：>txtFields(1)",
                              "lblLabels(2)=类别：>txtFields(2)", "lblLabels(3)=用途：>txtFields(3)",
                              "Label1=若要修改数据，在下述表格中双击某一条即可.", "cmdAdd=添加(&A)", "cmdSave=保存(&S)",
                              "cmdDelete=删除(&D)", "cmdClose=关闭(&C)", "cmdClear=(none)"}));
        QCOMPARE(headers("DgFwebsite"), (QStringList{"序号", "站点地址", "类别", "站点用途"}));
        QCOMPARE(child<DataGrid>("DgFwebsite")->cellText(0, 1), QStringLiteral("www.sina.com.cn"));
        // The address, category and use boxes accept at most 48, 12 and 48 characters.
        QCOMPARE((QList<int>{field(1)->maxLength(), field(2)->maxLength(), field(3)->maxLength()}),
                 (QList<int>{48, 12, 48}));
        QCOMPARE(boxes(4), QStringLiteral("1|www.sina.com.cn|新闻类|看新闻"));

        click("cmdAdd");
        // Add puts the next number in the first box, empties the other three and moves focus to
        // the address box.
        QCOMPARE(boxes(4), QStringLiteral("2|||"));
        QVERIFY(field(1)->hasFocus());
    }

    void categoryListReplacesTheCategoryText()
    {
        m_db->exec("INSERT INTO Fwebsite VALUES (1, 'www.sina.com.cn', '新闻类', '看新闻')");
        open(new frmFwebsite);
        auto* list = child<QComboBox>("cboClass");
        QCOMPARE(itemsOf(list), (QStringList{"信息港", "搜索引擎", "新闻类", "电子邮局", "教育类", "娱乐类", "音乐类",
                                             "综合类", "公司站点", "其他类"}));
        // The first word is chosen at the start without touching the row's category.
        QCOMPARE(list->currentText(), QStringLiteral("信息港"));
        QCOMPARE(field(2)->text(), QStringLiteral("新闻类"));
        // The list stays disabled until Add.
        QVERIFY(!list->isEnabled());

        click("cmdAdd");
        QVERIFY(list->isEnabled());
        field(1)->setText("www.google.com");
        field(2)->setText("找东西的");
        list->setFocus();
        // Typing into the list changes neither its choice nor the category box; only textActivated
        // copies the chosen word across.
        typeText(list, "ab");
        QCOMPARE(list->currentText(), QStringLiteral("信息港"));
        QCOMPARE(field(2)->text(), QStringLiteral("找东西的"));
        list->setCurrentIndex(1);
        emit list->textActivated(list->currentText());
        QCOMPARE(field(2)->text(), QStringLiteral("搜索引擎"));
        click("cmdSave");
        // A category typed by hand is kept as typed.
        m_boxes->answer(MsgAnswer::Yes);
        doubleClickCell(child<DataGrid>("DgFwebsite"), 0);
        // The trailing blank is stored as typed.
        field(2)->setText("看看而已 ");
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT * FROM Fwebsite"),
                 (QStringList{"1|www.sina.com.cn|看看而已 |看新闻", "2|www.google.com|搜索引擎|"}));
        QCOMPARE(m_boxes->shown().size(), 1);
    }

    void telephoneNumbersLookAddKeepsAndClearEmpties()
    {
        m_db->exec("INSERT INTO UseTele VALUES (1, '110', '报警', '')");
        m_db->exec("INSERT INTO UseTele VALUES (2, '(010)114', '查号', '收费')");
        open(new frmUseTele);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("有用电话"));
        QCOMPARE(captionsOf({"lblLabels(0)", "lblLabels(1)", "lblLabels(2)", "lblLabels(3)", "Label1", "cmdClear",
                             "cmdClose"}),
                 (QStringList{"lblLabels(0)=序号:>txtFields(0)", "lblLabels(1)=有用电话:>txtFields(1)",
                              "lblLabels(2)=用途:>txtFields(2)", "lblLabels(3)=备注:>txtFields(3)",
                              "Label1=若要修改数据，在下述表格中双击某一条即可.", "cmdClear=清空(&C)",
                              "cmdClose=关闭(&E)"}));
        QCOMPARE(headers("dgUseTele"), (QStringList{"序号", "有用电话", "用途", "备注"}));
        QCOMPARE((QList<int>{field(1)->maxLength(), field(2)->maxLength(), field(3)->maxLength()}),
                 (QList<int>{16, 18, 28}));

        // Add shows the next number while the boxes still show the row before; 清空 empties them.
        child<DataControl>("Adodc")->recordset()->moveLast();
        click("cmdAdd");
        // Add changes only the number and leaves the previous row's text in the other boxes.
        QCOMPARE(boxes(4), QStringLiteral("3|(010)114|查号|收费"));
        QVERIFY(child("cmdClear")->isEnabled());
        field(3)->setFocus();
        click("cmdClear");
        QCOMPARE(boxes(4), QStringLiteral("3|||"));
        QVERIFY(field(1)->hasFocus());
        typeText(field(1), "120");
        click("cmdSave");
        QVERIFY(m_boxes->shown().isEmpty());
        // Boxes left empty are stored as empty strings.
        QCOMPARE(m_db->rows("SELECT * FROM UseTele").last(), QStringLiteral("3|120||"));
    }
};

QTEST_MAIN(TestSitesAndNumbers)
#include "tst_sitesandnumbers.moc"
