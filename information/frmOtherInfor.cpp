#include "frmOtherInfor.h"

namespace {

CopyingWindowDescription declaration()
{
    return {
        .name = QStringLiteral("frmOtherInfor"),
        .caption = frmOtherInfor::tr("其他有用信息"),
        .table = QStringLiteral("OtherInfor"),
        .grid = QStringLiteral("dgOtherInfor"),
        .boxes = {{QStringLiteral("No"), frmOtherInfor::tr("序号:")},
                  {QStringLiteral("InforSource"), frmOtherInfor::tr("信息来源:"), BoxRule().atMost(18)},
                  {QStringLiteral("Infor"), frmOtherInfor::tr("信息内容:"), BoxRule().multiLine()},
                  {QStringLiteral("InforDate"), frmOtherInfor::tr("信息发生日期:"), BoxRule().asDate()},
                  {QStringLiteral("UseMention"), frmOtherInfor::tr("信息用途:"), BoxRule().atMost(18)},
                  {QStringLiteral("Memo"), frmOtherInfor::tr("备注:"), BoxRule().atMost(28)}},
        .columns = {gridColumn(QStringLiteral("No"), frmOtherInfor::tr("序号")),
                    gridColumn(QStringLiteral("InforSource"), frmOtherInfor::tr("信息来源")),
                    gridColumn(QStringLiteral("Infor"), frmOtherInfor::tr("信息内容")),
                    gridColumn(QStringLiteral("InforDate"), frmOtherInfor::tr("发生日期"),
                               QStringLiteral("yyyy-MM-dd")),
                    gridColumn(QStringLiteral("UseMention"), frmOtherInfor::tr("信息用途")),
                    gridColumn(QStringLiteral("Memo"), frmOtherInfor::tr("备注"))},
        // The sources only save typing: the source box takes any text.
        .inputAid = InputAid{QStringLiteral("cboInput"),
                             {frmOtherInfor::tr("报纸"), frmOtherInfor::tr("杂志"), frmOtherInfor::tr("书刊"),
                              frmOtherInfor::tr("书籍"), QStringLiteral("Internet"), frmOtherInfor::tr("道听途说"),
                              frmOtherInfor::tr("朋友告诉"), frmOtherInfor::tr("其他")},
                             1,
                             frmOtherInfor::tr("辅助输入")},
        .clearCaption = frmOtherInfor::tr("清空(&X)"),
        .closeCaption = frmOtherInfor::tr("关闭(&C)"),
        // Add puts today's date into the date box and keeps the other boxes; 清空 keeps the date.
        .addEmpties = {},
        .clearEmpties = {1, 2, 4, 5},
        // No check of its own: the table refuses a row without the information text, and the one
        // message names both a bad date and a missing text, with the focus on the date.
        .requiredMessage = {},
        .failureMessage = frmOtherInfor::tr("日期格式不对或无信息内容,请重新输入."),
        .failureFocus = 3,
    };
}

} // namespace

frmOtherInfor::frmOtherInfor(QWidget* parent) : CopyingWindow(declaration(), parent) {}
