#pragma once

#include <QString>

class QWidget;

// The file dialogs: which file to read, under which name to write. Tests replace them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file chosen to read, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    // The name chosen to write under (`suggested` is offered first), or an empty text on Cancel.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};

FileDialogs& fileDialogs();
void setFileDialogs(FileDialogs* dialogs); // nullptr restores the desktop's dialogs
