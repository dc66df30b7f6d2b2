/*
 * Declares the bank-account window: a bound window on table BankAct with a grid, ten boxes, and
 * Save captioned 更新.
 */
#include "frmBankAct.h"

frmBankAct::frmBankAct(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmBankAct::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmBankAct");
    w.caption = tr("银行帐号");
    w.table = QStringLiteral("BankAct");
    w.grid = QStringLiteral("dgBankAct");
    // Ten boxes is more than seven, so buildControls lays them out in two columns of five.
    // NowMoney has no rule, so it takes any typing.
    w.boxes = {
        {"Name", tr("帐户名:"), BoxRule().atMost(8)},
        {"Bank", tr("开户行:"), BoxRule().atMost(36)},
        {"ActNo", tr("帐号:"), BoxRule().atMost(28)},
        {"BankAddr", tr("开户行地址:"), BoxRule().atMost(36)},
        {"BegDate", tr("开户日期:"), BoxRule().shownAs(kDateShown).accepting(KeyRules::Date), tr("形如:1959-02-08")},
        {"BegMoney", tr("开户金额:"), BoxRule().accepting(KeyRules::Digit)},
        {"QuaTele", tr("查询电话:"), BoxRule().atMost(16)},
        {"CardNo", tr("卡号:"), BoxRule().atMost(22), tr("若没开卡,则不填卡号")},
        {"NowMoney", tr("当前余额:")},
        {"OtherInf", tr("备注:"), BoxRule().atMost(28)},
    };
    // BegDate appears in the grid in the same yyyy-MM-dd format its box uses.
    w.columns = {column("Name", tr("帐户名")),
                 column("Bank", tr("开户行")),
                 column("ActNo", tr("帐号")),
                 column("BankAddr", tr("开户行地址")),
                 column("BegDate", tr("开户日期"), kDateShown),
                 column("BegMoney", tr("开户金额")),
                 column("QuaTele", tr("查询电话")),
                 column("CardNo", tr("卡号")),
                 column("NowMoney", tr("当前余额")),
                 column("OtherInf", tr("备注"))};
    w.buttons = boundButtons(tr("更新(&U)"));
    return w;
}
