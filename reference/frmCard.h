#pragma once

#include "ReferenceWindow.h"

// Radio, television and cinema programmes, edited in edit mode; Add keeps the medium.
class frmCard : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmCard(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
