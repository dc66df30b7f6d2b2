/*
 * Gives the current time through a replaceable clock, which is the system clock unless setClock
 * has installed another.
 */
#include "Clock.h"

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

Clock* g_clock = nullptr;

} // namespace

Clock& appClock()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void setClock(Clock* clock)
{
    // The clock is not owned here; it must outlive its use or be reset with nullptr.
    g_clock = clock;
}
