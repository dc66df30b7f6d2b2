#pragma once

#include "ReferenceWindow.h"

// The lottery draws, edited in edit mode; Add proposes the next issue and keeps type and name.
class frmLottery : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmLottery(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
