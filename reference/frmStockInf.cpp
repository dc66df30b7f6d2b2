/*
 * Declares the stock-notes window of the editing-flag family on table StockInf, with its six boxes
 * framed in 数据区.
 */
#include "frmStockInf.h"

frmStockInf::frmStockInf(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmStockInf::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmStockInf");
    w.caption = tr("股票信息");
    w.table = QStringLiteral("StockInf");
    // No grid is named here, so moving between rows is left to the data control's arrows.
    w.boxes = {
        {"StCode", tr("股票代号："), BoxRule().atMost(8).accepting(KeyRules::Digit)},
        {"StName", tr("股票名称："), BoxRule().atMost(12)},
        {"SecCapital", tr("每股净资产："), BoxRule().accepting(KeyRules::Digit)},
        {"NewPrice", tr("最新价："), BoxRule().accepting(KeyRules::Digit)},
        {"NetFrank", tr("市净率："), BoxRule().accepting(KeyRules::Digit)},
        {"OthInf", tr("备注：")},
    };
    w.buttons = flagButtons(QStringLiteral("cmdEdit"), QStringLiteral("cmdSave"));
    w.editingFlag = true;
    w.dataFrame = true;
    // The Edit button stays enabled while editing.
    w.editStaysEnabled = true;
    return w;
}
