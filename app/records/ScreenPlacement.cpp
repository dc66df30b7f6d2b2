/*
 * Fits a window inside its screen before it is shown. frameOf sizes the window manager's frame,
 * and mainWindowBesides picks the main window whose screen and menu bar count. placeOnScreen then
 * shrinks the window to fit and clamps its position.
 */
#include "ScreenPlacement.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The window manager's frame around a window not yet shown: its title bar and borders.
struct Frame {
    int top;
    int side;
};

Frame frameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // A shown window's frame is measured; otherwise the frame is estimated as the title bar height
    // plus 8 on top and 4 at each side.
    if (window->isVisible() && frame != inner)
        return {inner.top() - frame.top(), inner.left() - frame.left()};
    return {window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8, 4};
}

const QMainWindow* mainWindowBesides(const QWidget* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main != window && main->isVisible())
            return main;
    return nullptr;
}

} // namespace

void placeOnScreen(QWidget* window)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QMainWindow* main = mainWindowBesides(window);
    QScreen* screen = main ? main->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const Frame frame = frameOf(window);
    const int widest = area.width() - 2 * frame.side;
    // Room for the title bar above and one border below.
    const int tallest = area.height() - frame.top - frame.side;
    if (window->width() > widest || window->height() > tallest)
        window->resize(std::min(window->width(), widest), std::min(window->height(), tallest));

    // A window already shown or moved in code keeps its position; any other starts centred in the
    // area.
    QPoint at = window->isVisible() || window->testAttribute(Qt::WA_Moved)
                    ? window->pos()
                    : area.center() - QPoint(window->width() / 2, window->height() / 2);
    int top = area.top() + frame.top;
    if (main && main->menuBar()) {
        // Below the menu bar when the window fits there.
        const int belowMenus = main->menuBar()->mapToGlobal(QPoint(0, main->menuBar()->height())).y() + frame.top;
        // QRect's bottom is inclusive, so bottom() + 1 is the first row past the area.
        if (belowMenus + window->height() + frame.side <= area.bottom() + 1)
            top = std::max(top, belowMenus);
    }
    const int left = area.left() + frame.side;
    const int right = area.right() + 1 - frame.side - window->width();
    const int bottom = area.bottom() + 1 - frame.side - window->height();
    // std::max keeps the bounds ordered, so a window that cannot shrink enough (its minimum size)
    // sticks to the left and top edges.
    at.setX(std::clamp(at.x(), left, std::max(left, right)));
    at.setY(std::clamp(at.y(), top, std::max(top, bottom)));
    window->move(at);
}
