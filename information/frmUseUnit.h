#pragma once

#include "CopyingWindow.h"

// Useful organisations: name, address, telephone, contact person and a remark, one per row of
// UseUnit.
class frmUseUnit : public CopyingWindow {
    Q_OBJECT
public:
    explicit frmUseUnit(QWidget* parent = nullptr);
};
