#include "AppPaths.h"

#include "PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

bool writable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.quillbox-write-test-XXXXXX"));
    return probe.open();
}

} // namespace

QString AppPaths::enterWorkingFolder()
{
    QString folder = qEnvironmentVariable("QUILLBOX_HOME");
    if (folder.isEmpty()) {
        folder = QCoreApplication::applicationDirPath();
        if (!writable(folder))
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    PrivateFile::makeFolder(folder);
    PrivateFile::makeFolder(folder + QStringLiteral("/UseFile"));
    QDir::setCurrent(folder);
    return QDir::currentPath();
}

QString AppPaths::useFile(const QString& name)
{
    const QString local = QStringLiteral("UseFile/") + name;
    if (QFileInfo::exists(local))
        return local;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/UseFile/") + name;
    if (QFileInfo::exists(beside))
        return beside;
    return local;
}
