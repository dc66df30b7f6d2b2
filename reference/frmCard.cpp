/*
 * Declares the programme window of the editing-flag family on table Card, with a grid, two input
 * lists and the six flag buttons. After a delete, no row is current.
 */
#include "frmCard.h"

frmCard::frmCard(QWidget* parent) : ReferenceWindow(declaration(), parent) {}

ReferenceDescription frmCard::declaration()
{
    // Broadcast time gets a key rule of its own: digits, '-', blank and ':', with its own message.
    const KeyRule broadcast{QStringLiteral("0123456789- :"), tr("请按时间格式输入，形如：1998-02-08 12:08:28.")};
    ReferenceDescription w;
    w.name = QStringLiteral("frmCard");
    w.caption = tr("节目单");
    w.table = QStringLiteral("Card");
    w.grid = QStringLiteral("dgCard");
    // ProgIntr is the only multi-line box, with no rule and no hint.
    w.boxes = {
        {"ProgName", tr("节目名称："), BoxRule().atMost(28)},
        {"ProgTime", tr("播出时间："), BoxRule().shownAs(kMomentShown).accepting(broadcast)},
        {"ProgIntr", tr("节目内容简介："), BoxRule(), QString(), true},
        {"MediaType", tr("播出媒体类型："), BoxRule().atMost(22)},
        {"Media", tr("播出媒体："), BoxRule().atMost(58)},
        {"OthInf", tr("备注："), BoxRule().atMost(12)},
        {"ProgType", tr("类型："), BoxRule().atMost(28)},
    };
    // The first list fills box 3 (MediaType) and the second fills box 6 (ProgType).
    w.lists = {{QStringLiteral("cboMedType"), {tr("电视"), tr("广播电台"), tr("电影院"), tr("录像厅"), tr("剧院")}, 3},
               {QStringLiteral("cboProgType"), {tr("文艺"), tr("歌舞"), tr("影院"), tr("电视剧"), tr("录像")}, 6}};
    w.columns = {column("ProgName", tr("节目名")),
                 column("ProgType", tr("类型")),
                 column("ProgTime", tr("播出时间"), kMomentShown),
                 column("ProgIntr", tr("节目内容简介")),
                 column("MediaType", tr("播出媒体类型")),
                 column("Media", tr("播出媒体")),
                 column("OthInf", tr("备注"))};
    w.buttons = flagButtons(QStringLiteral("cmdEdit"), QStringLiteral("cmdSave"));
    w.editingFlag = true;
    // Add carries MediaType and Media, boxes 3 and 4, over from the row shown.
    w.carried = {3, 4};
    // A deleted programme leaves no row current.
    w.deleteMovesOn = false;
    return w;
}
