/*
 * Registers each reference window with the window host under its class name, each with a factory
 * that builds a new window. Other code opens a window by that name through
 * WindowHost::instance().show, as frmTrainSche does with frmTrainPast. The registered name and the
 * string used to show it must therefore match exactly.
 */
#include "ReferenceWindows.h"

#include "WindowHost.h"
#include "frmAirPlane.h"
#include "frmBankAct.h"
#include "frmCard.h"
#include "frmFuture.h"
#include "frmLottery.h"
#include "frmPCode.h"
#include "frmStock.h"
#include "frmStockInf.h"
#include "frmTrainPast.h"
#include "frmTrainSche.h"
#include "frmVegPrice.h"

void registerReferenceWindows()
{
    // Each factory returns a new window with no parent.
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmBankAct"), [] { return new frmBankAct; });
    host.registerWindow(QStringLiteral("frmAirPlane"), [] { return new frmAirPlane; });
    host.registerWindow(QStringLiteral("frmStock"), [] { return new frmStock; });
    host.registerWindow(QStringLiteral("frmFuture"), [] { return new frmFuture; });
    host.registerWindow(QStringLiteral("frmPCode"), [] { return new frmPCode; });
    host.registerWindow(QStringLiteral("frmTrainSche"), [] { return new frmTrainSche; });
    host.registerWindow(QStringLiteral("frmTrainPast"), [] { return new frmTrainPast; });
    host.registerWindow(QStringLiteral("frmLottery"), [] { return new frmLottery; });
    host.registerWindow(QStringLiteral("frmStockInf"), [] { return new frmStockInf; });
    host.registerWindow(QStringLiteral("frmVegPrice"), [] { return new frmVegPrice; });
    host.registerWindow(QStringLiteral("frmCard"), [] { return new frmCard; });
}
