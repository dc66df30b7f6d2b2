#pragma once

#include "ReferenceWindow.h"

// The stock quotes of a day.
class frmStock : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmStock(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
