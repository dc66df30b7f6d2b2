/*
 * Builds the printed useful-telephones list from UseTele: a title and rule, four captions over
 * four fields per row, and a two-part page-number footer.
 */
#include "rptUseTele.h"

#include <QCoreApplication>

ReportLayout rptUseTeleLayout()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("rptUseTele", text); };
    ReportLayout layout(QStringLiteral("rptUseTele"), tr("有用电话表"));
    layout.setSource(QStringLiteral("UseTele"));
    layout.reportHeader().setHeight(700).title(tr("有用电话表"), 0, 2268).rule(600);
    layout.pageHeader()
        .setHeight(420)
        .label(tr("序号"), 0, 567, 60)
        .label(tr("电话"), 567, 2268, 60)
        .label(tr("用途"), 2835, 2267, 60)
        .label(tr("备注"), 5103, 1700, 60);
    layout.detail()
        .setHeight(340)
        .field(QStringLiteral("No"), 0, 567)
        .field(QStringLiteral("Tele"), 567, 2268)
        .field(QStringLiteral("Use"), 2835, 2268)
        .field(QStringLiteral("Memo"), 5102, 1701);
    // The right-aligned first half ends about where 共%P页 begins, at 3968, so the two labels read
    // as one line.
    layout.pageFooter().setHeight(500).rule(0).label(tr("第%p页，"), 2835, 1134, 100);
    layout.pageFooter().last().alignment = Qt::AlignRight; // the two halves read as one text
    layout.pageFooter().label(tr("共%P页"), 3968, 1140, 100);
    return layout;
}
