#pragma once

#include <QDate>
#include <QDateTime>

// Today's date and the time of day; tests fix them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

Clock& appClock();
void setClock(Clock* clock); // nullptr restores the system clock
