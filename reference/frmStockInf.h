#pragma once

#include "ReferenceWindow.h"

// Notes on stocks, edited in edit mode; no grid, the arrows move between rows.
class frmStockInf : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmStockInf(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
