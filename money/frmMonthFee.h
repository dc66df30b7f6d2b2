#pragma once

#include "SettlementWindow.h"

class frmMonthFee : public SettlementWindow {
    Q_OBJECT
public:
    explicit frmMonthFee(QWidget* parent = nullptr);

    // 图表: the money charts of the year in the from box.
    void cmdChart_Click();
    int chartYear() const;

protected:
    void markDone() override;

private:
    class QPushButton* cmdChart;
};
