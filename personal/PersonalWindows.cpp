#include "PersonalWindows.h"

#include "WindowHost.h"
#include "frmBill.h"
#include "frmDiary.h"
#include "frmFwebsite.h"
#include "frmUseTele.h"

void registerPersonalWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmDiary"), [] { return new frmDiary; });
    host.registerWindow(QStringLiteral("frmBill"), [] { return new frmBill; });
    host.registerWindow(QStringLiteral("frmFwebsite"), [] { return new frmFwebsite; });
    host.registerWindow(QStringLiteral("frmUseTele"), [] { return new frmUseTele; });
}
