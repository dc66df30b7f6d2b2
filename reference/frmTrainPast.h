#pragma once

#include "ReferenceWindow.h"

// The stops of a service: opened from the timetable on the service shown there, or on every stop.
class frmTrainPast : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmTrainPast(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
