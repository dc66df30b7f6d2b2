#pragma once

#include "WebWindow.h"

#include <QStringList>

class QComboBox;
class QLabel;

// A small web browser: an address box with a most-recent-first history, the tool bar, and a
// caption that follows the page ("正在工作..." while it loads).
class frmBrowser : public WebWindow {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);

    // The history after visiting `address`: it moves to the top and appears once.
    static QStringList visited(QStringList history, const QString& address);

    // Navigates to the text of the address box, unless the window is changing the box itself.
    void cboAddress_Click();

    QString StartAddress;
    bool NoNavigate = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timTimer_Timer() override;
    void stopped() override;

private:
    void navigateComplete();

    QWidget* picAddress;
    QLabel* lblAddress;
    QComboBox* cboAddress;
};
