#include "InformationWindows.h"

#include "ReportWindow.h"
#include "WindowHost.h"
#include "frmNowThing.h"
#include "frmOtherInfor.h"
#include "frmUseUnit.h"
#include "rptNowThing.h"

void registerInformationWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("rptNowThing"), [] { return ReportWindow::open(rptNowThingLayout()); });
    host.registerWindow(QStringLiteral("frmUseUnit"), [] { return new frmUseUnit; });
    host.registerWindow(QStringLiteral("frmNowThing"), [] { return new frmNowThing; });
    host.registerWindow(QStringLiteral("frmOtherInfor"), [] { return new frmOtherInfor; });
}
