/*
 * Builds the printed address book as a ReportLayout over the Friend table. It has a report header
 * with title, date label and rule, and a page header of seven captions over a detail line of seven
 * fields. A footer carries the page count. Each caption's left edge and width match the field
 * beneath it, give or take one unit.
 */
#include "rptFriend.h"

#include <QCoreApplication>

ReportLayout rptFriendLayout()
{
    // Translations are looked up under the context rptFriend.
    const auto tr = [](const char* text) { return QCoreApplication::translate("rptFriend", text); };
    ReportLayout layout(QStringLiteral("rptFriend"), tr("通讯录"));
    layout.setSource(QStringLiteral("Friend"));
    layout.reportHeader()
        .setHeight(800)
        .title(tr("通讯录"), 567, 1440)
        .label(tr("报表日期:(%d)"), 7938, 2834, 200)
        .rule(700, 567);
    layout.pageHeader()
        .setHeight(480)
        .label(tr("姓名"), 567, 1134, 60)
        .label(tr("出生日期"), 1701, 1134, 60)
        .label(tr("住址"), 2835, 2834, 60)
        .label(tr("邮编"), 5670, 1134, 60)
        .label(tr("电话"), 6804, 1125, 60)
        .label(tr("寻呼"), 7938, 1134, 60)
        .label(tr("手机"), 9071, 1701, 60)
        .rule(420, 567);
    // The telephone column shows the work telephone.
    layout.detail()
        .setHeight(340)
        .field(QStringLiteral("Name"), 567, 1134)
        .field(QStringLiteral("Birthday"), 1701, 1134)
        .field(QStringLiteral("HomeAddr"), 2835, 2834)
        .field(QStringLiteral("PostCode"), 5670, 1134)
        .field(QStringLiteral("OfficeTele"), 6803, 1125)
        .field(QStringLiteral("Pager"), 7937, 1134)
        .field(QStringLiteral("Mobile"), 9071, 1701);
    // The page text is two labels. The first spans 4536 + 1134 = 5670 and is right-aligned, so it
    // runs straight into the second, which starts at 5670.
    layout.pageFooter().setHeight(500).rule(0, 567).label(tr("第%p页,"), 4536, 1134, 100);
    layout.pageFooter().last().alignment = Qt::AlignRight; // the two halves read as one text
    layout.pageFooter().label(tr("共%P页"), 5670, 1134, 100);
    return layout;
}
