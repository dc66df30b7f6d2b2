#pragma once

#include "SettlementWindow.h"

class frmMonthFee : public SettlementWindow {
    Q_OBJECT
public:
    explicit frmMonthFee(QWidget* parent = nullptr);

protected:
    void markDone() override;
};
