#pragma once

#include <QWidget>

// The loading notice: shown while a slow window loads, unloaded before (or after) it is shown.
class frmLoad : public QWidget {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);
};
