#include "ToolsWindows.h"

#include "WindowHost.h"

void registerToolsWindows()
{
}
