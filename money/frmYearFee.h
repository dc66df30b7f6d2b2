/*
 * Declares the yearly settlement window; it adds only a constructor.
 */
#pragma once

#include "SettlementWindow.h"

class frmYearFee : public SettlementWindow {
    Q_OBJECT
public:
    explicit frmYearFee(QWidget* parent = nullptr);
};
