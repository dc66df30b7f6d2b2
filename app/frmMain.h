#pragma once

#include "WindowHost.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QTimer;

// The main window. It holds no data: its menus, tool bar and picture buttons open the other
// windows (one instance per kind, mostly modal) and start a few desktop tools. It enables the
// monthly and yearly settlements from the run flags each time it becomes active.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Enables the monthly settlement exactly when DayFeeDone, the yearly one exactly when
    // MonthFeeDone. Runs whenever the window becomes active and after every modal child returns.
    void refreshGating();

    // What "end the program at once" does. The default hides every window and leaves the event
    // loop without running any window's close handler; tests put a recorder in its place.
    void setEndProgramHook(std::function<void()> hook) { m_endProgram = std::move(hook); }

    // Shows the current date and time in the status bar's panels.
    void updateClockPanels();

signals:
    void programEnding();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // The 今日 panel with the day and its reminders, shown; the number of reminders.
    int showToday();

private:
    void buildTodayPanel();
    class QDockWidget* dockToday = nullptr;
    class QLabel* lblToday = nullptr;
    class QListWidget* lstToday = nullptr;
    // 全局搜索 with the text typed so far.
    void openSearch(const QString& text);
    class QLineEdit* txtGlobalSearch = nullptr;

    // How a command opens its window.
    enum class Opening {
        Modal,
        Modeless,
        LoadA, // loading notice while the window loads hidden, then the window modal
        LoadB, // loading notice behind the window while it is in use
    };

    void buildMenus();
    void buildToolBar();
    void buildPictureButtons();
    void buildStatusBar();

    void openWindow(const QString& kind, Opening opening);
    void runCommand(const QString& command);

    void tbrMain_ButtonClick(QAction* button);
    void mnuExit_Click();
    void mnuCDayfee_Click();
    void mnuPrinter_Click();
    void mnuSysInf_Click();
    void mnuCal_Click();
    void mnuMplayer_Click();

    void endProgram();

    std::function<void()> m_endProgram;
    QAction* mnuCMonth = nullptr;
    QAction* mnuCYear = nullptr;
    QLabel* m_datePanel = nullptr;
    QLabel* m_timePanel = nullptr;
    QTimer* m_clockTimer = nullptr;
};
