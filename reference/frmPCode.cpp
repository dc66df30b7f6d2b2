/*
 * Declares the postal-code window: a bound window on table PCode with four boxes, a grid, a
 * picture, and Save captioned 保存.
 */
#include "frmPCode.h"

frmPCode::frmPCode(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmPCode::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmPCode");
    w.caption = tr("邮编区号");
    w.table = QStringLiteral("PCode");
    w.grid = QStringLiteral("dgPCode");
    w.boxes = {
        {"Prov", tr("省(洲)名:"), BoxRule().atMost(16)},
        {"Area", tr("地区:"), BoxRule().atMost(22)},
        {"Quhao", tr("区号:"), BoxRule().atMost(12)},
        {"PCode", tr("邮编:"), BoxRule().atMost(8).accepting(KeyRules::Digit)},
    };
    // The grid puts the postal code before the dialling code.
    w.columns = {column("Prov", tr("省(洲)名")), column("Area", tr("地区")), column("PCode", tr("邮编")),
                 column("Quhao", tr("区号"))};
    w.buttons = boundButtons(tr("保存(&U)"));
    // Adds the picture label beside the boxes.
    w.picture = true;
    return w;
}
