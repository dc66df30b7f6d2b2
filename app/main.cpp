#include "CommandLine.h"
#include "Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::isCommand(arguments)) {
        // A verb runs without a window, on a terminal or from a script.
        QCoreApplication app(argc, argv);
        return CommandLine::run(arguments, CommandLine::systemTerminal());
    }
    // The web view's sandbox cannot start for the superuser; every other user keeps it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    return Startup::run(app);
}
