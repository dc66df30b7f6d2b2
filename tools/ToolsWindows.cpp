/*
 * Registers the five tool windows with the window host under their object names, each with a
 * factory that builds a new window on every call.
 */
#include "ToolsWindows.h"

#include "WindowHost.h"
#include "frmBak.h"
#include "frmBrowser.h"
#include "frmClear.h"
#include "frmFile.h"
#include "frmHelp.h"

void registerToolsWindows()
{
    WindowHost::instance().registerWindow(QStringLiteral("frmClear"), [] { return new frmClear; });
    WindowHost::instance().registerWindow(QStringLiteral("frmBak"), [] { return new frmBak; });
    WindowHost::instance().registerWindow(QStringLiteral("frmFile"), [] { return new frmFile; });
    WindowHost::instance().registerWindow(QStringLiteral("frmBrowser"), [] { return new frmBrowser; });
    WindowHost::instance().registerWindow(QStringLiteral("frmHelp"), [] { return new frmHelp; });
}
