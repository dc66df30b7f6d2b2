#pragma once

#include <QUrl>
#include <QWidget>

class QTimer;
class QToolBar;
class QWebEngineView;

// A window around a web view with the six tool-bar buttons "Back", "Forward", "Stop", "Refresh",
// "Home" and "Search" (the buttons' object names are their keys), and a timer that follows the
// view while it loads. The browser and the help viewer are both one.
class WebWindow : public QWidget {
    Q_OBJECT
public:
    // The start page most users here know, a directory of the common Chinese sites; Baidu searches.
    static inline const QUrl kHomePage = QUrl(QStringLiteral("https://www.hao123.com/"));
    static inline const QUrl kSearchPage = QUrl(QStringLiteral("https://www.baidu.com/"));

    explicit WebWindow(QWidget* parent = nullptr);

    void setHomePage(const QUrl& url) { m_home = url; }
    void setSearchPage(const QUrl& url) { m_search = url; }

    // True while a page loads.
    bool busy() const { return m_busy; }
    // The page's title and address.
    QString locationName() const;
    QString locationAddress() const;

    void tbToolBar_ButtonClick(const QString& key);

protected:
    void navigate(const QUrl& url);
    // What the window does with its caption; the browser follows the page, the help keeps its own.
    virtual void timTimer_Timer();
    virtual void stopped() {}

    QToolBar* tbToolBar;
    QWebEngineView* brwWebBrowser;
    QTimer* timTimer;

private:
    QUrl m_home = kHomePage;
    QUrl m_search = kSearchPage;
    bool m_busy = false;
};
