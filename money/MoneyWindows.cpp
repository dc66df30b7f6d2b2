/*
 * Registers the four money windows with the shared window host under their class names, each with
 * a factory that makes a new window on every call.
 */
#include "MoneyWindows.h"

#include "WindowHost.h"
#include "frmCurrency.h"
#include "frmDayFee.h"
#include "frmMonthFee.h"
#include "frmYearFee.h"

void registerMoneyWindows()
{
    WindowHost& host = WindowHost::instance();
    host.registerWindow(QStringLiteral("frmCurrency"), [] { return new frmCurrency; });
    host.registerWindow(QStringLiteral("frmDayFee"), [] { return new frmDayFee; });
    host.registerWindow(QStringLiteral("frmMonthFee"), [] { return new frmMonthFee; });
    host.registerWindow(QStringLiteral("frmYearFee"), [] { return new frmYearFee; });
}
