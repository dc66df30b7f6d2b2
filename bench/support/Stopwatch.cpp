/*
 * Times a step by the clock and in processor time: start records both origins, elapsed subtracts
 * them, and restart does both at once.
 */
#include "Stopwatch.h"

#include "BenchSupport.h"

Stopwatch::Stopwatch()
{
    start();
}

void Stopwatch::start()
{
    m_timer.start();
    m_cpu = cpuMs();
}

Timing Stopwatch::elapsed() const
{
    return {m_timer.nsecsElapsed() / 1e6, cpuMs() - m_cpu};
}

Timing Stopwatch::restart()
{
    const Timing t = elapsed();
    start();
    return t;
}
