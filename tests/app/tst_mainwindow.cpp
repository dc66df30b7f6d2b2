// The main window: its menu tree, tool bar, picture buttons and status bar, how each command opens
// its window, the gating of the settlements, the questions, and the platform commands.
#include "AppPaths.h"
#include "AppState.h"
#include "ShellWindows.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QCalendarWidget>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Every window the commands open; in these tests each is a probe that writes to the log.
// clang-format off
const QStringList kWindowKinds = {
    "frmFriend",   "frmFriList",  "frmDiary",    "frmFwebsite", "frmNowThing", "frmBankAct", "frmFuture",
    "frmStock",    "frmStockInf", "frmPCode",    "frmTrainSche", "frmAirPlane", "frmCurrency", "frmBill",
    "frmQuery",    "frmUseTele",  "frmUseUnit",  "frmVegPrice", "frmLottery",  "frmCard",    "frmOtherInfor",
    "frmYearFee",  "frmMonthFee", "frmDayFee",   "frmUnknown",  "frmBrowser",  "frmFile",    "frmCalendar",
    "frmClear",    "frmBak",      "rptFriend",   "rptNowThing", "rptUseTele",  "frmHelp",    "frmAbout",
};
// clang-format on

QStringList g_log;

// Reports whether the host currently holds a window of kind frmLoad, the loading notice. Probe
// calls it while a window is being shown, so each "show" entry records whether the notice was
// still up at that moment. That is the only difference between throughNoticeA and throughNoticeB.
bool noticeLoaded()
{
    return WindowHost::instance().window(QStringLiteral("frmLoad")) != nullptr;
}

// A stand-in window: notes when it is shown, modal or not, and whether the loading notice is up.
class Probe : public QWidget {
public:
    // Names the widget after its kind, so a probe can be told apart by objectName.
    explicit Probe(const QString& kind) : m_kind(kind) { setObjectName(kind); }

protected:
    // Appends "show <kind> modal|modeless" and adds " +notice" if frmLoad is loaded. Modality is
    // read when the show happens, so the host must set Qt::ApplicationModal before showing for
    // "modal" to appear. For example, a modal frmDiary shown with no notice logs "show frmDiary
    // modal".
    void showEvent(QShowEvent*) override
    {
        g_log << QStringLiteral("show %1 %2%3")
                     .arg(m_kind, windowModality() == Qt::ApplicationModal ? "modal" : "modeless",
                          noticeLoaded() ? " +notice" : "");
    }

private:
    // The kind this probe was built for; it is written into every log entry.
    QString m_kind;
};

// Registers a Probe factory for every kind in kWindowKinds, replacing the real windows that
// registerShellWindows put there. smallWindows and screenshot call registerShellWindows again to
// get the real ones back. The optional onLoad runs inside the factory before the Probe is built,
// so a test can change application state at the moment the host creates the window.
void registerProbes(const std::function<void(const QString&)>& onLoad = {})
{
    for (const QString& kind : kWindowKinds)
        WindowHost::instance().registerWindow(kind, [kind, onLoad] {
            // An empty default function skips the hook; the probe is still built.
            if (onLoad)
                onLoad(kind);
            return new Probe(kind);
        });
}

// The log for a window opened directly: the host loads it, then it shows application-modal. For
// example, modal("frmBill") gives {"load frmBill", "show frmBill modal"}.
QStringList modal(const QString& kind)
{
    return {"load " + kind, "show " + kind + " modal"};
}

// The log when the loading notice goes away before the window shows: notice loaded, window loaded,
// notice unloaded, then a plain modal show with no " +notice". menuOpens expects this for
// mnuAnyQuery.
QStringList throughNoticeA(const QString& kind)
{
    return {"load frmLoad", "load " + kind, "unload frmLoad", "show " + kind + " modal"};
}

// The log when the notice is still up as the window shows, so the show entry ends in " +notice"
// and the notice is unloaded only afterwards. menuOpens expects this for mnuTele, and toolBar
// expects it for every tool bar button.
QStringList throughNoticeB(const QString& kind)
{
    return {"load frmLoad", "load " + kind, "show " + kind + " modal +notice", "unload frmLoad"};
}

} // namespace

// Each slot runs between init and cleanup. Every test therefore gets its own database, message
// script, platform, clock and main window, and starts with an empty g_log.
class tst_mainwindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsWithoutTheirWindowDoNothing(); // first, before the probes are registered
    void looks();
    void menuTree_data();
    void menuTree();
    void menuOpens_data();
    void menuOpens();
    void toolBar_data();
    void toolBar();
    void pictureButtons_data();
    void pictureButtons();
    void menusKeepTheirAccessKeys();
    void oneInstancePerKind();
    void gatingSequence();
    void gatingOnActivation();
    void gatingAfterModalChildReturns();
    void dateQuestion_data();
    void dateQuestion();
    void exitQuestion_data();
    void exitQuestion();
    void closeBoxUnloadsLastLoadedFirst();
    void externalPrograms_data();
    void externalPrograms();
    void printerSetup_data();
    void printerSetup();
    void systemInformation_data();
    void systemInformation();
    void statusBar();
    void smallWindows();
    void todayPanel();
    void screenshot();

private:
    // Finds a main-window descendant QAction by objectName; the result is null when no such action
    // exists.
    QAction* action(const char* name) { return m_main->findChild<QAction*>(QString::fromLatin1(name)); }

    // A temporary database for this test; todayPanel inserts rows into it.
    std::unique_ptr<TempDatabase> m_db;
    // Scripted message boxes: it returns the answers set by answer(), records every box in
    // shown(), and counts boxes nobody scripted, which cleanup requires to be zero.
    std::unique_ptr<ScriptedMessages> m_messages;
    // The fake platform: existing files, whether a launch succeeds, launched paths, the printer,
    // printer-dialog count and the system-information tool.
    std::unique_ptr<FakePlatform> m_platform;
    // The fixed clock set in init; statusBar moves it forward with set().
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<frmMain> m_main;
    // The number of times the end-program hook ran; exitQuestion expects 1 after Yes and 0 after
    // No.
    int m_ended = 0;
};

// Runs once for the whole run. It registers the real shell windows and connects a logger to the
// host. Because the logger stays connected, every test's log sees each load and unload.
void tst_mainwindow::initTestCase()
{
    registerShellWindows();
    // Each load appends "load <kind>" and hooks that window's destruction. An "unload" entry
    // therefore means the widget object was destroyed, not merely hidden.
    connect(&WindowHost::instance(), &WindowHost::windowLoaded, this, [](const QString& kind, QWidget* window) {
        g_log << "load " + kind;
        connect(window, &QObject::destroyed, [kind] { g_log << "unload " + kind; });
    });
}

// The fakes and the flag reset come before frmMain is built, so the main window starts from the
// fixed clock and with both settlement flags cleared. Both gated menu items are therefore disabled
// at the start of every test.
void tst_mainwindow::init()
{
    m_db = std::make_unique<TempDatabase>();
    m_messages = std::make_unique<ScriptedMessages>();
    m_platform = std::make_unique<FakePlatform>();
    // With this time the status bar shows "2003-01-05" and "09:30"; the seconds are dropped.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2003, 1, 5), QTime(9, 30, 15)));
    appState().DayFeeDone = false;
    appState().MonthFeeDone = false;
    m_main = std::make_unique<frmMain>();
    m_ended = 0;
    // The hook replaces the real program end, so the exit tests can count calls while the window
    // stays up for checking.
    m_main->setEndProgramHook([this] { ++m_ended; });
    m_main->show();
    // Cleared last, so loads made while the main window was built and shown never reach a test's
    // expected log.
    g_log.clear();
}

// Fails the test if any message box appeared that was not scripted. It then unloads every hosted
// window before destroying the main window and the fakes.
void tst_mainwindow::cleanup()
{
    QCOMPARE(m_messages->unexpected(), 0);
    WindowHost::instance().unloadAll();
    m_main.reset();
    m_clock.reset();
    m_platform.reset();
    m_messages.reset();
    m_db.reset();
}

// At this point only registerShellWindows has run. Commands whose window kind has no factory must
// produce no load, no show and no message box. The three kinds exempted here are the ones found
// registered at this point.
void tst_mainwindow::commandsWithoutTheirWindowDoNothing()
{
    for (const QString& kind : kWindowKinds)
        if (kind != QLatin1String("frmAbout") && kind != QLatin1String("frmCalendar") &&
            kind != QLatin1String("frmUnknown"))
            QVERIFY2(!WindowHost::instance().isRegistered(kind), qPrintable(kind));
    // Every item is enabled first, so the gated mnuCYear is exercised rather than skipped for
    // being disabled.
    for (const char* name : {"mnuTele", "mnuFriList", "mnuAnyQuery", "mnuWeb", "mnuHelpContent", "mnurptFriend",
                             "mnuCYear", "mnuClear", "mnuCDayfee"}) {
        action(name)->setEnabled(true);
        action(name)->trigger();
    }
    // This triggers every tool bar action, including the separator and the search box's widget
    // action.
    for (QAction* button : m_main->findChild<QToolBar*>(QStringLiteral("tbrMain"))->actions())
        button->trigger();
    // This picture button opens frmCurrency, which is still unregistered here.
    m_main->findChild<QToolButton*>(QStringLiteral("cmdCurency"))->click();
    QCOMPARE(g_log, QStringList());
    QCOMPARE(m_messages->shown().size(), 0);
    QVERIFY(WindowHost::instance().loadedKinds().isEmpty());
}

// Checks the fixed look of the main window: title, icon, tool bar, picture buttons, line frames
// Line1 to Line8, and the status bar.
void tst_mainwindow::looks()
{
    QCOMPARE(m_main->windowTitle(), QStringLiteral("云笺百事"));
    QVERIFY(!m_main->windowIcon().isNull());
    auto* toolBar = m_main->findChild<QToolBar*>(QStringLiteral("tbrMain"));
    QVERIFY(toolBar);
    // Eleven buttons, then the search box behind a separator.
    QCOMPARE(toolBar->actions().size(), 13);
    QVERIFY(m_main->findChild<QLineEdit*>(QStringLiteral("txtGlobalSearch")));
    // Only the first eleven actions are buttons; the last two are the separator and the search
    // box.
    for (QAction* button : toolBar->actions().mid(0, 11)) {
        QVERIFY2(!button->icon().isNull(), qPrintable(button->data().toString()));
        // A QIcon can be non-null yet render nothing, so a 32x32 pixmap is drawn as well.
        QVERIFY2(!button->icon().pixmap(32, 32).isNull(), qPrintable(button->data().toString()));
    }
    const QList<QToolButton*> pictures = m_main->centralWidget()->findChildren<QToolButton*>();
    // Nine buttons: the eight in pictureButtons_data plus cmdExit.
    QCOMPARE(pictures.size(), 9);
    for (QToolButton* button : pictures) {
        QVERIFY2(!button->icon().pixmap(48, 48).isNull(), qPrintable(button->objectName()));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    for (int i = 1; i <= 8; ++i)
        QVERIFY(m_main->findChild<QFrame*>(QStringLiteral("Line%1").arg(i)));
    QVERIFY(m_main->findChild<QStatusBar*>(QStringLiteral("sbStatusBar")));
}

// clang-format off
void tst_mainwindow::menuTree_data()
{
    // The data tag is the item's objectName.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("position"); // among the items of its menu, separators counted

    // Rows in menu order, each holding an objectName and its caption, with "-" for a separator.
    const char* const tree[][2] = {
        {"mnuFile", "一般信息(&N)"},
        {"mnuTele", "通讯录(&F)"},
        {"mnuFriList", "通讯录清单(&D)"},
        {"mnuDiary", "记事本(&M)"},
        {"mnuFwebsite", "兴趣站点(&B)"},
        {"mnuNowThing", "拥有物产(&T)"},
        {"mnuBankAct", "银行帐号(&K)"},
        {"mnuSep4", "-"},
        {"mnuExit", "退出系统(&X)"},
        {"mnuTraffic", "常用信息(&C)"},
        {"mnuFuture", "期货行情(&F)"},
        {"mnuStock", "股票行情(&N)"},
        {"mnuStockInf", "股票信息(&T)"},
        {"mnuSep12", "-"},
        {"mnuPCode", "邮编区号(&P)"},
        {"mnuTrain", "车辆时刻表(&E)"},
        {"mnuAirPlane", "航空信息(&K)"},
        {"mnuBill", "记帐(&B)"},
        {"mnuDayFee", "当天费用(&D)"},
        {"mnuBil", "帐单(&L)"},
        {"mnuFind", "查询(&Q)"},
        {"mnuAnyQuery", "任意条件查询与报表(&C)"},
        {"mnuSearch", "全局搜索(&G)..."},
        {"mnuUseInfor", "有用资讯(&U)"},
        {"mnuUseTele", "有用电话(&L)"},
        {"mnuUseUnit", "单位信息(&Y)"},
        {"mnuSep2", "-"},
        {"mnuVeg", "菜场价格(&V)"},
        {"mnuLot", "彩票(&T)"},
        {"mnuCard", "节目单(&C)"},
        {"mnuSep3", "-"},
        {"mnuOtherInfor", "有用信息(&N)"},
        {"mnuTotalCaculate", "统计(&T)"},
        {"mnuCYear", "用费年结算(&Y)"},
        {"mnuCMonth", "用费月结算(&M)"},
        {"mnuCDayfee", "用费日结算(&D)"},
        {"mnuOption", "选项(&O)"},
        {"mnuPrinter", "打印机设置(&S)"},
        {"mnuSetPassword", "更改口令(&P)"},
        {"mnuWeb", "上网冲浪(&B)"},
        {"mnuFileLook", "文件浏览(&F)"},
        {"mnuSep1", "-"},
        {"mnuMplayer", "媒体播放(&M)"},
        {"mnuCal", "计算(&N)"},
        {"mnuSep6", "-"},
        {"mnuCalAny", "历法(&T)"},
        {"mnuToday", "今日提醒(&J)"},
        {"mnuSysInf", "系统信息(&K)"},
        {"mnuSep5", "-"},
        {"mnuClear", "删除统计数据(&Q)"},
        {"mnuCopy", "数据备份(&C)"},
        {"mnuReport", "常用表格(&R)"},
        {"mnurptFriend", "通讯录(&F)"},
        {"mnurptNowThing", "物产表(&A)"},
        {"mnurptUseTele", "有用电话清单(&E)"},
        {"mnuHelp", "帮助(&H)"},
        {"mnuHelpContent", "帮助内容(&C)"},
        {"mnuAbout", "关于云笺百事(&A)"},
    };
    // Rows with these names are menu bar entries. They restart the item count and get their own
    // position on the menu bar.
    const QStringList topLevel = {"mnuFile", "mnuTraffic", "mnuBill", "mnuFind", "mnuUseInfor",
                                  "mnuTotalCaculate", "mnuOption", "mnuReport", "mnuHelp"};
    QString menu;
    int position = 0;
    int topPosition = 0;
    // For example, mnuFile becomes (menu bar) at position 0, and mnuTele becomes mnuFile at
    // position 0. mnuSep4 gets position 6 and mnuExit position 7. Then mnuTraffic becomes (menu
    // bar) at position 1, and mnuFuture restarts at position 0.
    for (const auto& row : tree) {
        const QString name = QString::fromLatin1(row[0]);
        if (topLevel.contains(name)) {
            menu = name;
            position = 0;
            QTest::newRow(row[0]) << QStringLiteral("(menu bar)") << QString::fromUtf8(row[1]) << topPosition++;
            continue;
        }
        QTest::newRow(row[0]) << menu << QString::fromUtf8(row[1]) << position++;
    }
}
// clang-format on

void tst_mainwindow::menuTree()
{
    // Looks up the item at the expected position and checks its objectName and caption. Separators
    // compare as "-". A menu bar entry must own a QMenu with the same name.
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(int, position);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    QList<QAction*> items;
    if (menu == QLatin1String("(menu bar)")) {
        items = m_main->menuBar()->actions();
        QCOMPARE(items.size(), 9);
    } else {
        auto* owner = m_main->findChild<QMenu*>(menu);
        QVERIFY(owner);
        items = owner->actions();
    }
    // Checked before at(), so a short menu fails the test instead of indexing past the end.
    QVERIFY(position < items.size());
    QAction* item = items.at(position);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->isSeparator() ? QStringLiteral("-") : item->text(), caption);
    if (menu == QLatin1String("(menu bar)")) {
        QVERIFY(item->menu());
        QCOMPARE(item->menu()->objectName(), name);
    }
    // Only the two later settlements start disabled.
    const bool gated = name == QLatin1String("mnuCMonth") || name == QLatin1String("mnuCYear");
    // Both flags were cleared in init, so exactly these two items are disabled and every other
    // item is enabled.
    QCOMPARE(item->isEnabled(), !gated);
}

// clang-format off
void tst_mainwindow::menuOpens_data()
{
    // The exact log each menu command produces, with probes registered.
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* action, const QStringList& expected) { QTest::newRow(action) << expected; };
    row("mnuTele", throughNoticeB("frmFriend"));
    row("mnuFriList", modal("frmFriList"));
    row("mnuDiary", modal("frmDiary"));
    row("mnuFwebsite", modal("frmFwebsite"));
    row("mnuNowThing", modal("frmNowThing"));
    row("mnuBankAct", modal("frmBankAct"));
    row("mnuFuture", modal("frmFuture"));
    row("mnuStock", modal("frmStock"));
    row("mnuStockInf", modal("frmStockInf"));
    row("mnuPCode", modal("frmPCode"));
    row("mnuTrain", modal("frmTrainSche"));
    row("mnuAirPlane", modal("frmAirPlane"));
    row("mnuDayFee", modal("frmCurrency"));
    row("mnuBil", modal("frmBill"));
    row("mnuAnyQuery", throughNoticeA("frmQuery"));
    row("mnuUseTele", modal("frmUseTele"));
    row("mnuUseUnit", modal("frmUseUnit"));
    row("mnuVeg", modal("frmVegPrice"));
    row("mnuLot", modal("frmLottery"));
    row("mnuCard", modal("frmCard"));
    row("mnuOtherInfor", modal("frmOtherInfor"));
    row("mnuCYear", modal("frmYearFee"));
    row("mnuCMonth", modal("frmMonthFee"));
    row("mnuSetPassword", modal("frmUnknown"));
    // The browser and help windows are the modeless ones in this list.
    row("mnuWeb", {"load frmBrowser", "show frmBrowser modeless"});
    row("mnuFileLook", modal("frmFile"));
    row("mnuCalAny", modal("frmCalendar"));
    row("mnuClear", modal("frmClear"));
    row("mnuCopy", modal("frmBak"));
    row("mnurptFriend", modal("rptFriend"));
    row("mnurptNowThing", modal("rptNowThing"));
    row("mnurptUseTele", modal("rptUseTele"));
    row("mnuHelpContent", {"load frmHelp", "show frmHelp modeless"});
    row("mnuAbout", modal("frmAbout"));
}
// clang-format on

void tst_mainwindow::menuOpens()
{
    QFETCH(QStringList, expected);
    // Probes are registered again for each row, so each window in the log comes from a probe.
    registerProbes();
    QAction* item = m_main->findChild<QAction*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(item);
    // Without this, the gated mnuCYear and mnuCMonth would not open anything.
    item->setEnabled(true); // the gated settlements open the same way once enabled
    item->trigger();
    QCOMPARE(g_log, expected);
    // None of these commands asks a question.
    QCOMPARE(m_messages->shown().size(), 0);
}

// clang-format off
void tst_mainwindow::toolBar_data()
{
    // The data tag must match the action's data() string; the tip is its tool tip, and kind is the
    // window it opens.
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("kind");
    QTest::newRow("Friend") << "通讯录" << "frmFriend";
    QTest::newRow("Diary") << "记事本" << "frmDiary";
    QTest::newRow("Sport") << "彩票" << "frmLottery";
    QTest::newRow("Fwebsite") << "兴趣站点" << "frmFwebsite";
    QTest::newRow("UseTele") << "有用电话" << "frmUseTele";
    QTest::newRow("Curency") << "生活费用" << "frmCurrency";
    QTest::newRow("Bill") << "帐单" << "frmBill";
    QTest::newRow("NowThing") << "拥有物件" << "frmNowThing";
    QTest::newRow("UseUnit") << "单位信息" << "frmUseUnit";
    QTest::newRow("OtherInfor") << "有用信息" << "frmOtherInfor";
    QTest::newRow("Query") << "任意条件查询" << "frmQuery";
}
// clang-format on

void tst_mainwindow::toolBar()
{
    QFETCH(QString, tip);
    QFETCH(QString, kind);
    const QString key = QString::fromLatin1(QTest::currentDataTag());
    registerProbes();

    auto* toolBar = m_main->findChild<QToolBar*>(QStringLiteral("tbrMain"));
    // An action's index equals its key's index here; for example, "Curency" maps to 5.
    const QStringList order = {"Friend", "Diary",    "Sport",   "Fwebsite",   "UseTele", "Curency",
                               "Bill",   "NowThing", "UseUnit", "OtherInfor", "Query"};
    QAction* button = toolBar->actions().at(order.indexOf(key));
    QCOMPARE(button->data().toString(), key);
    QCOMPARE(button->toolTip(), tip);
    QVERIFY(!button->icon().isNull());

    // Clicked as a user does, on the tool bar's own button.
    QWidget* widget = toolBar->widgetForAction(button);
    QVERIFY(widget);
    // This clicks the QToolButton the tool bar made for the action, so the click travels the same
    // path as a user's.
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(g_log, throughNoticeB(kind));
    QVERIFY(WindowHost::instance().window(kind));
    // After the click the window is still loaded while the notice is gone, matching the final
    // "unload frmLoad" entry.
    QVERIFY(!WindowHost::instance().window(QStringLiteral("frmLoad")));
}

// clang-format off
void tst_mainwindow::pictureButtons_data()
{
    // Tags are objectNames. A button's caption and window need not follow its name; for example,
    // cmdBill opens frmNowThing.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("kind");
    QTest::newRow("cmdCurency") << "生活费用(&C)" << "frmCurrency";
    QTest::newRow("cmdBill") << "拥有财产(&Y)" << "frmNowThing";
    QTest::newRow("cmdDiary") << "有用信息(&K)" << "frmOtherInfor";
    QTest::newRow("cmdFriend") << "联系清单(&F)" << "frmFriList";
    QTest::newRow("cmdFwebsite") << "任意查询(&Z)" << "frmQuery";
    QTest::newRow("cmdSport") << "股票行情(&S)" << "frmStock";
    QTest::newRow("cmdUseTele") << "车辆时刻(&T)" << "frmTrainSche";
    QTest::newRow("cmdWelfare") << "银行帐号(&E)" << "frmBankAct";
}
// clang-format on

void tst_mainwindow::pictureButtons()
{
    QFETCH(QString, caption);
    QFETCH(QString, kind);
    registerProbes();
    auto* button = m_main->findChild<QToolButton*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QTest::mouseClick(button, Qt::LeftButton);
    // Picture buttons open their window directly, with no notice. cmdFwebsite opens frmQuery as
    // modal("frmQuery"), while mnuAnyQuery reaches the same window through the notice.
    QCOMPARE(g_log, modal(kind));
}

// Every top-level menu opens by its own Alt key: a picture button with the same letter gives it up.
void tst_mainwindow::menusKeepTheirAccessKeys()
{
    // QKeySequence::mnemonic turns "(&N)" into Alt+N. A repeated menu key fails the test.
    QSet<QKeySequence> menuKeys;
    for (QAction* menu : m_main->menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        QVERIFY2(!menuKeys.contains(key), qPrintable(menu->text()));
        menuKeys.insert(key);
    }
    QStringList keptByButtons, givenUp;
    // A button keeps the shortcut its caption gives it unless that key belongs to a menu, in which
    // case its shortcut is empty.
    for (QToolButton* button : m_main->centralWidget()->findChildren<QToolButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        QVERIFY(!button->shortcut().isEmpty() || menuKeys.contains(key));
        QVERIFY(!menuKeys.contains(button->shortcut()) || button->shortcut().isEmpty());
        (button->shortcut().isEmpty() ? givenUp : keptByButtons) << button->objectName();
    }
    givenUp.sort();
    // cmdCurency (&C) gives way to mnuTraffic and cmdExit (&Q) to mnuFind. cmdUseTele (&T) gives
    // way to mnuTotalCaculate.
    QCOMPARE(givenUp, (QStringList{"cmdCurency", "cmdExit", "cmdUseTele"}));
    QCOMPARE(keptByButtons.size(), 6);
}

// Opening frmDiary from the menu and then from tbDiary must return the same widget, and "load
// frmDiary" must appear only once.
void tst_mainwindow::oneInstancePerKind()
{
    registerProbes();
    action("mnuDiary")->trigger();
    QWidget* first = WindowHost::instance().window(QStringLiteral("frmDiary"));
    QVERIFY(first);
    QAction* toolButton = m_main->findChild<QAction*>(QStringLiteral("tbDiary"));
    toolButton->trigger();
    QCOMPARE(WindowHost::instance().window(QStringLiteral("frmDiary")), first);
    QCOMPARE(g_log.count(QStringLiteral("load frmDiary")), 1);
}

// Reads the flags only when refreshGating runs. With DayFeeDone alone the month item enables; once
// both flags are set, both items enable.
void tst_mainwindow::gatingSequence()
{
    QAction* month = action("mnuCMonth");
    QAction* year = action("mnuCYear");
    QVERIFY(!month->isEnabled());
    QVERIFY(!year->isEnabled());

    appState().DayFeeDone = true;
    m_main->refreshGating();
    QVERIFY(month->isEnabled());
    QVERIFY(!year->isEnabled());

    appState().MonthFeeDone = true;
    m_main->refreshGating();
    QVERIFY(month->isEnabled());
    QVERIFY(year->isEnabled());

    // A Save in the daily ledger clears both flags.
    appState().DayFeeDone = false;
    appState().MonthFeeDone = false;
    m_main->refreshGating();
    QVERIFY(!month->isEnabled());
    QVERIFY(!year->isEnabled());
}

// Setting the flags alone changes nothing. A WindowActivate sent synchronously makes the main
// window refresh both items.
void tst_mainwindow::gatingOnActivation()
{
    appState().DayFeeDone = true;
    appState().MonthFeeDone = true;
    QVERIFY(!action("mnuCMonth")->isEnabled());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_main.get(), &activate);
    QVERIFY(action("mnuCMonth")->isEnabled());
    QVERIFY(action("mnuCYear")->isEnabled());
}

// Probes set or clear the flags when they are created. The checks come right after each command
// returns, with no activation event, so the main window must refresh the gating itself after the
// window it opened.
void tst_mainwindow::gatingAfterModalChildReturns()
{
    // Stand-ins for the settlements and the ledger: opening them does what completing them does.
    registerProbes([](const QString& kind) {
        if (kind == QLatin1String("frmDayFee"))
            appState().DayFeeDone = true;
        else if (kind == QLatin1String("frmMonthFee"))
            appState().MonthFeeDone = true;
        else if (kind == QLatin1String("frmCurrency"))
            appState().DayFeeDone = appState().MonthFeeDone = false;
    });
    // The date question asked by mnuCDayfee is answered Yes, so frmDayFee opens.
    m_messages->answer(MsgAnswer::Yes);
    action("mnuCDayfee")->trigger();
    QVERIFY(action("mnuCMonth")->isEnabled());
    QVERIFY(!action("mnuCYear")->isEnabled());
    // Unloading between steps makes the next command create a new window, which runs the onLoad
    // hook again.
    WindowHost::instance().unloadAll();

    action("mnuCMonth")->trigger();
    QVERIFY(action("mnuCYear")->isEnabled());
    WindowHost::instance().unloadAll();

    // The picture button opens frmCurrency, whose hook clears both flags, so both items are
    // disabled again.
    m_main->findChild<QToolButton*>(QStringLiteral("cmdCurency"))->click();
    QVERIFY(!action("mnuCMonth")->isEnabled());
    QVERIFY(!action("mnuCYear")->isEnabled());
}

// clang-format off
void tst_mainwindow::dateQuestion_data()
{
    // The answer is kept as an int so the data column needs no metatype for MsgAnswer; it is
    // converted back with MsgAnswer(answer).
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no opens nothing") << int(MsgAnswer::No) << QStringList();
    QTest::newRow("yes opens the daily settlement") << int(MsgAnswer::Yes) << modal("frmDayFee");
}
// clang-format on

void tst_mainwindow::dateQuestion()
{
    // Exactly one Yes/No question with a question icon is asked, and No (the second button) is the
    // default. Only Yes opens frmDayFee; No opens nothing, not even a load.
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    registerProbes();
    m_messages->answer(MsgAnswer(answer));
    action("mnuCDayfee")->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QB_COMPARE_BOX(m_messages->shown().at(0),
                   "在统计数据以前，请将系统日期格式设置为形如“1998-02-08”的格式，这需要在“区域设置”中予以设置；"
                   "这样设置后统计的数据才准确. 是否已设置好?",
                   "云笺百事", MsgButtons::YesNo, MsgIcon::Question);
    QCOMPARE(m_messages->shown().at(0).request.defaultButton, MsgDefault::Second);
    QCOMPARE(g_log, expected);
}

// clang-format off
void tst_mainwindow::exitQuestion_data()
{
    // The menu item and the exit button must ask the same question and act the same way.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::newRow("menu, no") << "mnuExit" << int(MsgAnswer::No);
    QTest::newRow("menu, yes") << "mnuExit" << int(MsgAnswer::Yes);
    QTest::newRow("button, no") << "cmdExit" << int(MsgAnswer::No);
    QTest::newRow("button, yes") << "cmdExit" << int(MsgAnswer::Yes);
}
// clang-format on

void tst_mainwindow::exitQuestion()
{
    // frmDiary is opened first and the log cleared. The checks can then show that exit, answered
    // either way, unloads nothing and leaves the main window visible.
    QFETCH(QString, command);
    QFETCH(int, answer);
    registerProbes();
    action("mnuDiary")->trigger(); // an open window that must not be closed by the exit command
    g_log.clear();
    QSignalSpy ending(m_main.get(), &frmMain::programEnding);

    m_messages->answer(MsgAnswer(answer));
    if (command == QLatin1String("mnuExit")) {
        action("mnuExit")->trigger();
    } else {
        auto* button = m_main->findChild<QToolButton*>(QStringLiteral("cmdExit"));
        QCOMPARE(button->text(), QStringLiteral("退出系统(&Q)"));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(m_messages->shown().size(), 1);
    QB_COMPARE_BOX(m_messages->shown().at(0), "确实要退出系统?", "询问信息", MsgButtons::YesNo, MsgIcon::Question);
    // No is the default: Enter keeps the program running.
    QCOMPARE(m_messages->shown().at(0).request.defaultButton, MsgDefault::Second);

    // Yes runs the hook once and emits programEnding once; No does neither.
    const bool yes = MsgAnswer(answer) == MsgAnswer::Yes;
    QCOMPARE(m_ended, yes ? 1 : 0);
    QCOMPARE(ending.count(), yes ? 1 : 0);
    QVERIFY(m_main->isVisible());
    // Ending at once runs no window's close handler; nothing is unloaded on the way.
    QCOMPARE(g_log, QStringList());
    QVERIFY(WindowHost::instance().window(QStringLiteral("frmDiary")));
}

// Windows opened in the order browser, help, diary are unloaded in reverse order when the main
// window closes. The close box asks no question and does not run the end hook.
void tst_mainwindow::closeBoxUnloadsLastLoadedFirst()
{
    registerProbes();
    action("mnuWeb")->trigger();
    action("mnuHelpContent")->trigger();
    action("mnuDiary")->trigger();
    g_log.clear();
    // close() returns true only if the close was accepted.
    QVERIFY(m_main->close());
    QCOMPARE(g_log, (QStringList{"unload frmDiary", "unload frmHelp", "unload frmBrowser"}));
    QVERIFY(WindowHost::instance().loadedKinds().isEmpty());
    QCOMPARE(m_messages->shown().size(), 0);
    QCOMPARE(m_ended, 0);
}

// clang-format off
void tst_mainwindow::externalPrograms_data()
{
    // present means the file exists on the fake platform, starts means a launch succeeds, and
    // started means a launch was attempted. For example, "calculator does not start" attempts the
    // launch and shows a message naming the path. "player does not start" also attempts the launch
    // but shows nothing.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("started");

    const QString missing = QStringLiteral("该模块不存在.此选项不可用.");
    QTest::newRow("calculator missing") << "mnuCal" << "MyCalc.exe" << false << true << missing << false;
    QTest::newRow("calculator starts") << "mnuCal" << "MyCalc.exe" << true << true << QString() << true;
    QTest::newRow("calculator does not start")
        << "mnuCal" << "MyCalc.exe" << true << false << "计算器程序 UseFile/MyCalc.exe 无法启动,请检查该文件."
        << true;
    QTest::newRow("player missing") << "mnuMplayer" << "Player.exe" << false << true << missing << false;
    QTest::newRow("player starts") << "mnuMplayer" << "Player.exe" << true << true << QString() << true;
    QTest::newRow("player does not start") << "mnuMplayer" << "Player.exe" << true << false << QString() << true;
}
// clang-format on

void tst_mainwindow::externalPrograms()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    QFETCH(bool, present);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    QFETCH(bool, started);

    // The expected path is built the same way the program builds it, under the UseFile folder.
    const QString path = AppPaths::useFile(program);
    QVERIFY(path.endsWith(QStringLiteral("UseFile/") + program));
    // A file counts as present only if its exact path is in existingFiles.
    if (present)
        m_platform->existingFiles << path;
    m_platform->startSucceeds = starts;
    m_main->findChild<QAction*>(command)->trigger();

    // A missing file means no launch is attempted; otherwise exactly this one path is launched,
    // whether or not the launch succeeds.
    QCOMPARE(m_platform->started, started ? QStringList{path} : QStringList());
    if (message.isEmpty()) {
        QCOMPARE(m_messages->shown().size(), 0);
    } else {
        QCOMPARE(m_messages->shown().size(), 1);
        QB_COMPARE_BOX(m_messages->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
    }
}

// clang-format off
void tst_mainwindow::printerSetup_data()
{
    // Whether the fake platform reports an installed printer.
    QTest::addColumn<bool>("printer");
    QTest::newRow("no printer") << false;
    QTest::newRow("printer") << true;
}
// clang-format on

void tst_mainwindow::printerSetup()
{
    QFETCH(bool, printer);
    // With a printer the setup dialog opens once and no message appears; without one, no dialog
    // opens and an information message appears instead.
    m_platform->printer = printer;
    action("mnuPrinter")->trigger();
    QCOMPARE(m_platform->printerDialogs, printer ? 1 : 0);
    if (printer) {
        QCOMPARE(m_messages->shown().size(), 0);
    } else {
        QCOMPARE(m_messages->shown().size(), 1);
        QB_COMPARE_BOX(m_messages->shown().at(0), "没有安装打印机,请安装打印机后再用此功能项.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Information);
    }
}

// clang-format off
void tst_mainwindow::systemInformation_data()
{
    // An empty tool means nothing is launched and a message is shown. A tool that fails to launch
    // is still recorded as started and also shows the message. A tool that launches shows nothing.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("message");
    QTest::newRow("no tool") << QString() << true << true;
    QTest::newRow("tool does not start") << "/usr/bin/sysinfo" << false << true;
    QTest::newRow("tool starts") << "/usr/bin/sysinfo" << true << false;
}
// clang-format on

void tst_mainwindow::systemInformation()
{
    QFETCH(QString, tool);
    QFETCH(bool, starts);
    QFETCH(bool, message);
    m_platform->sysInfo = tool;
    m_platform->startSucceeds = starts;
    action("mnuSysInf")->trigger();
    // The message uses MsgIcon::None, unlike the information boxes in the other platform commands.
    QCOMPARE(m_platform->started, tool.isEmpty() ? QStringList() : QStringList{tool});
    QCOMPARE(m_messages->shown().size(), message ? 1 : 0);
    if (message)
        QB_COMPARE_BOX(m_messages->shown().at(0), "此时系统信息不可用", "云笺百事", MsgButtons::Ok, MsgIcon::None);
}

void tst_mainwindow::statusBar()
{
    // Three labels named Panels(1) to Panels(3). The first is empty, the second shows the date as
    // yyyy-MM-dd, and the third shows the time as HH:mm.
    auto* bar = m_main->findChild<QStatusBar*>(QStringLiteral("sbStatusBar"));
    QVERIFY(bar);
    auto* first = bar->findChild<QLabel*>(QStringLiteral("Panels(1)"));
    auto* date = bar->findChild<QLabel*>(QStringLiteral("Panels(2)"));
    auto* time = bar->findChild<QLabel*>(QStringLiteral("Panels(3)"));
    QVERIFY(first && date && time);
    QCOMPARE(first->text(), QString());
    QCOMPARE(date->text(), QStringLiteral("2003-01-05"));
    QCOMPARE(time->text(), QStringLiteral("09:30"));
    QVERIFY(first->isVisible() && date->isVisible() && time->isVisible());
    // The date panel sits to the left of the time panel.
    QVERIFY(date->x() < time->x());

    // The panels keep themselves current.
    m_clock->set(QDateTime(QDate(2003, 1, 6), QTime(0, 1)));
    // The test makes no call to update the panels. They must show the new day within 3000 ms on
    // their own, and the time is checked right after without a retry.
    QTRY_COMPARE_WITH_TIMEOUT(date->text(), QStringLiteral("2003-01-06"), 3000);
    QCOMPARE(time->text(), QStringLiteral("00:01"));
}

void tst_mainwindow::smallWindows()
{
    // Puts the real shell windows back after earlier tests registered probes over them.
    registerShellWindows();
    WindowHost& host = WindowHost::instance();

    action("mnuAbout")->trigger();
    QWidget* about = host.window(QStringLiteral("frmAbout"));
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("关于云笺百事"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("云笺百事"));
    QVERIFY(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text().contains(QStringLiteral("1.0")));
    QVERIFY(!about->findChild<QLabel*>(QStringLiteral("lblDescription"))->text().isEmpty());
    // frmRptTyp1 gives a second, separate window with the same title as the about window, but
    // under its own kind.
    QWidget* copy = host.show(QStringLiteral("frmRptTyp1"));
    QVERIFY(copy && copy != about);
    QCOMPARE(copy->objectName(), QStringLiteral("frmRptTyp1"));
    QCOMPARE(copy->windowTitle(), about->windowTitle());
    // A QPointer becomes null once the widget is deleted. QTRY_VERIFY waits in case the deletion
    // is deferred to the event loop.
    QPointer<QWidget> aboutGuard = about;
    QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QTRY_VERIFY(aboutGuard.isNull());

    action("mnuCalAny")->trigger();
    QPointer<QWidget> calendar = host.window(QStringLiteral("frmCalendar"));
    QVERIFY(calendar);
    QCOMPARE(calendar->findChild<QCalendarWidget*>()->selectedDate(), QDate(2003, 1, 5));
    // The day in words, with its lunar date (2003-01-05 is 腊月初三).
    QCOMPARE(calendar->findChild<QLabel*>(QStringLiteral("lblDay"))->text(),
             QStringLiteral("2003年1月5日 星期日  农历腊月初三"));
    // Changing the selection must recompute the label. For this date a third part follows the
    // lunar date.
    calendar->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 9, 25));
    QCOMPARE(calendar->findChild<QLabel*>(QStringLiteral("lblDay"))->text(),
             QStringLiteral("2026年9月25日 星期五  农历八月十五  中秋"));
    auto* close = calendar->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    QCOMPARE(close->text(), QStringLiteral("关闭(&C)"));
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(calendar.isNull());

    // frmRptType only needs to load.
    QVERIFY(host.load(QStringLiteral("frmRptType")));

    QWidget* notice = host.load(QStringLiteral("frmLoad"));
    QCOMPARE(notice->findChild<QLabel*>(QStringLiteral("lblLoad"))->text(), QStringLiteral("正 在 装 载 ......"));
    QVERIFY(notice->findChild<QFrame*>(QStringLiteral("Frame1")));

    // The splash is built directly, not through the host.
    frmSplash splash;
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblProductName"))->text(), QStringLiteral("云笺百事"));
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblCompanyProduct"))->text(), QStringLiteral("公司产品"));
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblPlatform"))->text(), QStringLiteral("平台:视窗平台"));
    QVERIFY(!splash.findChild<QLabel*>(QStringLiteral("picLogo"))->pixmap().isNull());
    QVERIFY(splash.findChild<QFrame*>(QStringLiteral("fraMainFrame")));
}

void tst_mainwindow::screenshot()
{
    // Every run draws the shell's windows and checks that each picture shows a window, not an
    // empty area. QB_SCREENSHOT=<folder> keeps the pictures for a look by eye.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = qEnvironmentVariable("QB_SCREENSHOT", scratch.path());
    // Grabs the window, samples every third pixel both ways, and needs at least four distinct
    // colours before saving. Saving fails if the folder cannot be written.
    const auto save = [&folder](QWidget* window, const QString& name) {
        const QPixmap picture = window->grab();
        const QImage image = picture.toImage();
        // A drawn window has text, frames and a background: many colours, not one.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() >= 4, qPrintable(name));
        QVERIFY2(picture.save(folder + u'/' + name + QStringLiteral(".png")), qPrintable(name));
    };
    registerShellWindows();
    // A fixed size and a short wait let the layout and painting settle before the grab.
    m_main->resize(820, 600);
    QTest::qWait(50);
    save(m_main.get(), QStringLiteral("frmMain"));
    auto* fileMenu = m_main->findChild<QMenu*>(QStringLiteral("mnuOption"));
    // The menu is popped up at the main window's top-left so it is drawn and can be grabbed, then
    // hidden.
    fileMenu->popup(m_main->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(50);
    save(fileMenu, QStringLiteral("mnuOption"));
    fileMenu->hide();
    for (const char* kind : {"frmAbout", "frmCalendar", "frmUnknown", "frmLoad"}) {
        // Shown modeless so the test is not blocked by a modal loop.
        QWidget* window = WindowHost::instance().show(QString::fromLatin1(kind), ShowMode::Modeless);
        QVERIFY(window);
        QTest::qWait(20);
        save(window, QString::fromLatin1(kind));
    }
    frmSplash splash;
    splash.show();
    QTest::qWait(20);
    save(&splash, QStringLiteral("frmSplash"));
    // Seven pictures: the main window, the menu, the four windows and the splash. The folder is
    // expected to hold only these PNG files.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.png")}).size(), 7);
}

// The 今日 panel: the day with its lunar date, and its reminders; a reminder opens its window.
void tst_mainwindow::todayPanel()
{
    registerProbes();
    // A birthday two days after the clock's day, with 2003 − 1990 = 13, gives one reminder for a
    // 13th birthday.
    m_db->exec("INSERT INTO Friend (No, Name, Birthday) VALUES (1, '张三', '1990-01-07')");
    auto* panel = m_main->findChild<QDockWidget*>(QStringLiteral("dockToday"));
    QVERIFY(panel);
    // The dock starts hidden and only mnuToday shows it.
    QVERIFY(!panel->isVisible());
    action("mnuToday")->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(m_main->findChild<QLabel*>(QStringLiteral("lblToday"))->text(),
             QStringLiteral("2003年1月5日 星期日  农历腊月初三"));
    auto* list = m_main->findChild<QListWidget*>(QStringLiteral("lstToday"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("张三 2天后(1月7日)过13岁生日"));
    emit list->itemActivated(list->item(0));
    // The log is only checked for the load, since frmFriend's full sequence is covered in
    // menuOpens.
    QVERIFY(g_log.contains(QStringLiteral("load frmFriend")));
}

// Creates the application object the widgets need and runs the slots in declared order.
// commandsWithoutTheirWindowDoNothing therefore runs before any test registers probes.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
