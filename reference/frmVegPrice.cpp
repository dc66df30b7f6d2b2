/*
 * Describes the vegetable market price window as data, and the constructor hands that description
 * to ReferenceWindow, which builds the window from it. The description names the table and grid it
 * binds, and seven boxes with their length or key rules. The grid columns follow the same field
 * order, a note explains the price period, and edit and save flag buttons are set up.
 */
#include "frmVegPrice.h"

frmVegPrice::frmVegPrice(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmVegPrice::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmVegPrice");
    w.caption = tr("菜场行情");
    w.table = QStringLiteral("VegPrice");
    w.grid = QStringLiteral("dgVeg");
    w.boxes = {
        {"Name", tr("菜场名："), BoxRule().atMost(12)},
        {"Addr", tr("菜场地址："), BoxRule().atMost(48)},
        {"VegName", tr("蔬菜名："), BoxRule().atMost(28)},
        {"Price", tr("单价："), BoxRule().accepting(KeyRules::Digit)},
        {"Unit", tr("单位："), BoxRule().atMost(12)},
        {"VegDate", tr("价格期间：")},
        {"OthInf", tr("备注："), BoxRule().atMost(12)},
    };
    w.notes = {{QStringLiteral("Label1"),
                tr("价格期间表示实行上述价格的时间范围，如果输入2002-02-08表示在2002-02-08这一天都实行上述菜价.")}};
    w.columns = {column("Name", tr("菜场名")), column("Addr", tr("菜场地址")), column("VegName", tr("蔬菜名")),
                 column("Price", tr("单价")),  column("Unit", tr("单位")),     column("VegDate", tr("价格期间")),
                 column("OthInf", tr("备注"))};
    w.buttons = flagButtons(QStringLiteral("cmdEdit"), QStringLiteral("cmdSave"));
    w.editingFlag = true;
    w.dataFrame = true;
    // A market's prices are entered one vegetable after another.
    w.carried = {0, 1, 5};
    return w;
}
