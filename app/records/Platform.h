#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// What the program asks of the desktop around it: starting other programs, the printers, the
// log-on name, the system-information tool. Tests replace it.
class Platform {
public:
    virtual ~Platform() = default;
    // Starts a program without waiting for it; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments = {}) = 0;
    virtual bool fileExists(const QString& path) const = 0;
    virtual bool hasPrinter() const = 0;
    // The printer-setup dialog; false when it cannot be shown.
    virtual bool showPrinterSetup(QWidget* parent) = 0;
    // The print dialog for a printer already set to the document's paper; false when the user
    // cancels it or no printer can be used.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // Asks where to save a file (a save dialog starting at `suggested`); empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    // Asks which file to read (an open dialog starting in `start`); empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& start = QString()) = 0;
    // Asks for an existing folder (starting at `start`); empty when cancelled.
    virtual QString existingFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    virtual QString logonName() const = 0;
    // The desktop's system-information program, or an empty text when none is installed.
    virtual QString systemInfoProgram() const = 0;
    // Whether a file and the folder it lies in take changes (the folder holds the file's
    // journal while it is written).
    virtual bool canWrite(const QString& path) const;
};

Platform& platform();
void setPlatform(Platform* platform); // nullptr restores the real desktop
