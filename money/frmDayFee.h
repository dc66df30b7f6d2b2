/*
 * Declares the day-settlement window, which overrides only markDone.
 */
#pragma once

#include "SettlementWindow.h"

class frmDayFee : public SettlementWindow {
    Q_OBJECT
public:
    explicit frmDayFee(QWidget* parent = nullptr);

protected:
    void markDone() override;
};
