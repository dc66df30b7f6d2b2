#include "frmYearFee.h"

#include "Database.h"
#include "YearSettlement.h"

namespace {

SettlementWindow::Texts texts()
{
    return {"frmYearFee",
            QStringLiteral("费用年结算"),
            QStringLiteral("请输入统计年份:"),
            QStringLiteral("(形如:1959)"),
            QStringLiteral("合计=收入-支出，月统计和日统计中的“合计”意义相同"),
            QStringLiteral("统计(&C)"),
            QStringLiteral("关闭(&E)"),
            "dgTYearFee",
            {{QStringLiteral("Year"), QStringLiteral("年份"), QString()},
             {QStringLiteral("IncomeFee"), QStringLiteral("收入"), QString()},
             {QStringLiteral("OutFee"), QStringLiteral("支出"), QString()},
             {QStringLiteral("YearTotal"), QStringLiteral("合计"), QString()}},
            KeyRules::Year,
            KeyRules::Year,
            QStringLiteral("请输入正确的年份,年份的数据不能超出范围!"),
            QString()};
}

} // namespace

// A yearly run sets no flag: nothing waits on it.
frmYearFee::frmYearFee(QWidget* parent)
    : SettlementWindow(texts(), std::make_unique<YearSettlement>(*Database::current()), parent)
{
}
