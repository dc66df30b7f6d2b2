#include "Startup.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The web view's sandbox cannot start for the superuser; every other user keeps it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    return Startup::run(app);
}
