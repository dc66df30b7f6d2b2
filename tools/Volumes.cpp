/*
 * Finds mounted volumes through QStorageInfo and marks which are removable. volumes() hands out
 * the machine's list unless setVolumes has installed another implementation, and removable()
 * filters whichever one is in use.
 */
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The kernel marks a removable disk in /sys/class/block/<disk>/removable; a partition's flag is
// its disk's. Desktops also mount USB sticks and cards under /media or /run/media.
bool isRemovable(const QStorageInfo& storage)
{
    const QString root = storage.rootPath();
    if (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")))
        return true;
    const QString device = QString::fromLocal8Bit(storage.device());
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    // mid(5) drops "/dev/", so "/dev/sdb1" becomes /sys/class/block/sdb1, resolved through its
    // link to the device's folder. The result is empty when no such entry exists.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + device.mid(5)).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // The partition's own folder is tried first, then its parent, the disk; the first flag file
    // that opens decides.
    for (const QString& folder : {block, QFileInfo(block).absolutePath()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

class MachineVolumes : public Volumes {
public:
    QList<Volume> mounted() const override
    {
        QList<Volume> result;
        for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
            if (!storage.isValid())
                continue;
            result.append({storage.rootPath(), storage.name(), isRemovable(storage)});
        }
        return result;
    }
};

Volumes* g_volumes = nullptr;

} // namespace

QList<Volume> Volumes::removable() const
{
    QList<Volume> result;
    for (const Volume& volume : mounted())
        if (volume.removable)
            result.append(volume);
    return result;
}

Volumes& volumes()
{
    static MachineVolumes machine;
    // A null g_volumes falls back to the static machine instance.
    return g_volumes ? *g_volumes : machine;
}

void setVolumes(Volumes* volumes)
{
    g_volumes = volumes;
}
