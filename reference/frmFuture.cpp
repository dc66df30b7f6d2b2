/*
 * Declares the futures window: a bound window on table Future with a grid, eight boxes, a picture,
 * and Save captioned 更新.
 */
#include "frmFuture.h"

frmFuture::frmFuture(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmFuture::declaration()
{
    // With format "0" and digit keys, five boxes share this rule: OpenQ, Tiptop, Tiplow, CloseQ
    // and Trade.
    const BoxRule whole = BoxRule().shownAs(QStringLiteral("0")).accepting(KeyRules::Digit);
    ReferenceDescription w;
    w.name = QStringLiteral("frmFuture");
    w.caption = tr("期货行情");
    w.table = QStringLiteral("Future");
    w.grid = QStringLiteral("dgFuture");
    w.boxes = {
        {"Prod", tr(" 商品:"), BoxRule().atMost(12)},
        {"OpenQ", tr("开盘:"), whole},
        {"Tiptop", tr("最高:"), whole},
        {"Tiplow", tr("最低:"), whole},
        {"CloseQ", tr("收盘:"), whole},
        {"Trade", tr("成交量:"), whole},
        {"Swing", tr("涨跌:"), BoxRule().atMost(12)},
        {"FDate", tr("日期:"), BoxRule().shownAs(kDateShown).accepting(KeyRules::Date), tr("形如:1959-02-08")},
    };
    w.columns = {column("Prod", tr("商品")),   column("OpenQ", tr("开盘")),
                 column("Tiptop", tr("最高")), column("Tiplow", tr("最低")),
                 column("CloseQ", tr("收盘")), column("Trade", tr("成交量")),
                 column("Swing", tr("涨跌")),  column("FDate", tr("日期"), kDateShown)};
    w.buttons = boundButtons(tr("更新(&U)"));
    // Adds the picture label beside the boxes.
    w.picture = true;
    return w;
}
