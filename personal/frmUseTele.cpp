#include "frmUseTele.h"

#include "KeyFilter.h"

namespace {

CopyingWindowDescription declaration()
{
    using Box = CopyingBox;
    return {
        .name = QStringLiteral("frmUseTele"),
        .caption = frmUseTele::tr("有用电话"),
        .table = QStringLiteral("UseTele"),
        .grid = QStringLiteral("dgUseTele"),
        .boxes = {Box{QStringLiteral("No"), frmUseTele::tr("序号:")},
                  Box{QStringLiteral("Tele"), frmUseTele::tr("有用电话:"), 16, Box::Kind::Line, &KeyRules::Telephone},
                  Box{QStringLiteral("Use"), frmUseTele::tr("用途:"), 18},
                  Box{QStringLiteral("Memo"), frmUseTele::tr("备注:"), 28}},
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
