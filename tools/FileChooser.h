#pragma once

#include <QString>

class QWidget;

// The dialogs that ask for a folder or a file, behind a seam: tests answer them.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing folder, or empty when the user cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // An existing file matching `filter` ("数据文件 (*.mdb)"), or empty when the user cancelled.
    virtual QString chooseFile(QWidget* parent, const QString& title, const QString& start, const QString& filter) = 0;
};

FileChooser& fileChooser();
void setFileChooser(FileChooser* chooser); // nullptr restores the real dialogs
