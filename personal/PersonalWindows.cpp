#include "PersonalWindows.h"

#include "WindowHost.h"

void registerPersonalWindows()
{
}
