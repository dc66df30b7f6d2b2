/*
 * Registers each shell window kind with the window host under a name, paired with a factory that
 * makes a new window each time it is called. The About window is registered twice, under frmAbout
 * and under frmRptTyp1.
 */
#include "ShellWindows.h"

#include "WindowHost.h"
#include "frmAbout.h"
#include "frmCalendar.h"
#include "frmLoad.h"
#include "frmRptType.h"
#include "frmSearch.h"
#include "frmUnknown.h"

void registerShellWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmUnknown"), [] { return new frmUnknown; });
    // Each frmAbout is given the name it was registered under, so the two entries make windows
    // that know which name they were opened by.
    host.registerWindow(QStringLiteral("frmAbout"), [] { return new frmAbout(QStringLiteral("frmAbout")); });
    host.registerWindow(QStringLiteral("frmRptTyp1"), [] { return new frmAbout(QStringLiteral("frmRptTyp1")); });
    host.registerWindow(QStringLiteral("frmCalendar"), [] { return new frmCalendar; });
    host.registerWindow(QStringLiteral("frmRptType"), [] { return new frmRptType; });
    host.registerWindow(QStringLiteral("frmLoad"), [] { return new frmLoad; });
    host.registerWindow(QStringLiteral("frmSearch"), [] { return new frmSearch; });
}
