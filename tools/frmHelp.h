#pragma once

#include "WebWindow.h"

// Shows the help page UseFile/Help.htm with the browser's tool bar; the caption stays "帮助内容".
class frmHelp : public WebWindow {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    // UseFile/Help.htm in the working folder, else beside the program; empty when neither exists.
    static QString helpFile();
};
