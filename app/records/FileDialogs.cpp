/*
 * Gives the program its file dialogs: the desktop's Qt dialogs, unless setFileDialogs has put
 * another FileDialogs in their place.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace {

class DesktopFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }
};

// Not owned here; while null, fileDialogs returns the desktop dialogs, which live for the whole
// program.
FileDialogs* g_dialogs = nullptr;

} // namespace

FileDialogs& fileDialogs()
{
    static DesktopFileDialogs desktop;
    return g_dialogs ? *g_dialogs : desktop;
}

void setFileDialogs(FileDialogs* dialogs)
{
    g_dialogs = dialogs;
}
