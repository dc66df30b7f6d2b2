#include "ToolsWindows.h"

#include "WindowHost.h"
#include "frmClear.h"

void registerToolsWindows()
{
    WindowHost::instance().registerWindow(QStringLiteral("frmClear"), [] { return new frmClear; });
}
