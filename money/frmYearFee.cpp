/*
 * Configures the shared settlement window for yearly fee settlement. It supplies the captions,
 * four grid columns and year rules on both input boxes, and a YearSettlement on the current
 * database does the work.
 */
#include "frmYearFee.h"

#include "Database.h"
#include "YearSettlement.h"

namespace {

SettlementWindow::Texts texts()
{
    // The fifth entry, empty in the day and month windows, carries the note that a total is income
    // minus expense.
    return {"frmYearFee",
            frmYearFee::tr("费用年结算"),
            frmYearFee::tr("请输入统计年份:"),
            frmYearFee::tr("(形如:1959)"),
            frmYearFee::tr("合计=收入-支出，月统计和日统计中的“合计”意义相同"),
            frmYearFee::tr("统计(&C)"),
            frmYearFee::tr("关闭(&E)"),
            "dgTYearFee",
            {{QStringLiteral("Year"), frmYearFee::tr("年份"), QString()},
             {QStringLiteral("IncomeFee"), frmYearFee::tr("收入"), QString()},
             {QStringLiteral("OutFee"), frmYearFee::tr("支出"), QString()},
             {QStringLiteral("YearTotal"), frmYearFee::tr("合计"), QString()}},
            KeyRules::Year,
            KeyRules::Year,
            frmYearFee::tr("请输入正确的年份,年份的数据不能超出范围!"),
            QString()};
}

} // namespace

// A yearly run sets no flag: nothing waits on it.
frmYearFee::frmYearFee(QWidget* parent)
    : SettlementWindow(texts(), std::make_unique<YearSettlement>(*Database::current()), parent)
{
}
