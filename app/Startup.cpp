#include "Startup.h"

#include "AppPaths.h"
#include "Database.h"
#include "Messages.h"

#include <QApplication>
#include <QLabel>

namespace {

QString openFailureText(Database::OpenError error)
{
    switch (error) {
    case Database::OpenError::NotADatabase:
        return QStringLiteral("数据文件 Quillbox.mdb 不是本系统的数据库文件，程序无法使用它。\n请检查该文件，或将其移走后重新启动程序。");
    case Database::OpenError::Damaged:
        return QStringLiteral("数据文件 Quillbox.mdb 已损坏，无法读取。\n请用备份的数据文件替换它后重新启动程序。");
    case Database::OpenError::Locked:
        return QStringLiteral("数据文件 Quillbox.mdb 正被另一个运行中的云笺百事使用。\n请先关闭那个程序，再启动本程序。");
    case Database::OpenError::TooNew:
        return QStringLiteral("数据文件 Quillbox.mdb 由更新版本的云笺百事建立，本版本无法使用它。");
    case Database::OpenError::CannotCreate:
        return QStringLiteral("无法在程序目录中建立数据文件 Quillbox.mdb。\n请检查该目录的写入权限。");
    case Database::OpenError::None:
        break;
    }
    return QString();
}

} // namespace

int Startup::run(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationDisplayName(kAppTitle);
    AppPaths::enterWorkingFolder();

    Database::OpenError error = Database::OpenError::None;
    auto db = Database::open(AppPaths::kDatabaseFile, &error);
    if (!db) {
        msgBox(openFailureText(error), MsgButtons::Ok, MsgIcon::Stop);
        return 1;
    }
    Database::setCurrent(db.get());

    QLabel placeholder(kAppTitle);
    placeholder.setWindowTitle(kAppTitle);
    placeholder.resize(400, 200);
    placeholder.show();
    const int code = app.exec();
    Database::setCurrent(nullptr);
    return code;
}
