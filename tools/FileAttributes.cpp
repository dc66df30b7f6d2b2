/*
 * Derives the attribute bits of a real file and turns bits into the words shown in the properties
 * box.
 */
#include "FileAttributes.h"

#include <QCoreApplication>
#include <QFileInfo>

// Only Hidden and ReadOnly come from the file. ReadOnly means the current user may not write it,
// so for the superuser no file is read-only.
int FileAttributes::of(const QFileInfo& file)
{
    int bits = 0;
    if (file.isHidden())
        bits |= Hidden;
    if (!file.isWritable())
        bits |= ReadOnly;
    return bits;
}

QString FileAttributes::text(int attributes)
{
    QString words;
    if (attributes & Archive)
        words += QCoreApplication::translate("frmFile", "存档 ");
    if (attributes & Hidden)
        words += QCoreApplication::translate("frmFile", "隐藏 ");
    if (attributes & ReadOnly)
        words += QCoreApplication::translate("frmFile", "只读 ");
    if (attributes & System)
        words += QCoreApplication::translate("frmFile", "系统 ");
    return words;
}
