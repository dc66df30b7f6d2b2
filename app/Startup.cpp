#include "Startup.h"

#include "AppIcons.h"
#include "AppPaths.h"
#include "Database.h"
#include "GlobalSearch.h"
#include "Messages.h"
#include "MoneyWindows.h"
#include "PersonalWindows.h"
#include "Platform.h"
#include "ShellWindows.h"
#include "StaleTotals.h"
#include "ToolsWindows.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmSplash.h"

#include "AltKeyGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QTranslator>
#include <memory>

// Feature folders that join the build later register their windows the same way.
#if __has_include("InformationWindows.h")
#include "InformationWindows.h"
#define QB_HAS_INFORMATION_WINDOWS
#endif
#if __has_include("ReferenceWindows.h")
#include "ReferenceWindows.h"
#define QB_HAS_REFERENCE_WINDOWS
#endif
#if __has_include("QueryWindows.h")
#include "QueryWindows.h"
#define QB_HAS_QUERY_WINDOWS
#endif

namespace {

QString openFailureText(Database::OpenError error)
{
    switch (error) {
    case Database::OpenError::NotADatabase:
        return QStringLiteral(
            "数据文件 Quillbox.mdb 不是本系统的数据库文件，程序无法使用它。\n请检查该文件，或将其移走后重新启动程序。");
    case Database::OpenError::Damaged:
        return QCoreApplication::translate(
            "Startup", "数据文件 Quillbox.mdb 已损坏，无法读取。\n请用备份的数据文件替换它后重新启动程序。");
    case Database::OpenError::Locked:
        return QStringLiteral(
            "数据文件 Quillbox.mdb 正被另一个运行中的云笺百事使用。\n请先关闭那个程序，再启动本程序。");
    case Database::OpenError::TooNew:
        return QCoreApplication::translate("Startup",
                                           "数据文件 Quillbox.mdb 由更新版本的云笺百事建立，本版本无法使用它。");
    case Database::OpenError::CannotCreate:
        return QCoreApplication::translate("Startup",
                                           "无法在程序目录中建立数据文件 Quillbox.mdb。\n请检查该目录的写入权限。");
    case Database::OpenError::IsFolder:
        return QStringLiteral(
            "无法打开数据文件 "
            "Quillbox.mdb：程序目录中与它同名的是一个文件夹。\n请将该文件夹改名或移走后重新启动程序。");
    case Database::OpenError::None:
        break;
    }
    return QString();
}

} // namespace

void Startup::registerWindows()
{
    registerShellWindows();
    registerMoneyWindows();
    registerPersonalWindows();
    registerToolsWindows();
#ifdef QB_HAS_INFORMATION_WINDOWS
    registerInformationWindows();
#endif
#ifdef QB_HAS_REFERENCE_WINDOWS
    registerReferenceWindows();
#endif
#ifdef QB_HAS_QUERY_WINDOWS
    registerQueryWindows();
#endif
}

bool Startup::prepareApplication()
{
    // No display name: on Linux Qt appends it to every window title ("登录 — 云笺百事"), and a
    // narrow message box then loses its own title word. The desktop knows the program by its
    // name, its desktop file and its icon.
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillbox.Quillbox"));
    QApplication::setWindowIcon(AppIcons::ownIcon(QStringLiteral("quillbox")));
    AltKeyGuard::install();
    // Qt's own names and formats (file dialogs, the browser's own pages) in Chinese; the program
    // writes its dates and numbers in its own fixed forms.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Qt's own texts (a text box's menu, the buttons of the file and print dialogs) in Chinese.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}

bool Startup::recoverMissingFile(const QString& path)
{
    const QString copy = Database::leftCopyToPutBack(path);
    if (copy.isEmpty())
        return true;
    const auto text = [](const char* source) { return QCoreApplication::translate("Startup", source); };
    const QString question =
        text("数据文件 Quillbox.mdb 不见了，但同一文件夹中留有一份完好的副本：\n%1（%2）\n"
             "它可能是上次备份或恢复中断时留下的。要把这份副本放回原处继续使用吗？\n\n"
             "选“否”将退出程序，文件夹中的文件保持原样；如要从空的数据文件开始，请先将这些副本移走。")
            .arg(QFileInfo(copy).fileName(),
                 QFileInfo(copy).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question, kTitleQuestion) != MsgAnswer::Yes)
        return false;
    if (Database::putBack(copy, path))
        return true;
    msgBox(text("未能把副本放回原处，文件夹中的文件保持原样。\n请检查该文件夹的写入权限和剩余空间。"), MsgButtons::Ok,
           MsgIcon::Stop, kTitleNotice);
    return false;
}

bool Startup::checkWritable(const QString& path)
{
    if (platform().canWrite(path))
        return true;
    msgBox(QCoreApplication::translate(
               "Startup", "数据文件 Quillbox.mdb 或其所在的文件夹是只读的，\n本次所做的任何修改都将无法保存。"),
           MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
    return false;
}

int Startup::run(QApplication& app)
{
    prepareApplication();
    // The log-in and the splash close before the main window shows; that is not the end.
    QApplication::setQuitOnLastWindowClosed(false);
    AppPaths::enterWorkingFolder();
    // A missing file is never replaced by an empty one while a copy of the user's data lies beside it.
    if (!recoverMissingFile(AppPaths::kDatabaseFile))
        return 1;

    Database::OpenError error = Database::OpenError::None;
    // The whole file is read for damage while the log-in waits for the password.
    auto db = Database::open(AppPaths::kDatabaseFile, &error, Database::Check::Background);
    if (!db) {
        msgBox(openFailureText(error), MsgButtons::Ok, MsgIcon::Stop);
        return 1;
    }
    Database::setCurrent(db.get());
    checkWritable(db->path());
    registerWindows();

    // The log-in dialog waits until it hides itself; giving up ends the program here.
    bool loggedIn = false;
    {
        frmLogin login;
        login.exec();
        loggedIn = login.LoggedIn;
    }
    if (!loggedIn) {
        Database::setCurrent(nullptr);
        return 0;
    }
    // Nothing has been written yet: a damaged file is left exactly as it was found.
    if (!db->integrityChecked()) {
        Database::setCurrent(nullptr);
        msgBox(openFailureText(Database::OpenError::Damaged), MsgButtons::Ok, MsgIcon::Stop);
        return 1;
    }

    // Totals a migration left out of date are recomputed before any window shows them.
    recomputeStaleTotals(*db);
    // A file without its search index (an earlier version's, or one another program changed
    // behind the triggers) has it built now, with its progress shown after half a second.
    if (GlobalSearch::needsBuild(*db)) {
        QProgressDialog progress(QCoreApplication::translate("Startup", "正在建立全局搜索的索引..."), QString(), 0,
                                 100);
        progress.setWindowTitle(QCoreApplication::translate("Startup", "云笺百事"));
        progress.setMinimumDuration(500);
        GlobalSearch::build(*db, [&progress](int percent) { progress.setValue(percent); });
    }

    // The splash stays up, painted, while the main window loads hidden.
    auto splash = std::make_unique<frmSplash>();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto mainWindow = std::make_unique<frmMain>();
    splash.reset();
    mainWindow->show();
    // After the log-in the day's reminders are shown, when it has any.
    if (mainWindow->showToday() == 0)
        mainWindow->findChild<QDockWidget*>(QStringLiteral("dockToday"))->hide();
    QApplication::setQuitOnLastWindowClosed(true);

    const int code = app.exec();
    // The main window is gone; windows still open after the exit command are left as they are
    // (no close handler runs), so they never reach for the database closed below.
    mainWindow.reset();
    Database::setCurrent(nullptr);
    return code;
}
