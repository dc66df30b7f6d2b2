#pragma once

// Registers the shell's own windows with the window host: the password change, the About box and
// its copy, the calendar, the report-type window and the loading notice.
void registerShellWindows();
