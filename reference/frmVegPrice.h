#pragma once

#include "ReferenceWindow.h"

// Market prices, edited in edit mode; Add keeps the market, its address and the price period.
class frmVegPrice : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmVegPrice(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
