/*
 * Adds two factories to the WindowHost instance, so that the host can create frmQuery and
 * frmAnyCond by kind name. Each call of a factory makes a new window.
 */
#include "QueryWindows.h"

#include "WindowHost.h"
#include "frmAnyCond.h"
#include "frmQuery.h"

void registerQueryWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmQuery"), [] { return new frmQuery; });
    host.registerWindow(QStringLiteral("frmAnyCond"), [] { return new frmAnyCond; });
}
