/*
 * Keeps the program's files and folders closed to group and others through POSIX calls: restrict
 * strips those bits from a file that exists, openForWriting gives a QSaveFile owner-only
 * permissions before any data goes in, and makeFolder builds each missing folder with owner-only
 * mode.
 */
#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace PrivateFile {

bool restrict(const QString& path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0)
        return false;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    // The mask 07777 keeps only permission, setuid, setgid and sticky bits, since chmod takes no
    // file-type bits; a mode of 0100644 becomes 0600.
    return ::chmod(name.constData(), info.st_mode & ~mode_t(S_IRWXG | S_IRWXO) & 07777) == 0;
}

bool openForWriting(QSaveFile& file)
{
    // The permissions go to the file being written, which takes the final name on commit.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(kMode)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

bool makeFolder(const QString& folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(absolute).constData(), S_IRWXU) == 0 || QFileInfo(absolute).isDir();
}

} // namespace PrivateFile
