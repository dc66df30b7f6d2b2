// The money charts: figures from the totals tables, the question when they are behind the ledger,
// the year, month and class views, and the export.
#include "AppState.h"
#include "FeeChartData.h"
#include "SettlementChain.h"
#include "TestSupport.h"
#include "frmFeeChart.h"
#include "frmMonthFee.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// init gives every test four ledger rows: income 1000 and expense 30 on 2003-01-05, expense 10 on
// 01-20 and 60 on 03-02.
class TestCharts : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    // cleanup requires the script's unexpected count to be 0 before both objects are reset.
    std::unique_ptr<ScriptedMessages> m_boxes;

    // Every row gets number 1 and item x; the charts read only date, direction, class and fee.
    void addEntry(const char* date, const char* outIn, const char* cls, double fee)
    {
        m_db->exec("INSERT INTO Curency (No, Date, OutIn, Item, Class, Fee) VALUES (1, ?, ?, 'x', ?, ?)",
                   {QString::fromLatin1(date), QString::fromUtf8(outIn), QString::fromUtf8(cls), fee});
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        addEntry("2003-01-05", "收入", "工资类", 1000);
        addEntry("2003-01-05", "支出", "餐饮类", 30);
        addEntry("2003-01-20", "支出", "交通类", 10);
        addEntry("2003-03-02", "支出", "餐饮类", 60);
    }
    void cleanup()
    {
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
        m_db.reset();
    }

    void figuresFromTheTotals()
    {
        // 2003 has ledger rows but no totals yet, so it is unsettled; 2004 has no rows.
        QVERIFY(FeeChartData::unsettled(m_db->db(), 2003));
        QVERIFY(!FeeChartData::unsettled(m_db->db(), 2004)); // nothing to settle
        SettlementChain chain(m_db->db());
        QVERIFY(chain.settleAll());
        QVERIFY(!FeeChartData::unsettled(m_db->db(), 2003));
        const QList<FeeChartData::Bar> months = FeeChartData::months(m_db->db(), 2003);
        QCOMPARE(months.size(), 12);
        // Months are indexed from 0: January has income 1000 and expenses 30 + 10 = 40, March
        // expenses 60.
        QCOMPARE(months.at(0).income, 1000.0);
        QCOMPARE(months.at(0).expense, 40.0);
        QCOMPARE(months.at(2).expense, 60.0);
        const QList<FeeChartData::Bar> days = FeeChartData::days(m_db->db(), 2003, 1);
        // One bar per day of January, day n at index n-1: the 5th holds 30, the 20th holds 10.
        QCOMPARE(days.size(), 31);
        QCOMPARE(days.at(4).expense, 30.0);
        QCOMPARE(days.at(19).expense, 10.0);
        // Two expense classes, with 餐饮类 first at 30 + 60 = 90 and 交通类 at 10; the income class 工资类
        // is not among them. The third argument gives two classes for both 0 and 1.
        const QList<FeeChartData::Bar> classes = FeeChartData::classes(m_db->db(), 2003, 0);
        QCOMPARE(classes.size(), 2);
        QCOMPARE(classes.at(0).label, QStringLiteral("餐饮类"));
        QCOMPARE(classes.at(0).expense, 90.0);
        QCOMPARE(FeeChartData::classes(m_db->db(), 2003, 1).size(), 2);
        // A row written after the run puts the year behind again.
        addEntry("2003-05-01", "支出", "餐饮类", 5);
        QVERIFY(FeeChartData::unsettled(m_db->db(), 2003));
    }

    // 图表 in the monthly settlement: settled first when the user says so, then the year, a month
    // by a click, the classes, and the export in three formats.
    void windowSettlesShowsAndExports()
    {
        frmMonthFee settlement;
        settlement.show();
        QCOMPARE(childOf<QPushButton>(&settlement, "cmdChart")->text(), QStringLiteral("图表(&G)"));
        // 200301 yields 2003 as the chart year, which the question text below also uses.
        childOf<QLineEdit>(&settlement, "txtFrom")->setText("200301");
        QCOMPARE(settlement.chartYear(), 2003);
        // Yes is queued before the click, so settlement runs before the chart opens; the chart
        // below then sees settled totals.
        m_boxes->answer(MsgAnswer::Yes);
        settlement.cmdChart_Click();
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0),
                       QStringLiteral("%1年的收支尚未全部结算,图表可能与流水帐不符.\n\n\r先结算再显示图表吗?")
                           .arg(settlement.chartYear()),
                       "询问信息", MsgButtons::YesNoCancel, MsgIcon::Question);
        // The chart window is created as a child of the settlement window.
        frmFeeChart* chart = settlement.findChild<frmFeeChart*>();
        QVERIFY(chart);

        frmFeeChart year(2003);
        year.show();
        auto* bars = qobject_cast<QBarSeries*>(year.view()->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->barSets().at(0)->at(0), 1000.0); // settled by the answer above
        QVERIFY(appState().MonthFeeDone);
        // A click on January's bar in the second set opens month 1: bar index 0 is month 1.
        emit bars->clicked(0, bars->barSets().at(1));
        QCOMPARE(year.shownMonth(), 1);
        year.showClasses();
        auto* pie = qobject_cast<QPieSeries*>(year.view()->chart()->series().value(0));
        QVERIFY(pie);
        QTemporaryDir dir;
        // Each export must write more than 100 bytes, and the mask 0x0077 covers the group and
        // other permission bits.
        for (const char* name : {"c.png", "c.svg", "c.pdf"}) {
            QVERIFY(year.exportTo(dir.filePath(name)));
            QVERIFY2(QFileInfo(dir.filePath(name)).size() > 100, name);
            QCOMPARE(QFileInfo(dir.filePath(name)).permissions() & 0x0077,
                     QFileDevice::Permissions()); // the user's alone
        }
    }
};

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
