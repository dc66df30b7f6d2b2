/*
 * Adds an address box to WebWindow. Pressing Enter or picking from the list navigates to the typed
 * address. Each finished load moves the page's address to the top of the list and sets the window
 * title. The timer override shows a working caption while the view is busy, and both stopping and
 * title changes show the page's title.
 */
#include "frmBrowser.h"

#include "Named.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

frmBrowser::frmBrowser(QWidget* parent) : WebWindow(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(tr("上网冲浪"));
    resize(900, 680);

    picAddress = named(new QWidget(this), "picAddress");
    lblAddress = named(new QLabel(tr("地址(&A):"), picAddress), "lblAddress");
    cboAddress = named(new QComboBox(picAddress), "cboAddress");
    cboAddress->setEditable(true);
    // NoInsert leaves the list to navigateComplete, which puts each loaded address first.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    lblAddress->setBuddy(cboAddress);
    auto* strip = new QVBoxLayout(picAddress);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(lblAddress);
    strip->addWidget(cboAddress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbToolBar);
    layout->addWidget(picAddress);
    layout->addWidget(brwWebBrowser, 1);

    // Enter is taken before the box sees it, so that a known address is not also "chosen". With
    // the focus in the box the keys reach the list first, which hands them on past the line
    // edit's filters.
    cboAddress->installEventFilter(this);
    cboAddress->lineEdit()->installEventFilter(this);
    connect(cboAddress, &QComboBox::activated, this, &frmBrowser::cboAddress_Click);
    connect(brwWebBrowser, &QWebEngineView::loadFinished, this, &frmBrowser::navigateComplete);
    connect(brwWebBrowser, &QWebEngineView::titleChanged, this, [this] { setWindowTitle(locationName()); });

    if (!StartAddress.isEmpty()) {
        cboAddress->setEditText(StartAddress);
        cboAddress->addItem(StartAddress);
        navigate(QUrl::fromUserInput(StartAddress));
    }
}

QStringList frmBrowser::visited(QStringList history, const QString& address)
{
    // Moves the address to the front with no duplicates: ["b", "a"] with "a" gives ["a", "b"].
    history.removeAll(address);
    history.prepend(address);
    return history;
}

void frmBrowser::cboAddress_Click()
{
    // NoNavigate is set while navigateComplete rebuilds the list, so a call during that time
    // starts no load.
    if (NoNavigate)
        return;
    const QString typed = cboAddress->currentText().trimmed();
    if (typed.isEmpty())
        return;
    // "example.com" is a web address: http:// is put before an address without a scheme.
    navigate(QUrl::fromUserInput(typed));
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == cboAddress || watched == cboAddress->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cboAddress_Click();
            return true;
        }
    }
    return WebWindow::eventFilter(watched, event);
}

void frmBrowser::navigateComplete()
{
    setWindowTitle(locationName());
    const QString address = locationAddress();
    // A load that left no address keeps the list as it is.
    if (address.isEmpty())
        return;
    QStringList history;
    for (int i = 0; i < cboAddress->count(); ++i)
        history << cboAddress->itemText(i);
    NoNavigate = true;
    cboAddress->clear();
    cboAddress->addItems(visited(history, address));
    // Index 0 is now the page just loaded.
    cboAddress->setCurrentIndex(0);
    NoNavigate = false;
}

void frmBrowser::timTimer_Timer()
{
    // Overrides the base: the title says the window is working until loading ends, then shows the
    // page's title.
    if (busy()) {
        setWindowTitle(tr("正在工作..."));
        return;
    }
    timTimer->stop();
    setWindowTitle(locationName());
}

void frmBrowser::stopped()
{
    setWindowTitle(locationName());
}
