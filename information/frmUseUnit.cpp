/*
 * Describes the organisations window as data for CopyingWindow: boxes bound by name to UseUnit's
 * columns with their length and telephone key rules, the grid's columns, the button captions,
 * which boxes 清空 empties, and the messages for a missing or duplicate name. The grid captions the
 * name column 机关名 while its box is labelled 单位名.
 */
#include "frmUseUnit.h"

#include "KeyFilter.h"

namespace {

CopyingWindowDescription declaration()
{
    // clearEmpties counts boxes from 0, so {1, 2, 3, 4, 5} covers Unit, Addr, Tele, Contact and
    // Memo and leaves the No box untouched; the empty addEmpties list means Add empties no box.
    return {
        .name = QStringLiteral("frmUseUnit"),
        .caption = frmUseUnit::tr("单位信息"),
        .table = QStringLiteral("UseUnit"),
        .grid = QStringLiteral("dgUseUnit"),
        .boxes = {{QStringLiteral("No"), frmUseUnit::tr("序号:")},
                  {QStringLiteral("Unit"), frmUseUnit::tr("单位名:"), BoxRule().atMost(36)},
                  {QStringLiteral("Addr"), frmUseUnit::tr("单位地址:"), BoxRule().atMost(48)},
                  {QStringLiteral("Tele"), frmUseUnit::tr("电话:"),
                   BoxRule().atMost(16).accepting(KeyRules::Telephone)},
                  {QStringLiteral("Contact"), frmUseUnit::tr("联系人:"), BoxRule().atMost(8)},
                  {QStringLiteral("Memo"), frmUseUnit::tr("备注:"), BoxRule().atMost(28)}},
        .columns = {gridColumn(QStringLiteral("No"), frmUseUnit::tr("序号")),
                    gridColumn(QStringLiteral("Unit"), frmUseUnit::tr("机关名")),
                    gridColumn(QStringLiteral("Addr"), frmUseUnit::tr("地址")),
                    gridColumn(QStringLiteral("Tele"), frmUseUnit::tr("电话")),
                    gridColumn(QStringLiteral("Contact"), frmUseUnit::tr("联系人")),
                    gridColumn(QStringLiteral("Memo"), frmUseUnit::tr("备注"))},
        .clearCaption = frmUseUnit::tr("清空(&C)"),
        .closeCaption = frmUseUnit::tr("关闭(&C)"),
        // Add keeps the row shown before in the boxes; 清空 empties them.
        .addEmpties = {},
        .clearEmpties = {1, 2, 3, 4, 5},
        .requiredMessage = frmUseUnit::tr("机关名为空！"),
        .failureMessage = frmUseUnit::tr("机关名重复,请另行输入."),
    };
}

} // namespace

frmUseUnit::frmUseUnit(QWidget* parent) : CopyingWindow(declaration(), parent) {}
