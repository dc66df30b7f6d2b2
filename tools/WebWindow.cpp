/*
 * Builds a web view window with a six-button tool bar whose clicks all go through
 * tbToolBar_ButtonClick by key. A 250 ms timer polls the busy flag that the view's load signals
 * keep. Navigation and each button start the timer, and timTimer_Timer stops it once loading ends.
 * Subclasses override timTimer_Timer and stopped to react.
 */
#include "WebWindow.h"

#include "Named.h"

#include <QAction>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

WebWindow::WebWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    tbToolBar = named(new QToolBar(this), "tbToolBar");
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbToolBar->setMovable(false);
    const struct {
        const char* key;
        QString tip;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"Back", tr("返回"), QStyle::SP_ArrowBack},   {"Forward", tr("向前"), QStyle::SP_ArrowForward},
        {"Stop", tr("停止"), QStyle::SP_BrowserStop}, {"Refresh", tr("刷新"), QStyle::SP_BrowserReload},
        {"Home", tr("主页"), QStyle::SP_DirHomeIcon}, {"Search", tr("搜索"), QStyle::SP_FileDialogContentsView},
    };
    for (const auto& button : buttons) {
        const QString key = QString::fromLatin1(button.key);
        QAction* action = tbToolBar->addAction(style()->standardIcon(button.icon), button.tip);
        action->setObjectName(key);
        action->setToolTip(button.tip);
        // The button widget also gets the key as its object name, so it can be found by name just
        // like the action.
        tbToolBar->widgetForAction(action)->setObjectName(key);
        // The key is captured by value, because the loop's local string ends with each pass.
        connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }

    brwWebBrowser = named(new QWebEngineView(this), "brwWebBrowser");
    // Sites are asked for Chinese pages; the browser's own pages follow the program's locale.
    brwWebBrowser->page()->profile()->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh;q=0.9"));
    timTimer = named(new QTimer(this), "timTimer");
    timTimer->setInterval(250);
    connect(timTimer, &QTimer::timeout, this, &WebWindow::timTimer_Timer);
    connect(brwWebBrowser, &QWebEngineView::loadStarted, this, [this] { m_busy = true; });
    connect(brwWebBrowser, &QWebEngineView::loadFinished, this, [this] { m_busy = false; });
}

QString WebWindow::locationName() const
{
    return brwWebBrowser->title();
}

QString WebWindow::locationAddress() const
{
    return brwWebBrowser->url().toString();
}

void WebWindow::navigate(const QUrl& url)
{
    timTimer->start();
    brwWebBrowser->setUrl(url);
}

void WebWindow::timTimer_Timer()
{
    // Without a subclass override, the timer only runs until the first tick after loading ends.
    if (!m_busy)
        timTimer->stop();
}

void WebWindow::tbToolBar_ButtonClick(const QString& key)
{
    // Any key, known or not, starts the timer first; only Stop stops it again.
    timTimer->start();
    if (key == QLatin1String("Back"))
        brwWebBrowser->back();
    else if (key == QLatin1String("Forward"))
        brwWebBrowser->forward();
    else if (key == QLatin1String("Refresh"))
        brwWebBrowser->reload();
    else if (key == QLatin1String("Home"))
        brwWebBrowser->setUrl(m_home);
    else if (key == QLatin1String("Search"))
        brwWebBrowser->setUrl(m_search);
    else if (key == QLatin1String("Stop")) {
        timTimer->stop();
        brwWebBrowser->stop();
        // stopped is the hook for subclasses, called after both the timer and the load are
        // stopped.
        stopped();
    }
}
