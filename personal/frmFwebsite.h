#pragma once

#include "CopyingWindow.h"

// Favourite web sites: one address per row of Fwebsite, with a category and what it is for.
// The window keeps the addresses; it does not open them.
class frmFwebsite : public CopyingWindow {
    Q_OBJECT
public:
    explicit frmFwebsite(QWidget* parent = nullptr);
};
