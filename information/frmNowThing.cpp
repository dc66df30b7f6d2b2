/*
 * Describes the possessions window entirely as data handed to CopyingWindow by the constructor, so
 * the class adds no behaviour of its own. The description names the table NowThing and its grid,
 * pairs each box with a column and its length, date or key rule, lists the grid's columns with a
 * date format for the purchase date, and gives the button captions. It also says which boxes each
 * action empties and which messages appear when the name is missing or the row is refused.
 */
#include "frmNowThing.h"

#include "KeyFilter.h"

namespace {

// Designated initializers must follow the member order of CopyingWindowDescription, so these
// fields cannot be reordered; members left out, such as inputAid, take their defaults.
CopyingWindowDescription declaration()
{
    // Empty lists are indices into boxes, counted from 0: 1 is Name, 2 Provider, 3 BDate and so on
    // up to 8 Memo, so 清空 leaves only the No box (index 0) as it was.
    return {
        .name = QStringLiteral("frmNowThing"),
        .caption = frmNowThing::tr("拥有物产"),
        .table = QStringLiteral("NowThing"),
        .grid = QStringLiteral("dgNowThing"),
        .boxes = {{QStringLiteral("No"), frmNowThing::tr("序号:")},
                  {QStringLiteral("Name"), frmNowThing::tr("品名:"), BoxRule().atMost(12)},
                  {QStringLiteral("Provider"), frmNowThing::tr("供货商:"), BoxRule().atMost(36)},
                  {QStringLiteral("BDate"), frmNowThing::tr("购买日期:"), BoxRule().asDate()},
                  {QStringLiteral("Price"), frmNowThing::tr("买价:"), BoxRule().accepting(KeyRules::Digit)},
                  {QStringLiteral("Tele"), frmNowThing::tr("联系电话:"),
                   BoxRule().atMost(16).accepting(KeyRules::Telephone)},
                  {QStringLiteral("Contact"), frmNowThing::tr("联系人:"), BoxRule().atMost(8)},
                  {QStringLiteral("ProductAddr"), frmNowThing::tr("产地:"), BoxRule().atMost(8)},
                  {QStringLiteral("Memo"), frmNowThing::tr("备注:"), BoxRule().atMost(36)}},
        .columns = {gridColumn(QStringLiteral("No"), frmNowThing::tr("序号")),
                    gridColumn(QStringLiteral("Name"), frmNowThing::tr("品名")),
                    gridColumn(QStringLiteral("Provider"), frmNowThing::tr("供货商")),
                    gridColumn(QStringLiteral("BDate"), frmNowThing::tr("购买日期"), QStringLiteral("yyyy-MM-dd")),
                    gridColumn(QStringLiteral("Price"), frmNowThing::tr("买价")),
                    gridColumn(QStringLiteral("Tele"), frmNowThing::tr("联系电话")),
                    gridColumn(QStringLiteral("Contact"), frmNowThing::tr("联系人")),
                    gridColumn(QStringLiteral("ProductAddr"), frmNowThing::tr("产地")),
                    gridColumn(QStringLiteral("Memo"), frmNowThing::tr("备注"))},
        .clearCaption = frmNowThing::tr("清空(&C)"),
        .closeCaption = frmNowThing::tr("关闭(&X)"),
        // Add puts today's date into the purchase date and keeps the other boxes; 清空 empties
        // them all, the date too.
        .addEmpties = {},
        .clearEmpties = {1, 2, 3, 4, 5, 6, 7, 8},
        .requiredMessage = frmNowThing::tr("品名为空！"),
        .failureMessage = frmNowThing::tr("品名重复或日期格式不对,请另行输入."),
    };
}

} // namespace

// The description is built before the base class is constructed, because it is an argument to the
// base's constructor.
frmNowThing::frmNowThing(QWidget* parent) : CopyingWindow(declaration(), parent) {}
