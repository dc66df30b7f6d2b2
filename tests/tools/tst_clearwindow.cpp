/*
 * Drives the frmClear window through its widgets, found by object name, against a TempDatabase,
 * with ScriptedMessages answering and recording each message box. init builds the database, the
 * message script and the window, in that order; cleanup destroys the window first, then requires
 * unexpected() to be zero before dropping the script and the database. The cases check the opening
 * prompt, the box shown when nothing is chosen, declining the confirmation, and clearing each
 * table.
 */
#include "TestSupport.h"
#include "frmClear.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class TestClearWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<frmClear> m_window;

    // Looks up a widget by object name; findChild returns null when no such child exists.
    template <typename T> T* child(const char* name) { return m_window->findChild<T*>(QString::fromLatin1(name)); }
    // Puts one row in the ledger and in each statistics table, so counts() reads 1|1|1|1.
    void fill()
    {
        m_db->exec("INSERT INTO Curency (Date, OutIn, Fee) VALUES ('2003-01-05', '收入', 100)");
        m_db->exec("INSERT INTO DayFee VALUES ('2003-01-05', 100, 0, 100)");
        m_db->exec("INSERT INTO MonthFee VALUES ('2003年01月', 100, 0, 100)");
        m_db->exec("INSERT INTO YearFee VALUES ('2003', 100, 0, 100)");
    }
    QStringList counts()
    {
        // Returns one row whose columns are the counts of YearFee, MonthFee, DayFee and Curency,
        // in that order.
        return m_db->rows("SELECT (SELECT count(*) FROM YearFee), (SELECT count(*) FROM MonthFee), "
                          "(SELECT count(*) FROM DayFee), (SELECT count(*) FROM Curency)");
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        m_window = std::make_unique<frmClear>();
    }
    void cleanup()
    {
        // The window is destroyed before the unexpected-box check, so any box shown while it
        // closes is counted too.
        m_window.reset();
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    void opensWithThePrompt()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("删除统计数据"));
        auto* list = child<QComboBox>("cboTable");
        QCOMPARE(list->currentText(), QStringLiteral("请选择需要删除的数据"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QStringLiteral("日费用统计数据"));
        QCOMPARE(child<QLabel>("lblInfor")->text(), QStringLiteral("进程信息."));
        // Typing into the list must leave the prompt text in place.
        QTest::keyClicks(list, "abc");
        QCOMPARE(list->currentText(), QStringLiteral("请选择需要删除的数据"));
    }

    void nothingChosen()
    {
        fill();
        // With no table chosen, clicking clear shows an information box and deletes nothing.
        QTest::mouseClick(child<QPushButton>("cmdClear"), Qt::LeftButton);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请先选择数据.", "云笺百事", MsgButtons::Ok, MsgIcon::Information);
        QCOMPARE(counts(), QStringList{"1|1|1|1"});
    }

    void answeringNoChangesNothing()
    {
        fill();
        child<QComboBox>("cboTable")->setCurrentIndex(1);
        // Queues a No answer for the confirmation box that the click raises.
        m_boxes->answer(MsgAnswer::No);
        QTest::mouseClick(child<QPushButton>("cmdClear"), Qt::LeftButton);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "确实要清空月费用统计数据?", "询问信息", MsgButtons::YesNo,
                       MsgIcon::Question);
        // The second button, No, is the default, so pressing Enter does not clear.
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::Second));
        QCOMPARE(counts(), QStringList{"1|1|1|1"});
        QCOMPARE(child<QLabel>("lblInfor")->text(), QStringLiteral("进程信息."));
    }

    void clearsTheChosenTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("after");
        QTest::newRow("years") << 0 << true << "0|1|1|1";
        QTest::newRow("months") << 1 << true << "1|0|1|1";
        QTest::newRow("days") << 2 << true << "1|1|0|1";
        // Without fill every table starts empty and stays so, yet the window must still report
        // completion.
        QTest::newRow("an empty table") << 2 << false << "0|0|0|0";
    }
    void clearsTheChosenTable()
    {
        QFETCH(int, index);
        QFETCH(bool, filled);
        QFETCH(QString, after);
        if (filled)
            fill();
        child<QComboBox>("cboTable")->setCurrentIndex(index);
        m_boxes->answer(MsgAnswer::Yes);
        QTest::mouseClick(child<QPushButton>("cmdClear"), Qt::LeftButton);
        QCOMPARE(counts(), QStringList{after});
        QCOMPARE(child<QLabel>("lblInfor")->text(), QStringLiteral("删除完毕."));
        QCOMPARE(child<QProgressBar>("pbrClear")->value(), 100);
        // Exactly two boxes appear: the confirmation answered Yes, then the completion notice.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), "清空完毕", "提示信息", MsgButtons::Ok, MsgIcon::Information);
    }
};

QTEST_MAIN(TestClearWindow)
#include "tst_clearwindow.moc"
