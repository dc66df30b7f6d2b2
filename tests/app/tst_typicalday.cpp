// A day with the program, end to end through the main window: ledger entries, the daily, monthly
// and yearly settlements enabled in turn, a later ledger save closing them again, and clearing
// a totals table.
#include "AppState.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestTypicalDay : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    // cleanup resets these members in a set order: the main window goes before the message
    // checker, so its count of unexpected boxes covers the shutdown too.
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<frmMain> m_main;

    // Menu actions are found by object name among the main window's children.
    QAction* action(const char* name) { return childOf<QAction>(m_main.get(), QString::fromLatin1(name)); }
    // Triggers a menu action and returns the window it opened; qFatal ends the whole test run when
    // none is open.
    QWidget* open(const char* menu, const char* kind)
    {
        action(menu)->trigger();
        QWidget* window = WindowHost::instance().window(QString::fromLatin1(kind));
        if (!window)
            qFatal("%s did not open %s", menu, kind);
        return window;
    }
    void close(QWidget* window)
    {
        window->close();
        // Runs the deferred deletions now, so a window that deletes itself on close is gone before
        // the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The main window becomes active again, as it does on a desktop when a dialog closes.
        QEvent activated(QEvent::WindowActivate);
        // The menu gates checked next are read after this activation.
        QApplication::sendEvent(m_main.get(), &activated);
    }
    void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(childOf<QPushButton>(window, QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Adds one ledger row: a new entry, income or outgoing, its item and fee, then a save.
    void enter(QWidget* ledger, bool income, const QString& item, const QString& fee)
    {
        click(ledger, "cmdAdd");
        childOf<QRadioButton>(ledger, income ? "opnIn" : "opnOut")->setChecked(true);
        childOf<QLineEdit>(ledger, "txtItem")->setText(item);
        childOf<QLineEdit>(ledger, "txtFee")->setText(fee);
        click(ledger, "cmdSave");
    }
    void gates(bool monthly, bool yearly)
    {
        QCOMPARE(action("mnuCMonth")->isEnabled(), monthly);
        QCOMPARE(action("mnuCYear")->isEnabled(), yearly);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        // Every settlement sees the same day and time, so the dates in the totals below are fixed.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2003, 1, 5), QTime(20, 0)));
        // appState is shared by every test, so both flags are cleared before each one.
        appState().DayFeeDone = appState().MonthFeeDone = false;
        Startup::registerWindows();
        m_main = std::make_unique<frmMain>();
        m_main->show();
    }
    void cleanup()
    {
        WindowHost::instance().unloadAll();
        m_main.reset();
        // No message box beyond those the test expected may have been shown.
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_clock.reset();
        m_db.reset();
    }

    void ledgerThenSettlementsInTurn()
    {
        // Before any settlement, monthly and yearly are both closed.
        gates(false, false);

        QWidget* ledger = open("mnuDayFee", "frmCurrency");
        enter(ledger, true, "工资", "100");
        enter(ledger, false, "午饭", "30");
        enter(ledger, false, "车费", "20");
        close(ledger);
        // Ledger entries alone open neither.
        gates(false, false);

        // The answer is queued before the window opens, because the question is asked on the way
        // in.
        m_boxes->answer(MsgAnswer::Yes); // the date format is set
        QWidget* days = open("mnuCDayfee", "frmDayFee");
        // The question defaults to its second button.
        QCOMPARE(m_boxes->shown().at(0).request.defaultButton, MsgDefault::Second);
        click(days, "cmdTDay");
        close(days);
        // A daily settlement opens the monthly one.
        gates(true, false);

        click(open("mnuCMonth", "frmMonthFee"), "cmdTDay");
        close(WindowHost::instance().window("frmMonthFee"));
        // A monthly settlement opens the yearly one.
        gates(true, true);

        click(open("mnuCYear", "frmYearFee"), "cmdTDay");
        close(WindowHost::instance().window("frmYearFee"));
        // Income 100, outgoings 30 + 20 = 50, total 100 − 50 = 50; the same figures roll up into
        // the month and the year.
        QCOMPARE(m_db->rows("SELECT Date, IncomeFee, OutFee, DayTotal FROM DayFee"),
                 QStringList{"2003-01-05|100.0|50.0|50.0"});
        QCOMPARE(m_db->rows("SELECT * FROM MonthFee"), QStringList{"2003年01月|100.0|50.0|50.0"});
        QCOMPARE(m_db->rows("SELECT * FROM YearFee"), QStringList{"2003|100.0|50.0|50.0"});
        gates(true, true);

        // A later entry makes the totals out of date: monthly and yearly close again.
        ledger = open("mnuDayFee", "frmCurrency");
        enter(ledger, false, "晚饭", "25");
        close(ledger);
        gates(false, false);

        // Answering No to the date question opens nothing.
        m_boxes->answer(MsgAnswer::No);
        action("mnuCDayfee")->trigger();
        // With No answered, no daily window is opened.
        QVERIFY(!WindowHost::instance().window("frmDayFee"));
    }

    void clearingADailyTable()
    {
        m_db->exec("INSERT INTO DayFee VALUES ('2003-01-05', 100, 50, 50)");
        // A ledger row in Curency, which clearing DayFee must leave alone.
        m_db->exec("INSERT INTO Curency (Date, OutIn, Fee) VALUES ('2003-01-05', '收入', 100)");
        QWidget* clear = open("mnuClear", "frmClear");
        // The third entry of cboTable, which the counts below show clears DayFee only.
        childOf<QComboBox>(clear, "cboTable")->setCurrentIndex(2);
        m_boxes->answer(MsgAnswer::Yes);
        click(clear, "cmdClear");
        QCOMPARE(m_db->scalar("SELECT count(*) FROM DayFee").toInt(), 0);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Curency").toInt(), 1);
        close(clear);
        // The daily window then shows no rows until the totals are computed again.
        m_boxes->answer(MsgAnswer::Yes);
        QWidget* days = open("mnuCDayfee", "frmDayFee");
        // The daily window opens with no rows.
        QCOMPARE(childOf<QAbstractItemView>(days, "dgTDayFee")->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestTypicalDay)
#include "tst_typicalday.moc"
