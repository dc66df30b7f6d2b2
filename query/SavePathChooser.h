#pragma once

#include <QString>

class QWidget;

// Asks where to save a file; an empty text when the user cancels. Tests replace it.
class SavePathChooser {
public:
    virtual ~SavePathChooser() = default;
    virtual QString choose(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) = 0;
};

SavePathChooser& savePathChooser();
void setSavePathChooser(SavePathChooser* chooser); // nullptr restores the file dialog
