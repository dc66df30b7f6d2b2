#pragma once

#include "CopyingWindow.h"

// Possessions: what the user bought, from whom, when and for how much, one item per row of
// NowThing.
class frmNowThing : public CopyingWindow {
    Q_OBJECT
public:
    explicit frmNowThing(QWidget* parent = nullptr);
};
