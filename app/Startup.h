#pragma once

class QApplication;

// The program's entry: working folder, database file, log-in, splash, main window.
namespace Startup {
int run(QApplication& app);
// Registers every window kind the build has with the window host.
void registerWindows();
} // namespace Startup
