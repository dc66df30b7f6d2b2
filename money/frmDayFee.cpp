#include "frmDayFee.h"

#include "AppState.h"
#include "DaySettlement.h"
#include "Database.h"
#include "EntryCheck.h"

namespace {

SettlementWindow::Texts texts()
{
    return {"frmDayFee",
            QStringLiteral("费用按天结算"),
            QStringLiteral("请输入统计日期:"),
            QStringLiteral("(形如:1959-09-01)"),
            QString(),
            QStringLiteral("统计(&T)"),
            QStringLiteral("关闭(&C)"),
            "dgTDayFee",
            {{QStringLiteral("Date"), QStringLiteral("日期"), QStringLiteral("yyyy-MM-dd")},
             {QStringLiteral("IncomeFee"), QStringLiteral("收入"), QString()},
             {QStringLiteral("OutFee"), QStringLiteral("支出"), QString()},
             {QStringLiteral("DayTotal"), QStringLiteral("合计"), QString()}},
            KeyRules::Date,
            KeyRules::Date,
            kDateCheckMessage,
            QStringLiteral("在费用按天统计结算后，才能进行费用月结算，在费用月结算后，才能进行费用年结算；"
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
