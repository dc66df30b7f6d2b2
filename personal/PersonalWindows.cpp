#include "PersonalWindows.h"

#include "WindowHost.h"
#include "frmBill.h"
#include "frmDiary.h"

void registerPersonalWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmDiary"), [] { return new frmDiary; });
    host.registerWindow(QStringLiteral("frmBill"), [] { return new frmBill; });
}
