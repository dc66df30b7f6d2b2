/*
 * Declares the stock-quote window: a bound window on table Stock with a grid, a picture, and Save
 * captioned 保存.
 */
#include "frmStock.h"

frmStock::frmStock(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmStock::declaration()
{
    ReferenceDescription w;
    w.name = QStringLiteral("frmStock");
    w.caption = tr("股票行情");
    w.table = QStringLiteral("Stock");
    w.grid = QStringLiteral("dgStock");
    // Seven boxes keep to one column. The prices, swing and volume accept digit keys only, and
    // SDate is shown as yyyy-MM-dd.
    w.boxes = {
        {"PaperName", tr("证券简称:"), BoxRule().atMost(12)},
        {"MaxPrice", tr("最高价:"), BoxRule().accepting(KeyRules::Digit)},
        {"LowPrice", tr("最低价:"), BoxRule().accepting(KeyRules::Digit)},
        {"ClosePrice", tr("收盘价:"), BoxRule().accepting(KeyRules::Digit)},
        {"Swing", tr("升跌幅(%):"), BoxRule().accepting(KeyRules::Digit)},
        {"BargOn", tr("成交手数:"), BoxRule().accepting(KeyRules::Digit)},
        {"SDate", tr("日期:"), BoxRule().shownAs(kDateShown).accepting(KeyRules::Date), tr("形如:1959-02-08")},
    };
    w.columns = {column("PaperName", tr("证券简称")),    column("MaxPrice", tr("最高价")),
                 column("LowPrice", tr("最低价")),       column("ClosePrice", tr("收盘价")),
                 column("Swing", tr("升跌幅(%)")),       column("BargOn", tr("成交手数")),
                 column("SDate", tr("日期"), kDateShown)};
    w.buttons = boundButtons(tr("保存(&U)"));
    // Adds the picture label beside the boxes.
    w.picture = true;
    return w;
}
