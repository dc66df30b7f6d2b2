/*
 * Describes the useful-telephones window to CopyingWindow: the UseTele table and dgUseTele grid,
 * four boxes and columns, captions and the two messages. The class adds nothing beyond its
 * constructor.
 */
#include "frmUseTele.h"

#include "KeyFilter.h"

namespace {

// The number box is capped at 16 characters and limited by KeyRules::Telephone; the use and remark
// boxes only cap length.
CopyingWindowDescription declaration()
{
    // There is no input list here, and a 清空 button exists, so the boxes are emptied on request
    // rather than on Add.
    return {
        .name = QStringLiteral("frmUseTele"),
        .caption = frmUseTele::tr("有用电话"),
        .table = QStringLiteral("UseTele"),
        .grid = QStringLiteral("dgUseTele"),
        .boxes = {{QStringLiteral("No"), frmUseTele::tr("序号:")},
                  {QStringLiteral("Tele"), frmUseTele::tr("有用电话:"),
                   BoxRule().atMost(16).accepting(KeyRules::Telephone)},
                  {QStringLiteral("Use"), frmUseTele::tr("用途:"), BoxRule().atMost(18)},
                  {QStringLiteral("Memo"), frmUseTele::tr("备注:"), BoxRule().atMost(28)}},
        .columns = {gridColumn(QStringLiteral("No"), frmUseTele::tr("序号")),
                    gridColumn(QStringLiteral("Tele"), frmUseTele::tr("有用电话")),
                    gridColumn(QStringLiteral("Use"), frmUseTele::tr("用途")),
                    gridColumn(QStringLiteral("Memo"), frmUseTele::tr("备注"))},
        .clearCaption = frmUseTele::tr("清空(&C)"),
        .closeCaption = frmUseTele::tr("关闭(&E)"),
        // Add keeps the row shown before in the boxes; 清空 empties them.
        .addEmpties = {},
        .clearEmpties = {1, 2, 3},
        .requiredMessage = frmUseTele::tr("电话号为空！"),
        .failureMessage = frmUseTele::tr("电话号重复,请另行输入."),
    };
}

} // namespace

frmUseTele::frmUseTele(QWidget* parent) : CopyingWindow(declaration(), parent) {}
