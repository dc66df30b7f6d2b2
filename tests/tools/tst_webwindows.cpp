// The web browser and the help viewer, on local pages only: the address history, the caption
// while a page loads and after, the tool bar, and the help page present or missing.
#include "TestSupport.h"
#include "frmBrowser.h"
#include "frmHelp.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

namespace {

// The same title goes in both `<title>` and the body. The utf-8 meta tag makes the Chinese titles
// come through to windowTitle unchanged.
void writePage(const QString& path, const QString& title)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                              "<body><p>%1</p></body></html>")
                   .arg(title)
                   .toUtf8());
}

} // namespace

class TestWebWindows : public QObject {
    Q_OBJECT
    QTemporaryDir m_pages;
    std::unique_ptr<ScriptedMessages> m_boxes;

    // The file URL as a string. The same string is typed into the address box and expected in its
    // history, so the two must match exactly.
    QString page(const char* name) const { return QUrl::fromLocalFile(m_pages.filePath(name)).toString(); }
    // The entries of the box from top to bottom, the order in which the history keeps them.
    static QStringList items(QComboBox* box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
    // selectAll makes the typed address replace whatever is in the box; Return submits it.
    static void go(frmBrowser& browser, const QString& address)
    {
        auto* box = childOf<QComboBox>(&browser, "cboAddress");
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), address);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }

    // Waits until a page has finished loading: the history has taken its address, and the caption
    // shows its title.
    static void shows(frmBrowser& browser, const char* title, const QStringList& history)
    {
        // The history is awaited first, with 30 seconds to allow for a slow first load; then the
        // caption gets the default wait.
        QTRY_COMPARE_WITH_TIMEOUT(items(childOf<QComboBox>(&browser, "cboAddress")), history, 30000);
        QTRY_COMPARE(browser.windowTitle(), QString::fromUtf8(title));
    }

private slots:
    void initTestCase()
    {
        // The titles written here are what shows() expects as the window caption.
        writePage(m_pages.filePath("one.html"), QStringLiteral("第一页"));
        writePage(m_pages.filePath("two.html"), QStringLiteral("第二页"));
    }
    void init() { m_boxes = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        QCOMPARE(m_boxes->unexpected(), 0);
        m_boxes.reset();
    }

    void historyRule_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first visit") << QStringList{} << "a" << QStringList{"a"};
        // The address goes on top and every other entry equal to it is removed. For example {a, b,
        // a} plus a gives {a, b}.
        QTest::newRow("new address goes on top") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("visited again moves up") << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("already on top") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"};
        QTest::newRow("doubles disappear") << QStringList{"a", "b", "a"} << "a" << QStringList{"a", "b"};
        // Entries are compared case-sensitively, so the upper-case A stays as a separate entry
        // below the new one.
        QTest::newRow("case counts") << QStringList{"http://x/A"} << "http://x/a"
                                     << QStringList{"http://x/a", "http://x/A"};
    }
    void historyRule()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, address);
        QFETCH(QStringList, after);
        QCOMPARE(frmBrowser::visited(history, address), after);
    }

    void browserOpensEmpty()
    {
        frmBrowser browser;
        QCOMPARE(browser.windowTitle(), QStringLiteral("上网冲浪"));
        QCOMPARE(childOf<QLabel>(&browser, "lblAddress")->text(), QStringLiteral("地址(&A):"));
        QCOMPARE(childOf<QComboBox>(&browser, "cboAddress")->count(), 0);
        QVERIFY(childOf<QWebEngineView>(&browser, "brwWebBrowser")->url().isEmpty());
        auto* bar = childOf<QToolBar>(&browser, "tbToolBar");
        QStringList keys;
        QStringList tips;
        for (QAction* action : bar->actions()) {
            keys << action->objectName();
            tips << action->toolTip();
            // Each tool button carries the name of its action, which is how childOf<QToolButton>
            // later finds "Back", "Stop" and the others.
            QCOMPARE(bar->widgetForAction(action)->objectName(), action->objectName());
        }
        QCOMPARE(keys, (QStringList{"Back", "Forward", "Stop", "Refresh", "Home", "Search"}));
        QCOMPARE(tips, (QStringList{"返回", "向前", "停止", "刷新", "主页", "搜索"}));
    }

    void addressHistoryFollowsTheVisits()
    {
        frmBrowser browser;
        QVERIFY(showActive(&browser));
        auto* box = childOf<QComboBox>(&browser, "cboAddress");
        go(browser, page("one.html"));
        shows(browser, "第一页", {page("one.html")});
        go(browser, page("two.html"));
        shows(browser, "第二页", {page("two.html"), page("one.html")});
        QCOMPARE(box->currentText(), page("two.html"));

        // Choosing the older entry visits it and brings it to the top, once.
        QTest::keyClick(box, Qt::Key_Down);
        shows(browser, "第一页", {page("one.html"), page("two.html")});

        // Back and Forward by their keys.
        QTest::mouseClick(childOf<QToolButton>(&browser, "Back"), Qt::LeftButton);
        shows(browser, "第二页", {page("two.html"), page("one.html")});
        QTest::mouseClick(childOf<QToolButton>(&browser, "Forward"), Qt::LeftButton);
        shows(browser, "第一页", {page("one.html"), page("two.html")});
    }

    // Enter in the address box goes to the address typed, with http:// put before a bare name.
    void enterInTheBoxGoesThere()
    {
        frmBrowser browser;
        QVERIFY(showActive(&browser));
        auto* box = childOf<QComboBox>(&browser, "cboAddress");
        box->setFocus();
        QTest::keyClicks(box, page("one.html"));
        // The first address is entered with Return and the second with the keypad Enter; both must
        // navigate.
        QTest::keyClick(box, Qt::Key_Return);
        shows(browser, "第一页", {page("one.html")});
        box->lineEdit()->selectAll();
        // The .invalid top-level domain never resolves, so the test checks only the address given
        // to the view, not a loaded page.
        QTest::keyClicks(box, QStringLiteral("quillbox-test.invalid"));
        QTest::keyClick(box, Qt::Key_Enter);
        QTRY_COMPARE(childOf<QWebEngineView>(&browser, "brwWebBrowser")->url().toString(),
                     QStringLiteral("http://quillbox-test.invalid"));
    }

    void homeAndSearchPages()
    {
        QCOMPARE(WebWindow::kHomePage.scheme(), QStringLiteral("https"));
        frmBrowser browser;
        // The home and search pages are replaced before the window is shown, so the test needs no
        // network.
        browser.setHomePage(QUrl(page("one.html")));
        browser.setSearchPage(QUrl(page("two.html")));
        QVERIFY(showActive(&browser));
        QTest::mouseClick(childOf<QToolButton>(&browser, "Home"), Qt::LeftButton);
        shows(browser, "第一页", {page("one.html")});
        QTest::mouseClick(childOf<QToolButton>(&browser, "Search"), Qt::LeftButton);
        shows(browser, "第二页", {page("two.html"), page("one.html")});
    }

    // A page that never finishes keeps the caption at "正在工作..." until Stop.
    void workingCaptionUntilStop()
    {
        QTcpServer silent;
        // The server listens but never answers, so the request to it never finishes and the
        // browser stays busy.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        frmBrowser browser;
        QVERIFY(showActive(&browser));
        go(browser, page("one.html"));
        shows(browser, "第一页", {page("one.html")});
        go(browser, QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.serverPort()));
        QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("正在工作..."), 30000);
        QVERIFY(browser.busy());
        QTest::mouseClick(childOf<QToolButton>(&browser, "Stop"), Qt::LeftButton);
        QVERIFY(!childOf<QTimer>(&browser, "timTimer")->isActive());
        QVERIFY(browser.windowTitle() != QStringLiteral("正在工作..."));
        // Waiting 600 ms checks that nothing puts the working caption back after Stop.
        QTest::qWait(600);
        QVERIFY(browser.windowTitle() != QStringLiteral("正在工作..."));
    }

    void helpFileMissing()
    {
        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        // The current folder is switched only while frmHelp is constructed, because the
        // constructor looks up the help page relative to it.
        QDir::setCurrent(empty.path());
        // The OK answer is set up before construction, because the box appears during it.
        m_boxes->answer(MsgAnswer::Ok);
        frmHelp help;
        QDir::setCurrent(previous);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "帮助文件不存在.此选项不可用.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QCOMPARE(help.windowTitle(), QStringLiteral("帮助内容"));
        QVERIFY(childOf<QWebEngineView>(&help, "brwWebBrowser")->url().isEmpty());
        QVERIFY(!childOf<QTimer>(&help, "timTimer")->isActive());
    }

    void helpPageShownUnderItsOwnCaption()
    {
        QTemporaryDir folder;
        // The help page is expected at UseFile/Help.htm below the current folder.
        QVERIFY(QDir(folder.path()).mkdir("UseFile"));
        writePage(folder.filePath("UseFile/Help.htm"), QStringLiteral("云笺百事 帮助"));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        frmHelp help;
        QDir::setCurrent(previous);
        auto* view = childOf<QWebEngineView>(&help, "brwWebBrowser");
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QVERIFY(showActive(&help));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("云笺百事 帮助"), 30000);
        QCOMPARE(view->url(), QUrl::fromLocalFile(folder.filePath("UseFile/Help.htm")));
        QTRY_VERIFY(!childOf<QTimer>(&help, "timTimer")->isActive());
        // The view carries the page's title while the window keeps its own caption.
        QCOMPARE(help.windowTitle(), QStringLiteral("帮助内容"));
        QCOMPARE(m_boxes->shown().size(), 0);
    }
};

QTEST_MAIN(TestWebWindows)
#include "tst_webwindows.moc"
