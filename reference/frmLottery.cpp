/*
 * Declares the lottery window of the editing-flag family on table Lottery, with a grid, one input
 * list, a proposed next issue number, and two boxes carried over by Add.
 */
#include "frmLottery.h"

frmLottery::frmLottery(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmLottery::declaration()
{
    // Issue, winning numbers and special number: numbers separated by spaces.
    const KeyRule numbers{QStringLiteral("0123456789 ."), tr("请输入数字!")};
    ReferenceDescription w;
    w.name = QStringLiteral("frmLottery");
    w.caption = tr("彩票");
    w.table = QStringLiteral("Lottery");
    w.grid = QStringLiteral("dgLot");
    w.boxes = {
        {"IssueNo", tr("期号："), BoxRule().atMost(8).accepting(numbers)},
        {"GoalNumber", tr("中奖彩票号："), BoxRule().atMost(28).accepting(numbers)},
        {"SpeNumber", tr("特别号："), BoxRule().atMost(2).accepting(numbers)},
        {"OpenDate", tr("开奖日期："), BoxRule().shownAs(QStringLiteral("yy-MM-dd")).accepting(KeyRules::Date),
         tr("形如:1958-09-01")},
        {"LotType", tr("彩票类型："), BoxRule().atMost(4)},
        {"LotName", tr("彩票名称："), BoxRule().atMost(48)},
        {"OthInf", tr("备注："), BoxRule().atMost(28)},
    };
    // Choosing 排列 or 组合 writes that text into box 4, LotType.
    w.lists = {{QStringLiteral("cboFInput"), {tr("排列"), tr("组合")}, 4}};
    // OpenDate's box shows yy-MM-dd, while its grid column uses the four-digit-year kDateShown.
    w.columns = {column("IssueNo", tr("期号")),     column("GoalNumber", tr("中奖彩票号")),
                 column("SpeNumber", tr("特别号")), column("OpenDate", tr("开奖日期"), kDateShown),
                 column("LotType", tr("彩票类型")), column("LotName", tr("彩票名称")),
                 column("OthInf", tr("备注"))};
    // In this window, Edit and Save go under the names cmdRefresh and cmdUpdate.
    w.buttons = flagButtons(QStringLiteral("cmdRefresh"), QStringLiteral("cmdUpdate"));
    w.editingFlag = true;
    // Add proposes box 0, the issue number, plus one.
    w.nextNumberBox = 0;
    // Add keeps LotType and LotName, boxes 4 and 5, from the row shown.
    w.carried = {4, 5};
    return w;
}
