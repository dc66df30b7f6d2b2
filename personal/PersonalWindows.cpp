#include "PersonalWindows.h"

#include "WindowHost.h"
#include "frmBill.h"
#include "frmDiary.h"
#include "frmFriList.h"
#include "frmFriend.h"

void registerPersonalWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmDiary"), [] { return new frmDiary; });
    host.registerWindow(QStringLiteral("frmBill"), [] { return new frmBill; });
    host.registerWindow(QStringLiteral("frmFriend"), [] { return new frmFriend; });
    host.registerWindow(QStringLiteral("frmFriList"), [] { return new frmFriList; });
}
