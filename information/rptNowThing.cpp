/*
 * Lays out the printed list of NowThing: a report header with title, a rule and the current date,
 * a page header of captions, one detail line per row, and a footer rule.
 */
#include "rptNowThing.h"

#include <QCoreApplication>

ReportLayout rptNowThingLayout()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("rptNowThing", text); };
    ReportLayout layout(QStringLiteral("rptNowThing"), tr("物产报表"));
    layout.setTitle(tr("拥有财产清单")).setSource(QStringLiteral("NowThing"));
    layout.reportHeader()
        .setHeight(1000)
        .title(tr("拥有财产清单"), 0, 3402)
        .rule(560)
        .label(tr("当前日期:(%d)"), 0, 3402, 640);
    // The numbers run as left edge and width: each edge is the previous edge plus its width, e.g.
    // 5103 = 1701 + 3402, so captions and fields line up.
    layout.pageHeader()
        .setHeight(420)
        .label(tr("品名"), 0, 1701, 60)
        .label(tr("供货商"), 1701, 3402, 60)
        .label(tr("买价"), 5103, 1417, 60)
        .label(tr("联系电话"), 6520, 1984, 60)
        .label(tr("联系人"), 8504, 1701, 60)
        .rule(400);
    layout.detail()
        .setHeight(340)
        .field(QStringLiteral("Name"), 0, 1701)
        .field(QStringLiteral("Provider"), 1701, 3402)
        .field(QStringLiteral("Price"), 5103, 1417)
        .field(QStringLiteral("Tele"), 6520, 1984)
        .field(QStringLiteral("Contact"), 8504, 1701);
    layout.pageFooter().setHeight(300).rule(100);
    return layout;
}
