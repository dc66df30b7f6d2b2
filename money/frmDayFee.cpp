/*
 * Configures the shared settlement window for settling fees day by day. texts() supplies the
 * captions, four grid columns with the date shown as yyyy-MM-dd, and date rules for both input
 * boxes. A DaySettlement on the current database does the work, and markDone records the run as
 * DayFeeDone in the shared application state.
 */
#include "frmDayFee.h"

#include "AppState.h"
#include "Database.h"
#include "DaySettlement.h"
#include "EntryCheck.h"

namespace {

// The braced list fills SettlementWindow::Texts member by member in order, so an entry out of
// place lands in the wrong slot.
SettlementWindow::Texts texts()
{
    return {"frmDayFee",
            frmDayFee::tr("费用按天结算"),
            frmDayFee::tr("请输入统计日期:"),
            frmDayFee::tr("(形如:1959-09-01)"),
            QString(),
            frmDayFee::tr("统计(&T)"),
            frmDayFee::tr("关闭(&C)"),
            "dgTDayFee",
            {{QStringLiteral("Date"), frmDayFee::tr("日期"), QStringLiteral("yyyy-MM-dd")},
             {QStringLiteral("IncomeFee"), frmDayFee::tr("收入"), QString()},
             {QStringLiteral("OutFee"), frmDayFee::tr("支出"), QString()},
             {QStringLiteral("DayTotal"), frmDayFee::tr("合计"), QString()}},
            KeyRules::Date,
            KeyRules::Date,
            kDateCheckMessage,
            frmDayFee::tr("在费用按天统计结算后，才能进行费用月结算，在费用月结算后，才能进行费用年结算；"
                          "这样统计的费用数据才准确.")};
}

} // namespace

frmDayFee::frmDayFee(QWidget* parent)
    : SettlementWindow(texts(), std::make_unique<DaySettlement>(*Database::current()), parent)
{
}

void frmDayFee::markDone()
{
    appState().DayFeeDone = true;
}
