#include "MoneyWindows.h"

#include "WindowHost.h"
#include "frmCurrency.h"

void registerMoneyWindows()
{
    WindowHost::instance().registerWindow(QStringLiteral("frmCurrency"), [] { return new frmCurrency; });
}
