#pragma once

#include "CopyingWindow.h"

// Useful telephone numbers: one number per row of UseTele, with what it is for and a remark.
class frmUseTele : public CopyingWindow {
    Q_OBJECT
public:
    explicit frmUseTele(QWidget* parent = nullptr);
};
