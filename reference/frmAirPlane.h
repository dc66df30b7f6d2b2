#pragma once

#include "ReferenceWindow.h"

// The flights: route, flight number, aircraft, days of operation, times and fare.
class frmAirPlane : public ReferenceWindow {
    Q_OBJECT
public:
    explicit frmAirPlane(QWidget* parent = nullptr);
    static ReferenceDescription declaration();
};
