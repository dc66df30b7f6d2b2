#pragma once

#include "CopyingWindow.h"

// Other useful information: where a piece of information came from, what it says, when it
// happened, what it is good for, and a remark, one per row of OtherInfor.
class frmOtherInfor : public CopyingWindow {
    Q_OBJECT
public:
    explicit frmOtherInfor(QWidget* parent = nullptr);
};
