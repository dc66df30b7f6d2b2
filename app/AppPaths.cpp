#include "AppPaths.h"

#include "PrivateFile.h"
#include "RunTimeFiles.h"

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
        // An installed program (bin/ beside share/quillbox) keeps each user's data in their own
        // folder, even where the program's folder could be written (by the superuser).
        if (!installedUseFile().isEmpty() || !writable(folder))
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    PrivateFile::makeFolder(folder);
    PrivateFile::makeFolder(folder + QStringLiteral("/UseFile"));
    QDir::setCurrent(folder);
    return QDir::currentPath();
}

QString AppPaths::useFile(const QString& name)
{
    const QStringList candidates = runTimeFileCandidates(name);
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return candidate;
    return candidates.first();
}

QString AppPaths::installedUseFile()
{
    return installedRunTimeFolder();
}
