#include "frmMonthFee.h"

#include "AppState.h"
#include "Database.h"
#include "MonthSettlement.h"

namespace {

SettlementWindow::Texts texts()
{
    return {"frmMonthFee",
            QStringLiteral("费用月结算"),
            QStringLiteral("请输入统计月份:"),
            QStringLiteral("(形如:195909) “195909”表示1959年09月"),
            QString(),
            QStringLiteral("统计(&T)"),
            QStringLiteral("关闭(&C)"),
            "dgTMonthFee",
            {{QStringLiteral("Month"), QStringLiteral("年月"), QString()},
             {QStringLiteral("IncomeFee"), QStringLiteral("收入"), QString()},
             {QStringLiteral("OutFee"), QStringLiteral("支出"), QString()},
             {QStringLiteral("MonthTotal"), QStringLiteral("合计"), QString()}},
            KeyRules::MonthFrom,
            KeyRules::MonthTo,
            QStringLiteral("请以'年月'的格式输入正确的月份,月份的数据不能超出范围!"),
            QString()};
}

} // namespace

frmMonthFee::frmMonthFee(QWidget* parent)
    : SettlementWindow(texts(), std::make_unique<MonthSettlement>(*Database::current()), parent)
{
}

void frmMonthFee::markDone()
{
    appState().MonthFeeDone = true;
}
