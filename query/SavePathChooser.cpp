/*
 * Holds the SavePathChooser in use: a function-local DialogChooser around
 * QFileDialog::getSaveFileName, or the one setSavePathChooser installed. The installed pointer is
 * not owned, so it must outlive its use or be reset with nullptr.
 */
#include "SavePathChooser.h"

#include <QFileDialog>

namespace {

class DialogChooser : public SavePathChooser {
public:
    QString choose(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }
};

SavePathChooser* g_chooser = nullptr;

} // namespace

SavePathChooser& savePathChooser()
{
    static DialogChooser dialog;
    return g_chooser ? *g_chooser : dialog;
}

void setSavePathChooser(SavePathChooser* chooser)
{
    g_chooser = chooser;
}
