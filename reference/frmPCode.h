#pragma once

#include "ReferenceWindow.h"

// The postal and dialling codes of areas.
class frmPCode : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmPCode(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
