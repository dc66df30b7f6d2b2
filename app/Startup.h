#pragma once

class QApplication;
class QString;

// The program's entry: working folder, database file, log-in, splash, main window.
namespace Startup {
int run(QApplication& app);
// The program's name and icon, Qt's own texts in Chinese, the keyboard guards; false when Qt's
// Chinese texts are missing (the program still runs).
bool prepareApplication();
// When the data file is missing while a copy of it lies beside it, offers to put the newest one
// back; false when the program must end rather than start on a new, empty file.
bool recoverMissingFile(const QString& path);
// Tells the user once that the data file cannot be changed (a read-only file or folder); true
// when it can.
bool checkWritable(const QString& path);
// Registers every window kind the build has with the window host.
void registerWindows();
} // namespace Startup
