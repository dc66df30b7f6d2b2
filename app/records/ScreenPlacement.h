#pragma once

class QWidget;

// Where a window opens: wholly inside the available area of its screen (smaller when it would
// not fit), and below the main window's menu bar when there is room, so that the menus stay in
// reach. Called before a window is shown.
void placeOnScreen(QWidget* window);
