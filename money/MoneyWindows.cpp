#include "MoneyWindows.h"

#include "WindowHost.h"

void registerMoneyWindows()
{
}
