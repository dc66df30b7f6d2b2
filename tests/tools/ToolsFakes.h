#pragma once

#include "Volumes.h"

#include <QStringList>

// Mounted volumes of the test's choosing, in place of the machine's.
class FakeVolumes : public Volumes {
public:
    FakeVolumes() { setVolumes(this); }
    ~FakeVolumes() override { setVolumes(nullptr); }
    QList<Volume> mounted() const override { return list; }
    QList<Volume> list;
};
