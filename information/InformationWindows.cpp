/*
 * Makes the possessions report openable through the window host under the kind rptNowThing, built
 * afresh from its layout on each opening.
 */
#include "InformationWindows.h"

#include "ReportWindow.h"
#include "WindowHost.h"
#include "rptNowThing.h"

void registerInformationWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("rptNowThing"), [] { return ReportWindow::open(rptNowThingLayout()); });
}
