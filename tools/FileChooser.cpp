/*
 * fileChooser() returns the chooser installed by setFileChooser, or else one static object that
 * opens the real QFileDialog windows.
 */
#include "FileChooser.h"

#include <QFileDialog>

namespace {

class DialogChooser : public FileChooser {
public:
    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
    QString chooseFile(QWidget* parent, const QString& title, const QString& start, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, start, filter);
    }
};

FileChooser* g_chooser = nullptr;

} // namespace

// The installed chooser is not owned here; it must outlive its use until nullptr is set again.
FileChooser& fileChooser()
{
    static DialogChooser dialogs;
    return g_chooser ? *g_chooser : dialogs;
}

void setFileChooser(FileChooser* chooser)
{
    g_chooser = chooser;
}
