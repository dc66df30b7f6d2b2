/*
 * Declares the flights window: a bound window on table AirPlane with a grid, nine boxes, one note,
 * a help frame, and Save captioned 保存.
 */
#include "frmAirPlane.h"

frmAirPlane::frmAirPlane(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmAirPlane::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmAirPlane");
    w.caption = tr("航空信息");
    w.table = QStringLiteral("AirPlane");
    w.grid = QStringLiteral("dgAirPlane");
    // BegTime and EndTime take at most four digits, such as 0928. Schedl takes up to seven digits,
    // one for each weekday the flight runs, as the help frame explains.
    w.boxes = {
        {"AirLine", tr("航线:"), BoxRule().atMost(28)},
        {"AirNo", tr("航班号:"), BoxRule().atMost(9)},
        {"PModel", tr("机型:"), BoxRule().atMost(6)},
        {"Schedl", tr("班期:"), BoxRule().atMost(7).accepting(KeyRules::Digit)},
        {"BegSt", tr("起站:"), BoxRule().atMost(12)},
        {"BegTime", tr("起飞时间:"), BoxRule().atMost(4).accepting(KeyRules::Digit), tr("形如:0928")},
        {"EndTime", tr("降落时间:"), BoxRule().atMost(4).accepting(KeyRules::Digit), tr("形如:1228")},
        {"EndSt", tr("到站:"), BoxRule().atMost(12)},
        {"Price", tr("票价:"), BoxRule().accepting(KeyRules::Digit)},
    };
    // The remark has no box: it is kept in the grid only.
    w.notes = {{QStringLiteral("lblOtherInf"), tr("备注:")}};
    w.helpFrame = tr("0928表示上午9:28；若班期为“135”表示每逢“周一，周三，周五”有本航班.");
    // The grid has ten columns, one more than there are boxes: OtherInf appears only here and
    // under the note label, with no box bound to it.
    w.columns = {column("AirLine", tr("航线")),     column("AirNo", tr("航班号")), column("PModel", tr("机型")),
                 column("Schedl", tr("班期")),      column("BegSt", tr("起站")),   column("BegTime", tr("起飞时间")),
                 column("EndTime", tr("降落时间")), column("EndSt", tr("到站")),   column("Price", tr("票价")),
                 column("OtherInf", tr("备注"))};
    w.buttons = boundButtons(tr("保存(&U)"));
    return w;
}
