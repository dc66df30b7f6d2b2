#pragma once

#include "ReferenceWindow.h"

// The bank accounts: one row per account, its bank, number, card and balance.
class frmBankAct : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmBankAct(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
