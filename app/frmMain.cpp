/*
 * Builds the main window from three static tables (menu rows, tool-bar rows and picture-button
 * rows), each tying a caption to a window kind for WindowHost or to a command name for runCommand.
 * Every window is opened through openWindow, which picks modal, modeless or one of two
 * loading-notice sequences and then calls refreshGating. refreshGating also runs on each
 * WindowActivate, so the monthly and yearly settlement items follow the appState flags. A dock
 * lists today's reminders and opens a reminder's row through frmSearch::openWindowOn. A search box
 * hands its text to a modeless frmSearch, and a one-second timer keeps the date and time panels
 * current.
 */
#include "frmMain.h"

#include "frmCalendar.h"
#include "frmSearch.h"

#include "Clock.h"
#include "Database.h"
#include "TodayReminders.h"

#include "AppIcons.h"
#include "AppPaths.h"
#include "AppState.h"
#include "Clock.h"
#include "Messages.h"
#include "Platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How buildMenus treats a table row. Menu starts a new top-level menu and Separator adds a
// divider. Command is dispatched by name through runCommand. The last four map one to one onto
// Opening and go to openWindow with the row's target.
enum class Row { Menu, Separator, Modal, Modeless, LoadA, LoadB, Command };

// name becomes the object name of the action and, for Command rows, the key that runCommand
// compares. caption goes through text() so it can be translated.
struct MenuRow {
    const char* name;
    const char* caption;
    Row row;
    const char* target; // window kind, or nothing for menus, separators and commands
};

// The menu bar, in order: a Menu row starts a top-level menu, the rows below it are its items.
const MenuRow kMenuRows[] = {
    {"mnuFile", "一般信息(&N)", Row::Menu, nullptr},
    {"mnuTele", "通讯录(&F)", Row::LoadB, "frmFriend"},
    {"mnuFriList", "通讯录清单(&D)", Row::Modal, "frmFriList"},
    {"mnuDiary", "记事本(&M)", Row::Modal, "frmDiary"},
    {"mnuFwebsite", "兴趣站点(&B)", Row::Modal, "frmFwebsite"},
    {"mnuNowThing", "拥有物产(&T)", Row::Modal, "frmNowThing"},
    {"mnuBankAct", "银行帐号(&K)", Row::Modal, "frmBankAct"},
    {"mnuSep4", "-", Row::Separator, nullptr},
    {"mnuExit", "退出系统(&X)", Row::Command, nullptr},
    {"mnuTraffic", "常用信息(&C)", Row::Menu, nullptr},
    {"mnuFuture", "期货行情(&F)", Row::Modal, "frmFuture"},
    {"mnuStock", "股票行情(&N)", Row::Modal, "frmStock"},
    {"mnuStockInf", "股票信息(&T)", Row::Modal, "frmStockInf"},
    {"mnuSep12", "-", Row::Separator, nullptr},
    {"mnuPCode", "邮编区号(&P)", Row::Modal, "frmPCode"},
    {"mnuTrain", "车辆时刻表(&E)", Row::Modal, "frmTrainSche"},
    {"mnuAirPlane", "航空信息(&K)", Row::Modal, "frmAirPlane"},
    {"mnuBill", "记帐(&B)", Row::Menu, nullptr},
    {"mnuDayFee", "当天费用(&D)", Row::Modal, "frmCurrency"},
    {"mnuBil", "帐单(&L)", Row::Modal, "frmBill"},
    {"mnuFind", "查询(&Q)", Row::Menu, nullptr},
    {"mnuAnyQuery", "任意条件查询与报表(&C)", Row::LoadA, "frmQuery"},
    {"mnuSearch", "全局搜索(&G)...", Row::Command, nullptr},
    {"mnuUseInfor", "有用资讯(&U)", Row::Menu, nullptr},
    {"mnuUseTele", "有用电话(&L)", Row::Modal, "frmUseTele"},
    {"mnuUseUnit", "单位信息(&Y)", Row::Modal, "frmUseUnit"},
    {"mnuSep2", "-", Row::Separator, nullptr},
    {"mnuVeg", "菜场价格(&V)", Row::Modal, "frmVegPrice"},
    {"mnuLot", "彩票(&T)", Row::Modal, "frmLottery"},
    {"mnuCard", "节目单(&C)", Row::Modal, "frmCard"},
    {"mnuSep3", "-", Row::Separator, nullptr},
    {"mnuOtherInfor", "有用信息(&N)", Row::Modal, "frmOtherInfor"},
    {"mnuTotalCaculate", "统计(&T)", Row::Menu, nullptr},
    {"mnuCYear", "用费年结算(&Y)", Row::Modal, "frmYearFee"},
    {"mnuCMonth", "用费月结算(&M)", Row::Modal, "frmMonthFee"},
    {"mnuCDayfee", "用费日结算(&D)", Row::Command, nullptr},
    {"mnuOption", "选项(&O)", Row::Menu, nullptr},
    {"mnuPrinter", "打印机设置(&S)", Row::Command, nullptr},
    {"mnuSetPassword", "更改口令(&P)", Row::Modal, "frmUnknown"},
    {"mnuWeb", "上网冲浪(&B)", Row::Modeless, "frmBrowser"},
    {"mnuFileLook", "文件浏览(&F)", Row::Modal, "frmFile"},
    {"mnuSep1", "-", Row::Separator, nullptr},
    {"mnuMplayer", "媒体播放(&M)", Row::Command, nullptr},
    {"mnuCal", "计算(&N)", Row::Command, nullptr},
    {"mnuSep6", "-", Row::Separator, nullptr},
    {"mnuCalAny", "历法(&T)", Row::Modal, "frmCalendar"},
    {"mnuToday", "今日提醒(&J)", Row::Command, nullptr},
    {"mnuSysInf", "系统信息(&K)", Row::Command, nullptr},
    {"mnuSep5", "-", Row::Separator, nullptr},
    {"mnuClear", "删除统计数据(&Q)", Row::Modal, "frmClear"},
    {"mnuCopy", "数据备份(&C)", Row::Modal, "frmBak"},
    {"mnuReport", "常用表格(&R)", Row::Menu, nullptr},
    {"mnurptFriend", "通讯录(&F)", Row::Modal, "rptFriend"},
    {"mnurptNowThing", "物产表(&A)", Row::Modal, "rptNowThing"},
    {"mnurptUseTele", "有用电话清单(&E)", Row::Modal, "rptUseTele"},
    {"mnuHelp", "帮助(&H)", Row::Menu, nullptr},
    {"mnuHelpContent", "帮助内容(&C)", Row::Modeless, "frmHelp"},
    {"mnuAbout", "关于云笺百事(&A)", Row::Modal, "frmAbout"},
};

// key is stored in the action's data and matched again by tbrMain_ButtonClick. icon is looked up
// through AppIcons::icon. target is the window kind to open.
struct ToolRow {
    const char* key;
    const char* tip;
    const char* icon;
    const char* target;
};

// The tool bar: a click dispatches on the button's key, always through the loading notice.
const ToolRow kToolRows[] = {
    {"Friend", "通讯录", "friend", "frmFriend"},
    {"Diary", "记事本", "diary", "frmDiary"},
    {"Sport", "彩票", "lottery", "frmLottery"},
    {"Fwebsite", "兴趣站点", "website", "frmFwebsite"},
    {"UseTele", "有用电话", "telephone", "frmUseTele"},
    {"Curency", "生活费用", "money", "frmCurrency"},
    {"Bill", "帐单", "bill", "frmBill"},
    {"NowThing", "拥有物件", "things", "frmNowThing"},
    {"UseUnit", "单位信息", "organisation", "frmUseUnit"},
    {"OtherInfor", "有用信息", "information", "frmOtherInfor"},
    {"Query", "任意条件查询", "query", "frmQuery"},
};

// Rows are placed in table order into the three by three grid, filling each row left to right, so
// table position decides screen position.
struct PictureRow {
    const char* name;
    const char* caption;
    const char* icon;
    const char* target; // nullptr: the exit command
};

// The picture buttons, three by three. Their names do not match their captions; the captions
// and windows below are what counts.
const PictureRow kPictureRows[] = {
    {"cmdCurency", "生活费用(&C)", "money", "frmCurrency"},
    {"cmdBill", "拥有财产(&Y)", "things", "frmNowThing"},
    {"cmdDiary", "有用信息(&K)", "information", "frmOtherInfor"},
    {"cmdFriend", "联系清单(&F)", "contacts", "frmFriList"},
    {"cmdFwebsite", "任意查询(&Z)", "query", "frmQuery"},
    {"cmdSport", "股票行情(&S)", "stock", "frmStock"},
    {"cmdUseTele", "车辆时刻(&T)", "timetable", "frmTrainSche"},
    {"cmdWelfare", "银行帐号(&E)", "bank", "frmBankAct"},
    {"cmdExit", "退出系统(&Q)", "exit", nullptr},
};

// The captions of the tables above, through the window's translation context.
QString text(const char* utf8)
{
    // The context "frmMain" is this class's tr() context, so table captions and the class's tr()
    // texts share one translation context.
    return QCoreApplication::translate("frmMain", utf8);
}

} // namespace

// The order of the build calls matters. buildMenus must come before buildPictureButtons, which
// reads the menu bar's access letters. buildMenus also sets mnuCMonth and mnuCYear, which are
// dereferenced just below. buildToolBar creates txtGlobalSearch, which runCommand's search reads.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("云笺百事"));
    setWindowIcon(AppIcons::ownIcon(QStringLiteral("quillbox")));

    // The default end hook; setEndProgramHook can replace it. QCoreApplication::exit(0) makes the
    // running event loop return 0.
    m_endProgram = [] {
        // The program ends at once: every window disappears and no close handler runs.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        QCoreApplication::exit(0);
    };

    buildMenus();
    buildToolBar();
    buildPictureButtons();
    buildStatusBar();
    buildTodayPanel();

    // The settlements after the daily one wait for their run flags.
    mnuCMonth->setEnabled(false);
    // Both stay disabled until refreshGating first runs, on the first window activation or after a
    // child window.
    mnuCYear->setEnabled(false);

    resize(760, 560);
}

frmMain::~frmMain() = default;

// Walks kMenuRows once and keeps the most recent Menu row as the current menu; every later row is
// added to it until the next Menu row. Example: mnuFile opens the first menu, mnuTele through
// mnuExit land in it, and mnuTraffic starts the second menu.
void frmMain::buildMenus()
{
    QMenu* menu = nullptr;
    for (const MenuRow& row : kMenuRows) {
        const QString name = QString::fromLatin1(row.name);
        if (row.row == Row::Menu) {
            menu = menuBar()->addMenu(text(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            continue;
        }
        // The table must begin with a Menu row, or the first item has no menu to join.
        Q_ASSERT(menu);
        if (row.row == Row::Separator) {
            menu->addSeparator()->setObjectName(name);
            continue;
        }
        QAction* action = menu->addAction(text(row.caption));
        action->setObjectName(name);
        // The two settlement actions are found only by their names here. Renaming either row
        // leaves its pointer null, and refreshGating and the constructor would then dereference
        // null.
        if (name == QLatin1String("mnuCMonth"))
            mnuCMonth = action;
        else if (name == QLatin1String("mnuCYear"))
            mnuCYear = action;

        if (row.row == Row::Command) {
            // name is captured by value. A Command row whose name runCommand does not list does
            // nothing when triggered.
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
            continue;
        }
        const QString kind = QString::fromLatin1(row.target);
        // Modal is the fallback, so any row that is not Modeless, LoadA or LoadB opens modal.
        Opening opening = Opening::Modal;
        if (row.row == Row::Modeless)
            opening = Opening::Modeless;
        else if (row.row == Row::LoadA)
            opening = Opening::LoadA;
        else if (row.row == Row::LoadB)
            opening = Opening::LoadB;
        // The target is converted once here and captured by value, because the lambda outlives the
        // loop variable.
        connect(action, &QAction::triggered, this, [this, kind, opening] { openWindow(kind, opening); });
    }
}

void frmMain::buildToolBar()
{
    // Fixed in place with no context menu, so the user cannot hide or move the bar.
    auto* toolBar = new QToolBar(tr("工具栏"), this);
    toolBar->setObjectName(QStringLiteral("tbrMain"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, toolBar);

    for (const ToolRow& row : kToolRows) {
        const QString key = QString::fromLatin1(row.key);
        QAction* button = toolBar->addAction(AppIcons::icon(QString::fromLatin1(row.icon)), text(row.tip));
        button->setObjectName(QStringLiteral("tb") + key);
        // tbrMain_ButtonClick reads this key back to find the row. The object name only prefixes
        // it with "tb".
        button->setData(key);
        button->setToolTip(text(row.tip));
    }
    // One connection serves all buttons. tbrMain_ButtonClick ignores any triggered action whose
    // data matches no key.
    connect(toolBar, &QToolBar::actionTriggered, this, &frmMain::tbrMain_ButtonClick);

    // The search box: Ctrl+F comes here; Enter shows what it finds.
    txtGlobalSearch = new QLineEdit(toolBar);
    txtGlobalSearch->setObjectName(QStringLiteral("txtGlobalSearch"));
    txtGlobalSearch->setPlaceholderText(tr("全局搜索 (Ctrl+F)"));
    txtGlobalSearch->setMaximumWidth(220);
    txtGlobalSearch->setClearButtonEnabled(true);
    toolBar->addSeparator();
    toolBar->addWidget(txtGlobalSearch);
    // Enter opens the search window with whatever the box holds, including an empty string.
    connect(txtGlobalSearch, &QLineEdit::returnPressed, this, [this] { openSearch(txtGlobalSearch->text()); });
    // Attached to the main window with the default window context, so the key works only while
    // this window is active.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        txtGlobalSearch->setFocus();
        txtGlobalSearch->selectAll();
    });
}

// Builds the reminder dock hidden; showToday fills it and shows it. The dock is closable, which
// only hides it, so the next showToday brings it back with fresh content.
void frmMain::buildTodayPanel()
{
    dockToday = new QDockWidget(tr("今日"), this);
    dockToday->setObjectName(QStringLiteral("dockToday"));
    dockToday->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* panel = new QWidget(dockToday);
    auto* layout = new QVBoxLayout(panel);
    lblToday = new QLabel(panel);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setWordWrap(true);
    lstToday = new QListWidget(panel);
    lstToday->setObjectName(QStringLiteral("lstToday"));
    lstToday->setWordWrap(true);
    layout->addWidget(lblToday);
    layout->addWidget(lstToday, 1);
    dockToday->setWidget(panel);
    addDockWidget(Qt::RightDockWidgetArea, dockToday);
    dockToday->hide();
    // A reminder opens its window on its row.
    connect(lstToday, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // UserRole holds the table name and UserRole + 1 the rowid, both set by showToday. The
        // table name picks the window: Friend goes to frmFriend, Bill to frmBill, and any other
        // value to frmDiary.
        const QString table = item->data(Qt::UserRole).toString();
        const qint64 rowid = item->data(Qt::UserRole + 1).toLongLong();
        const QString window = table == u"Friend" ? QStringLiteral("frmFriend")
                               : table == u"Bill" ? QStringLiteral("frmBill")
                                                  : QStringLiteral("frmDiary");
        // The two empty strings fill the Hit's remaining text fields, which openWindowOn does not
        // read.
        frmSearch::openWindowOn({table, rowid, window, QString(), QString()});
        // The opened window may have changed the settlement flags.
        refreshGating();
    });
}

// Rebuilds the list each call. With no database, or no reminders for the day, the list holds only
// the "no reminders" line and the result is 0. The count is of real reminders, so it can be 0
// while the list shows one row. The dock is shown in every case.
int frmMain::showToday()
{
    Database* db = Database::current();
    const QDate today = appClock().today();
    // The heading is frmCalendar's text for the date given by appClock, not by the system clock
    // directly.
    lblToday->setText(frmCalendar::dayText(today));
    lstToday->clear();
    const QList<TodayReminders::Reminder> reminders =
        db ? TodayReminders::of(*db, today) : QList<TodayReminders::Reminder>();
    for (const TodayReminders::Reminder& reminder : reminders) {
        auto* item = new QListWidgetItem(reminder.text, lstToday);
        item->setData(Qt::UserRole, reminder.table);
        item->setData(Qt::UserRole + 1, reminder.rowid);
    }
    if (reminders.isEmpty())
        new QListWidgetItem(tr("今日没有提醒."), lstToday);
    dockToday->show();
    return int(reminders.size());
}

void frmMain::openSearch(const QString& text)
{
    // qobject_cast gives null when show returns nothing or another type; the typed text is then
    // dropped.
    auto* search =
        qobject_cast<frmSearch*>(WindowHost::instance().show(QStringLiteral("frmSearch"), ShowMode::Modeless));
    if (search)
        search->setText(text);
}

// The buttons sit on a seven by seven grid. Odd rows and columns hold the nine buttons, and even
// ones hold the frame lines, with no spacing so the lines touch.
void frmMain::buildPictureButtons()
{
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("picBackground"));
    background->setAttribute(Qt::WA_StyledBackground);
    background->setStyleSheet(
        QStringLiteral("#picBackground { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 #eef3fa, stop:0.55 #dfe9f5, stop:1 #c9d8ec); }"
                       "#picBackground QToolButton { border: 1px solid transparent; border-radius: 6px; padding: 6px;"
                       " color: #1f2d3d; }"
                       "#picBackground QToolButton:hover { background: rgba(255,255,255,150); border-color: #9db4d6; }"
                       "#picBackground QToolButton:pressed { background: rgba(59,111,182,60); }"
                       "#picBackground QToolButton:focus { border-color: #3b6fb6; }"));
    setCentralWidget(background);

    // Eight lines frame the three by three buttons: four around them, four between them.
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    const auto line = [background](int number, QFrame::Shape shape) {
        auto* frame = new QFrame(background);
        frame->setObjectName(QStringLiteral("Line%1").arg(number));
        frame->setFrameShape(shape);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    // Horizontal lines fill rows 0, 2, 4 and 6 across all seven columns; vertical lines fill
    // columns 0, 2, 4 and 6 down all seven rows. The numbers in the object names do not follow
    // grid order.
    grid->addWidget(line(1, QFrame::HLine), 0, 0, 1, 7);
    grid->addWidget(line(5, QFrame::HLine), 2, 0, 1, 7);
    grid->addWidget(line(6, QFrame::HLine), 4, 0, 1, 7);
    grid->addWidget(line(2, QFrame::HLine), 6, 0, 1, 7);
    grid->addWidget(line(3, QFrame::VLine), 0, 0, 7, 1);
    grid->addWidget(line(7, QFrame::VLine), 0, 2, 7, 1);
    grid->addWidget(line(8, QFrame::VLine), 0, 4, 7, 1);
    grid->addWidget(line(4, QFrame::VLine), 0, 6, 7, 1);

    // Three buttons share their access letter with a menu (C, Q, T). Two shortcuts on one key
    // would cancel each other out and leave the menu unreachable from the keyboard, so the menu
    // keeps the key and those buttons keep only the underline.
    QSet<QKeySequence> menuKeys;
    // QKeySequence::mnemonic turns the letter after & into Alt plus that letter. For example, the
    // second menu's caption ending in (&C) yields Alt+C.
    for (QAction* menu : menuBar()->actions())
        menuKeys.insert(QKeySequence::mnemonic(menu->text()));

    int index = 0;
    for (const PictureRow& row : kPictureRows) {
        auto* button = new QToolButton(background);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setText(text(row.caption));
        // Setting text with & gives a tool button a shortcut automatically; clearing it here keeps
        // the underline but drops the key. Example: cmdCurency's (&C) gives Alt+C, which is
        // already in menuKeys, so the menu keeps Alt+C.
        if (menuKeys.contains(QKeySequence::mnemonic(button->text())))
            button->setShortcut(QKeySequence());
        button->setIcon(AppIcons::icon(QString::fromLatin1(row.icon)));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(false);
        button->setMinimumSize(132, 96);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setFocusPolicy(Qt::StrongFocus);
        // A null target marks the exit button, which goes through the confirmation in
        // mnuExit_Click rather than ending at once.
        if (row.target) {
            const QString kind = QString::fromLatin1(row.target);
            connect(button, &QToolButton::clicked, this, [this, kind] { openWindow(kind, Opening::Modal); });
        } else {
            connect(button, &QToolButton::clicked, this, &frmMain::mnuExit_Click);
        }
        // Index 0 to 8 maps to rows and columns 1, 3 and 5. Example: index 4 gives row 3, column
        // 3, the centre cell; index 8 (exit) gives row 5, column 5.
        const int gridRow = 1 + 2 * (index / 3);
        const int gridColumn = 1 + 2 * (index % 3);
        auto* cell = new QVBoxLayout;
        cell->setContentsMargins(10, 8, 10, 8);
        cell->addWidget(button);
        grid->addLayout(cell, gridRow, gridColumn);
        ++index;
    }

    // Rows and columns 0 and 2 stretch around cell (1,1), so leftover space is split evenly and
    // the framed grid stays centred.
    auto* outer = new QGridLayout(background);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    outer->addLayout(grid, 1, 1);
}

// Three sunken panels: the first takes the spare width on the left, and Panels(2) and Panels(3)
// are permanent on the right for the date and the time.
void frmMain::buildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(bar);
    bar->setSizeGripEnabled(true);

    const auto panel = [bar](int number) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("Panels(%1)").arg(number));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(6, 0, 6, 0);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    QLabel* first = panel(1);
    bar->addWidget(first, 1);
    m_datePanel = panel(2);
    m_datePanel->setMinimumWidth(110);
    bar->addPermanentWidget(m_datePanel);
    m_timePanel = panel(3);
    m_timePanel->setMinimumWidth(70);
    bar->addPermanentWidget(m_timePanel);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("tmrClock"));
    // With a one-second tick, the minute display changes within a second of the minute turning.
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &frmMain::updateClockPanels);
    m_clockTimer->start();
    // Called once at once, so the panels are not blank during the first second.
    updateClockPanels();
}

void frmMain::updateClockPanels()
{
    const QDateTime now = appClock().now();
    m_datePanel->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    m_timePanel->setText(now.time().toString(QStringLiteral("HH:mm")));
}

void frmMain::refreshGating()
{
    mnuCMonth->setEnabled(appState().DayFeeDone);
    mnuCYear->setEnabled(appState().MonthFeeDone);
}

// Gating is refreshed before the base class sees the activation, and the event then goes on
// unchanged.
bool frmMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshGating();
    return QMainWindow::event(event);
}

// Unlike mnuExit_Click, this path asks no question and does not call endProgram, so programEnding
// is not emitted when the frame closes the window.
void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame asks nothing: every other window goes, last loaded first.
    WindowHost::instance().unloadAll();
    event->accept();
}

// An unregistered kind returns before any notice appears and skips refreshGating.
void frmMain::openWindow(const QString& kind, Opening opening)
{
    WindowHost& host = WindowHost::instance();
    // A window whose folder is not part of this build yet: the command does nothing.
    if (!host.isRegistered(kind))
        return;

    // The notice is painted at once. processEvents excludes user input, so it gets drawn without
    // letting clicks reach other windows while loading goes on.
    const auto showNotice = [&host] {
        if (QWidget* notice = host.show(QStringLiteral("frmLoad"), ShowMode::Modeless)) {
            notice->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };

    switch (opening) {
    // Returns directly, so refreshGating is skipped for modeless windows; the other cases fall
    // through to it.
    case Opening::Modeless:
        host.show(kind, ShowMode::Modeless);
        return;
    case Opening::Modal:
        host.show(kind, ShowMode::Modal);
        break;
    // LoadA shows the notice only while load builds the window hidden. The notice is unloaded
    // before the modal show, so it is gone while the user works.
    case Opening::LoadA:
        showNotice();
        host.load(kind);
        host.unload(QStringLiteral("frmLoad"));
        host.show(kind, ShowMode::Modal);
        break;
    // LoadB leaves the notice up for the whole modal session and unloads it only after show
    // returns.
    case Opening::LoadB:
        showNotice();
        host.show(kind, ShowMode::Modal);
        host.unload(QStringLiteral("frmLoad"));
        break;
    }
    // The child may have run a settlement or saved the ledger.
    refreshGating();
}

// Names must match the Command rows in kMenuRows. A name with no branch does nothing. mnuSearch
// reads the box at the moment the item is chosen.
void frmMain::runCommand(const QString& command)
{
    if (command == QLatin1String("mnuExit"))
        mnuExit_Click();
    else if (command == QLatin1String("mnuCDayfee"))
        mnuCDayfee_Click();
    else if (command == QLatin1String("mnuPrinter"))
        mnuPrinter_Click();
    else if (command == QLatin1String("mnuSysInf"))
        mnuSysInf_Click();
    else if (command == QLatin1String("mnuCal"))
        mnuCal_Click();
    else if (command == QLatin1String("mnuMplayer"))
        mnuMplayer_Click();
    else if (command == QLatin1String("mnuSearch"))
        openSearch(txtGlobalSearch->text());
    else if (command == QLatin1String("mnuToday"))
        showToday();
}

// The button's key is matched against kToolRows. Every match opens its window with LoadB, and an
// action with no matching key does nothing.
void frmMain::tbrMain_ButtonClick(QAction* button)
{
    const QString key = button->data().toString();
    for (const ToolRow& row : kToolRows) {
        if (key == QLatin1String(row.key)) {
            openWindow(QString::fromLatin1(row.target), Opening::LoadB);
            return;
        }
    }
}

void frmMain::mnuExit_Click()
{
    // The default button is the second one. Only a yes answer leads to endProgram.
    if (askYesNo(tr("确实要退出系统?"), kTitleQuestion, MsgDefault::Second))
        endProgram();
}

// programEnding is emitted before the hook, so its receivers run while every window still exists.
// The emptiness check matters because setEndProgramHook accepts an empty function.
void frmMain::endProgram()
{
    emit programEnding();
    if (m_endProgram)
        m_endProgram();
}

// When frmDayFee is not registered, nothing happens and the question is never asked. Only a Yes
// answer opens the settlement.
void frmMain::mnuCDayfee_Click()
{
    if (!WindowHost::instance().isRegistered(QStringLiteral("frmDayFee")))
        return;
    // The daily settlement joins dates into its SQL in the system's short-date form.
    const MsgAnswer answer =
        msgBox(tr("在统计数据以前，请将系统日期格式设置为形如“1998-02-08”的格式，这需要在“区域设置”中予以设置；"
                  "这样设置后统计的数据才准确. 是否已设置好?"),
               MsgButtons::YesNo, MsgIcon::Question, QString(), MsgDefault::Second);
    if (answer == MsgAnswer::Yes)
        openWindow(QStringLiteral("frmDayFee"), Opening::Modal);
}

// Any false result from showPrinterSetup is reported as no printer installed.
void frmMain::mnuPrinter_Click()
{
    if (!platform().showPrinterSetup(this))
        msgBox(tr("没有安装打印机,请安装打印机后再用此功能项."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
}

// An empty program name and a failed start both give the same message.
void frmMain::mnuSysInf_Click()
{
    const QString program = platform().systemInfoProgram();
    if (program.isEmpty() || !platform().startDetached(program))
        msgBox(tr("此时系统信息不可用"), MsgButtons::Ok, MsgIcon::None);
}

// The file is checked first, so a missing calculator and one that fails to start get different
// messages. The path comes from AppPaths::useFile.
void frmMain::mnuCal_Click()
{
    const QString program = AppPaths::useFile(QStringLiteral("MyCalc.exe"));
    if (!platform().fileExists(program)) {
        msgBox(tr("该模块不存在.此选项不可用."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
        return;
    }
    if (!platform().startDetached(program))
        msgBox(tr("计算器程序 UseFile/MyCalc.exe 无法启动,请检查该文件."), MsgButtons::Ok, MsgIcon::Information,
               kTitleNotice);
}

// Unlike mnuCal_Click, only a missing file is reported here.
void frmMain::mnuMplayer_Click()
{
    const QString program = AppPaths::useFile(QStringLiteral("Player.exe"));
    if (!platform().fileExists(program)) {
        msgBox(tr("该模块不存在.此选项不可用."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
        return;
    }
    // A player that does not start is passed over in silence.
    platform().startDetached(program);
}
