#pragma once

#include "ReferenceWindow.h"

// The timetable of trains, coaches and buses; its stops button opens the stops of the service shown.
class frmTrainSche : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmTrainSche(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
