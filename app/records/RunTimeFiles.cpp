/*
 * Lists the places a run-time file is looked for; the installed folder, found as
 * ../share/quillbox/UseFile from the program's folder, is added only when it exists.
 */
#include "RunTimeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString installedRunTimeFolder()
{
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillbox/UseFile"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList runTimeFileCandidates(const QString& name)
{
    // The first candidate is relative, so it is resolved against the working folder when it is
    // opened.
    QStringList candidates{QStringLiteral("UseFile/") + name,
                           QCoreApplication::applicationDirPath() + QStringLiteral("/UseFile/") + name};
    if (const QString installed = installedRunTimeFolder(); !installed.isEmpty())
        candidates << installed + u'/' + name;
    return candidates;
}
