/*
 * Registers the personal-area windows with the shared WindowHost by name. Each factory makes a new
 * diary or bill window, or opens a report from its layout, when that name is asked for.
 */
#include "PersonalWindows.h"

#include "ReportWindow.h"
#include "WindowHost.h"
#include "frmBill.h"
#include "frmDiary.h"
#include "rptFriend.h"
#include "rptUseTele.h"

void registerPersonalWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmDiary"), [] { return new frmDiary; });
    host.registerWindow(QStringLiteral("frmBill"), [] { return new frmBill; });
    host.registerWindow(QStringLiteral("rptFriend"), [] { return ReportWindow::open(rptFriendLayout()); });
    host.registerWindow(QStringLiteral("rptUseTele"), [] { return ReportWindow::open(rptUseTeleLayout()); });
}
