/*
 * Drives the daily, monthly and yearly fee settlement windows through their widgets, against a
 * fresh temporary database for each test. The tests check the proposed date spans, the input
 * checks, the rows each run writes to its grid and the shared settlement flags. Each test seeds
 * ledger rows or already settled day or month totals, opens a window, clicks cmdTDay, then
 * compares grid text, database rows and the raised message boxes. init clears both flags so a
 * run's effect can be seen, and cleanup fails any test that raised a box the script did not
 * expect.
 */
#include "AppState.h"
#include "DataGrid.h"
#include "TestSupport.h"
#include "frmDayFee.h"
#include "frmMonthFee.h"
#include "frmYearFee.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class TestSettlementWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    // Captures the message boxes the windows raise (shown(), texts()) and takes scripted answers;
    // it is created anew in init, so every count starts from zero.
    std::unique_ptr<ScriptedMessages> m_boxes;

    // Looks up a named child widget of the window, cast to T, by its object name.
    template <typename T = QWidget> T* child(QWidget* window, const char* name)
    {
        return childOf<T>(window, QString::fromLatin1(name));
    }
    // Inserts one ledger row with a fixed item, class and number; only the date, the direction and
    // the fee vary, and these are the values the tests rely on.
    void entry(const QString& date, const QString& outIn, double fee)
    {
        m_db->exec("INSERT INTO Curency (Date, OutIn, Item, Class, No, Fee) VALUES (?, ?, '项', '其他类', 1, ?)",
                   {date, outIn, fee});
    }
    // Sends a synthetic focus-out straight to the box, so its on-leave check runs even in
    // monthlyWindow, where the window is never shown.
    void leave(QLineEdit* box)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &event);
    }
    // Flattens the grid to one string per row, with cells joined by '|' and read through cellText,
    // so the comparison is on the displayed text, e.g. "2003-01-05|100|50|50".
    QStringList gridRows(QWidget* window, const char* grid)
    {
        auto* g = child<DataGrid>(window, grid);
        QStringList rows;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                cells << g->cellText(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        // Both flags are global application state; clearing them here keeps one test's settlement
        // run from satisfying another test's checks.
        appState().DayFeeDone = appState().MonthFeeDone = false;
    }
    void cleanup()
    {
        // Runs after the test body, so any box raised without a scripted expectation fails the
        // test.
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    void dailyWindowProposesTheLedgerSpanAndRuns()
    {
        // The later date is inserted first, so the span the test expects must come from the
        // smallest and largest dates, not from insertion order.
        entry("2003-01-20", "支出", 30);
        entry("2003-01-05", "收入", 100);
        entry("2003-01-05", "支出", 30);
        entry("2003-01-05", "支出", 20);
        frmDayFee window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("费用按天结算"));
        QCOMPARE(child<QLineEdit>(&window, "txtFrom")->text(), QStringLiteral("2003-01-05"));
        QCOMPARE(child<QLineEdit>(&window, "txtTo")->text(), QStringLiteral("2003-01-20"));
        QCOMPARE(child<QLabel>(&window, "lblInfor")->text(), QStringLiteral("计算信息."));
        // Before filling the grid, the daily run shows one information box about the required
        // order: day before month before year.
        QTest::mouseClick(child<QPushButton>(&window, "cmdTDay"), Qt::LeftButton);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(
            m_boxes->shown().at(0),
            "在费用按天统计结算后，才能进行费用月结算，在费用月结算后，才能进行费用年结算；这样统计的费用数据才准确.",
            "云笺百事", MsgButtons::Ok, MsgIcon::Information);
        // Totals per day: 2003-01-05 has income 100 and outgoings 30+20=50, giving 50; 2003-01-20
        // has only 30 out, giving -30.
        QCOMPARE(gridRows(&window, "dgTDayFee"), (QStringList{"2003-01-05|100|50|50", "2003-01-20|0|30|-30"}));
        QCOMPARE(child<QLabel>(&window, "lblInfor")->text(), QStringLiteral("统计完毕."));
        QCOMPARE(child<QProgressBar>(&window, "pbrCT")->value(), 100);
        // A daily run sets only the day flag; the month flag stays false.
        QVERIFY(appState().DayFeeDone);
        QVERIFY(!appState().MonthFeeDone);
    }

    void emptySourcesOpenWithEmptyBoxes()
    {
        // With no ledger, DayFee or MonthFee rows, each window leaves both span boxes empty; the
        // windows are never shown and are deleted one by one.
        for (QWidget* window : std::initializer_list<QWidget*>{new frmDayFee, new frmMonthFee, new frmYearFee}) {
            QCOMPARE(child<QLineEdit>(window, "txtFrom")->text(), QString());
            QCOMPARE(child<QLineEdit>(window, "txtTo")->text(), QString());
            delete window;
        }
    }

    void invalidBoxAtTheClickChangesNothing_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // The two daily rows share this text; the month and year windows each have their own
        // message.
        const QString day = QStringLiteral("请以'年-月-日'的格式输入正确的日期,年、月、日的数据不能超出范围!");
        QTest::newRow("day: empty from") << 0 << ""
                                         << "2003-01-05" << day;
        QTest::newRow("day: bad to") << 0 << "2003-01-05"
                                     << "2003-02-30" << day;
        QTest::newRow("month: five digits") << 1 << "20031"
                                            << "200301"
                                            << "请以'年月'的格式输入正确的月份,月份的数据不能超出范围!";
        QTest::newRow("year: three digits") << 2 << "2003"
                                            << "203"
                                            << "请输入正确的年份,年份的数据不能超出范围!";
    }
    void invalidBoxAtTheClickChangesNothing()
    {
        QFETCH(int, level);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        // Seeds a ledger row and already settled day and month rows, so an invalid click that
        // still ran would visibly change DayFee, MonthFee or YearFee.
        entry("2003-01-05", "收入", 100);
        m_db->exec("INSERT INTO DayFee (Date, IncomeFee, OutFee, DayTotal) VALUES ('2003-01-05', 100, 0, 100)");
        m_db->exec("INSERT INTO MonthFee (Month, IncomeFee, OutFee, MonthTotal) VALUES ('2003年01月', 100, 0, 100)");
        std::unique_ptr<QWidget> window(level == 0   ? static_cast<QWidget*>(new frmDayFee)
                                        : level == 1 ? static_cast<QWidget*>(new frmMonthFee)
                                                     : static_cast<QWidget*>(new frmYearFee));
        child<QLineEdit>(window.get(), "txtFrom")->setText(from);
        child<QLineEdit>(window.get(), "txtTo")->setText(to);
        // Takes a snapshot of both settled tables in one list; MonthFee is padded with zeros to
        // match DayFee's four columns, which UNION ALL needs.
        const QStringList before = m_db->rows("SELECT * FROM DayFee UNION ALL SELECT Month, 0, 0, 0 FROM MonthFee");
        QTest::mouseClick(child<QPushButton>(window.get(), "cmdTDay"), Qt::LeftButton);
        // Exactly one box is expected, the validation message, with no introduction box before it.
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_db->rows("SELECT * FROM DayFee UNION ALL SELECT Month, 0, 0, 0 FROM MonthFee"), before);
        QCOMPARE(m_db->scalar("SELECT count(*) FROM YearFee").toInt(), 0);
        QVERIFY(!appState().DayFeeDone && !appState().MonthFeeDone);
        QCOMPARE(child<QLabel>(window.get(), "lblInfor")->text(), QStringLiteral("计算信息."));
    }

    void monthlyWindow()
    {
        // Three settled days across January and February, so the proposed months are 200301 and
        // 200302.
        m_db->exec("INSERT INTO DayFee VALUES ('2003-01-05', 100, 50, 50), ('2003-01-20', 0, 30, -30), "
                   "('2003-02-01', 0, 40, -40)");
        frmMonthFee window;
        QCOMPARE(window.windowTitle(), QStringLiteral("费用月结算"));
        auto* from = child<QLineEdit>(&window, "txtFrom");
        auto* to = child<QLineEdit>(&window, "txtTo");
        QCOMPARE(from->text(), QStringLiteral("200301"));
        QCOMPARE(to->text(), QStringLiteral("200302"));
        // A '-' typed into each box is refused by its key filter, and the from and to boxes give
        // different messages.
        QTest::keyClicks(from, "-");
        QTest::keyClicks(to, "-");
        QCOMPARE(m_boxes->texts(), (QStringList{"请输入正确的月份.", "请输入正确的月份字符('0--9')."}));
        m_boxes->clear();
        // Set directly, past the key filter, a five-digit month is caught only by the leave check.
        from->setText("20031");
        leave(from);
        QCOMPARE(m_boxes->texts(), QStringList{"请以'年月'的格式输入正确的月份,月份的数据不能超出范围!"});
        from->setText("200301");
        leave(from);
        // Leaving the from box with a valid month narrows the span: the test expects the to box to
        // follow it to 200301.
        QCOMPARE(to->text(), QStringLiteral("200301"));
        m_boxes->clear();
        // The monthly run raises no box at all, unlike the daily run.
        QTest::mouseClick(child<QPushButton>(&window, "cmdTDay"), Qt::LeftButton);
        QVERIFY(m_boxes->shown().isEmpty()); // no introduction here
        // Only January is settled: income 100+0=100, outgoings 50+30=80, total 20; February's day
        // row lies outside the narrowed span.
        QCOMPARE(gridRows(&window, "dgTMonthFee"), QStringList{"2003年01月|100|80|20"});
        QVERIFY(appState().MonthFeeDone);
    }

    void yearlyWindow()
    {
        // Two settled months of 2003 sum to income 100, outgoings 80+40=120 and a total of -20, as
        // the grid row checks.
        m_db->exec("INSERT INTO MonthFee VALUES ('2003年01月', 100, 80, 20), ('2003年02月', 0, 40, -40)");
        frmYearFee window;
        QCOMPARE(window.windowTitle(), QStringLiteral("费用年结算"));
        QCOMPARE(child<QPushButton>(&window, "cmdTDay")->text(), QStringLiteral("统计(&C)"));
        QCOMPARE(child<QPushButton>(&window, "cmdClose")->text(), QStringLiteral("关闭(&E)"));
        QCOMPARE(child<QLabel>(&window, "Label5")->text(),
                 QStringLiteral("合计=收入-支出，月统计和日统计中的“合计”意义相同"));
        auto* from = child<QLineEdit>(&window, "txtFrom");
        QCOMPARE(from->text(), QStringLiteral("2003"));
        // A letter is refused by the year box's key filter, which raises a single message.
        QTest::keyClicks(from, "a");
        QCOMPARE(m_boxes->texts(), QStringList{"请输入正确的年份字符('0--9')."});
        m_boxes->clear();
        QTest::mouseClick(child<QPushButton>(&window, "cmdTDay"), Qt::LeftButton);
        QCOMPARE(gridRows(&window, "dgTYearFee"), QStringList{"2003|100|120|-20"});
        QVERIFY(!appState().MonthFeeDone && !appState().DayFeeDone); // a yearly run sets no flag
    }

    void secondClickAddsNoDuplicates()
    {
        entry("2003-01-05", "收入", 100);
        frmDayFee window;
        // Ok is scripted as the answer to the introduction boxes that the two daily runs raise.
        m_boxes->answer(MsgAnswer::Ok);
        QTest::mouseClick(child<QPushButton>(&window, "cmdTDay"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&window, "cmdTDay"), Qt::LeftButton);
        // A single DayFee row after two runs shows that the second run left no duplicate day.
        QCOMPARE(m_db->rows("SELECT Date, IncomeFee FROM DayFee"), QStringList{"2003-01-05|100.0"});
    }
};

// Generates main(), which runs every private slot, with init and cleanup around each one.
QTEST_MAIN(TestSettlementWindows)
#include "tst_settlementwindows.moc"
