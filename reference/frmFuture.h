#pragma once

#include "ReferenceWindow.h"

// The futures quotes of a day; prices and volume shown as whole numbers.
class frmFuture : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmFuture(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
