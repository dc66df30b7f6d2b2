/*
 * Configures the shared settlement window for monthly fee settlement with yyyyMM keys, and adds a
 * chart button. cmdChart_Click takes the year from the from box. If FeeChartData reports that year
 * unsettled, it offers to run day and then month settlement over the whole year. It then opens
 * frmFeeChart modally. markDone, and a successful settle-first, both set the month flag.
 */
#include "frmMonthFee.h"

#include "AppState.h"
#include "Clock.h"
#include "ControlMakers.h"
#include "Database.h"
#include "DaySettlement.h"
#include "FeeChartData.h"
#include "Messages.h"
#include "MonthSettlement.h"
#include "WindowHost.h"
#include "frmFeeChart.h"

#include <QPushButton>

namespace {

SettlementWindow::Texts texts()
{
    return {"frmMonthFee",
            frmMonthFee::tr("费用月结算"),
            frmMonthFee::tr("请输入统计月份:"),
            frmMonthFee::tr("(形如:195909) “195909”表示1959年09月"),
            QString(),
            frmMonthFee::tr("统计(&T)"),
            frmMonthFee::tr("关闭(&C)"),
            "dgTMonthFee",
            {{QStringLiteral("Month"), frmMonthFee::tr("年月"), QString()},
             {QStringLiteral("IncomeFee"), frmMonthFee::tr("收入"), QString()},
             {QStringLiteral("OutFee"), frmMonthFee::tr("支出"), QString()},
             {QStringLiteral("MonthTotal"), frmMonthFee::tr("合计"), QString()}},
            KeyRules::MonthFrom,
            KeyRules::MonthTo,
            frmMonthFee::tr("请以'年月'的格式输入正确的月份,月份的数据不能超出范围!"),
            QString()};
}

} // namespace

frmMonthFee::frmMonthFee(QWidget* parent)
    : SettlementWindow(texts(), std::make_unique<MonthSettlement>(*Database::current()), parent)
{
    cmdChart = namedButton(QStringLiteral("cmdChart"), tr("图表(&G)"), this);
    cmdChart->setToolTip(tr("以图表显示一年各月的收支、每天的收支和支出分类"));
    addButton(cmdChart);
    connect(cmdChart, &QPushButton::clicked, this, &frmMonthFee::cmdChart_Click);
}

int frmMonthFee::chartYear() const
{
    // The year of the from box (195909 is 1959), else this year.
    const QString from = fromText().trimmed();
    const int year = from.left(4).toInt();
    // Only the first four characters are read: "195909" gives 1959 and "2023xx" gives 2023. "abc"
    // or "12" convert to 0 or 12, fall outside 1900 to 9999, and give today's year instead.
    return year >= 1900 && year <= 9999 ? year : appClock().today().year();
}

void frmMonthFee::cmdChart_Click()
{
    Database& db = *Database::current();
    const int year = chartYear();
    // A chart of totals that the ledger has moved past says so, and may settle them first.
    if (FeeChartData::unsettled(db, year)) {
        const MsgAnswer answer = askYesNoCancel(tr("%1年的收支尚未全部结算,图表可能与流水帐不符.").arg(year) +
                                                    kLineBreak + tr("先结算再显示图表吗?"),
                                                kTitleQuestion, MsgDefault::First);
        // Cancel drops the chart; No opens it on the data as it stands.
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::Yes) {
            const QString from = QStringLiteral("%1-01-01").arg(year);
            const QString to = QStringLiteral("%1-12-31").arg(year);
            // Days are settled before months, and because && stops early the month run happens
            // only if the day run succeeded. Both flags are set only when both runs succeed.
            // Either way, the chart opens next.
            if (DaySettlement(db).click(from, to) && MonthSettlement(db).click(QStringLiteral("%1").arg(year) + "01",
                                                                               QStringLiteral("%1").arg(year) + "12")) {
                appState().DayFeeDone = true;
                appState().MonthFeeDone = true;
            }
        }
    }
    auto* chart = new frmFeeChart(year, this);
    // A new dialog is made on each click, so WA_DeleteOnClose frees it when it closes.
    chart->setAttribute(Qt::WA_DeleteOnClose);
    runModal(chart);
}

void frmMonthFee::markDone()
{
    appState().MonthFeeDone = true;
}
