#pragma once

#include <QWidget>

// The window shown while the main window loads. It has no commands.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
};
