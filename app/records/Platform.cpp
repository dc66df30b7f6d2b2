/*
 * Implements the Platform interface for a Unix-like desktop with Qt and POSIX calls, and
 * platform() hands out either it or a replacement installed by setPlatform. Each method is a thin
 * wrapper: programs are started detached, files and printers are checked through Qt, file choices
 * go through Qt's standard dialogs, and the log-on name comes from the environment, with the user
 * database as a fallback.
 */
#include "Platform.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {

class DesktopPlatform : public Platform {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    bool fileExists(const QString& path) const override { return QFileInfo(path).isFile(); }

    // A printer counts as present as soon as Qt lists any printer name.
    bool hasPrinter() const override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

    bool showPrinterSetup(QWidget* parent) override
    {
        // With no printer, false is returned without a dialog. Otherwise true only means the
        // dialog was shown, whatever the user chose in it.
        if (!hasPrinter())
            return false;
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QCoreApplication::translate("Platform", "打印机设置"));
        dialog.exec();
        return true;
    }

    bool choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        if (!hasPrinter())
            return false;
        QPrintDialog dialog(&printer, parent);
        // True only when the user accepts; the chosen settings are left in the caller's printer.
        return dialog.exec() == QDialog::Accepted;
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& filter, const QString& start) override
    {
        // The interface takes the filter before the start folder, while QFileDialog takes the
        // folder first.
        return QFileDialog::getOpenFileName(parent, title, start, filter);
    }

    QString existingFolder(QWidget* parent, const QString& title, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }

    QString logonName() const override
    {
        // USER is tried first, then LOGNAME, then the password entry for the real user id.
        QString name = qEnvironmentVariable("USER");
        if (name.isEmpty())
            name = qEnvironmentVariable("LOGNAME");
        if (name.isEmpty()) {
            // Started without a log-in shell (a service, a display manager): ask the system.
            if (const passwd* entry = getpwuid(getuid()))
                name = QString::fromLocal8Bit(entry->pw_name);
        }
        // The name is capped at 255 characters.
        return name.left(255);
    }

    QString systemInfoProgram() const override
    {
        // The desktops' own system-information tools, most common first.
        for (const char* candidate : {"gnome-system-monitor", "hardinfo", "kinfocenter", "xfce4-taskmanager",
                                      "mate-system-monitor", "lxtask"}) {
            // findExecutable searches PATH, and the first candidate found is the one returned.
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
            if (!path.isEmpty())
                return path;
        }
        return QString();
    }
};

Platform* g_platform = nullptr;

} // namespace

Platform& platform()
{
    static DesktopPlatform desktop;
    // Built on first use; a replacement installed through setPlatform is used in its place and is
    // not owned here.
    return g_platform ? *g_platform : desktop;
}

void setPlatform(Platform* platform)
{
    g_platform = platform;
}

bool Platform::canWrite(const QString& path) const
{
    const QFileInfo file(path);
    // Both the file and its folder must be writable. A path with no file yet gives false, since
    // QFileInfo reports a missing file as not writable.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}
