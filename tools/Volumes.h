#pragma once

#include <QList>
#include <QString>

// A mounted volume as the backup and the file browser see it.
struct Volume {
    QString rootPath; // where it is mounted: "/", "/media/li/U盘"
    QString name;     // its label, or empty
    bool removable = false;
};

// The volumes the machine has mounted, behind a seam: tests give their own folders.
class Volumes {
public:
    virtual ~Volumes() = default;
    // Every mounted volume, in the system's order.
    virtual QList<Volume> mounted() const = 0;

    // The removable media among them (USB sticks, cards), in the same order.
    QList<Volume> removable() const;
};

Volumes& volumes();
void setVolumes(Volumes* volumes); // nullptr restores the machine's own
