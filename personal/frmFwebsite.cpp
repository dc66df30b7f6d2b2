/*
 * Describes the favourite-sites window to CopyingWindow as data: the Fwebsite table and DgFwebsite
 * grid, four bound boxes with their length limits, four grid columns, a category list, button
 * captions and the two messages. The class adds no behaviour of its own; its constructor only
 * hands this description to the base.
 */
#include "frmFwebsite.h"

namespace {

// Adding empties boxes 1 to 3 (address, category, use) and leaves 序号 alone, the reverse of
// frmUseTele. An empty address brings up requiredMessage, and an address already stored brings up
// failureMessage.
CopyingWindowDescription declaration()
{
    // Designated initialisers must follow the member order of CopyingWindowDescription, so the
    // fields keep that order here even where a value is empty.
    return {
        .name = QStringLiteral("frmFwebsite"),
        .caption = frmFwebsite::tr("所感兴趣的站点"),
        .table = QStringLiteral("Fwebsite"),
        .grid = QStringLiteral("DgFwebsite"),
        .boxes = {{QStringLiteral("No"), frmFwebsite::tr("序号： ")},
                  {QStringLiteral("URL"), frmFwebsite::tr("站点地址："), BoxRule().atMost(48)},
                  {QStringLiteral("Class"), frmFwebsite::tr("类别："), BoxRule().atMost(12)},
                  {QStringLiteral("Mention"), frmFwebsite::tr("用途："), BoxRule().atMost(48)}},
        .columns = {gridColumn(QStringLiteral("No"), frmFwebsite::tr("序号")),
                    gridColumn(QStringLiteral("Url"), frmFwebsite::tr("站点地址")),
                    gridColumn(QStringLiteral("Class"), frmFwebsite::tr("类别")),
                    gridColumn(QStringLiteral("Mention"), frmFwebsite::tr("站点用途"))},
        // The category box takes any text; the list only saves typing. Its first word is chosen
        // at the start without touching the box.
        .inputAid = InputAid{QStringLiteral("cboClass"),
                             {frmFwebsite::tr("信息港"), frmFwebsite::tr("搜索引擎"), frmFwebsite::tr("新闻类"),
                              frmFwebsite::tr("电子邮局"), frmFwebsite::tr("教育类"), frmFwebsite::tr("娱乐类"),
                              frmFwebsite::tr("音乐类"), frmFwebsite::tr("综合类"), frmFwebsite::tr("公司站点"),
                              frmFwebsite::tr("其他类")},
                             2},
        .clearCaption = {}, // no 清空 button
        .closeCaption = frmFwebsite::tr("关闭(&C)"),
        .addEmpties = {1, 2, 3},
        .clearEmpties = {},
        .requiredMessage = frmFwebsite::tr("站点地址为空！"),
        .failureMessage = frmFwebsite::tr("站点地址重复,请另行输入."),
    };
}

} // namespace

// declaration() runs while the base is being built, so the whole description exists before
// CopyingWindow uses it.
frmFwebsite::frmFwebsite(QWidget* parent) : CopyingWindow(declaration(), parent) {}
