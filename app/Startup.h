#pragma once

class QApplication;

// The program's entry: working folder, database file, log-in, splash, main window.
namespace Startup {
int run(QApplication& app);
}
