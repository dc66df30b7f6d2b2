#pragma once

#include <QElapsedTimer>

// Clock time and processor time of one step, in milliseconds. On a machine busy with other work
// the processor time is the steadier figure.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Measures a step on the clock and in processor time of this program; runs from construction.
class Stopwatch {
public:
    Stopwatch();
    void start();
    Timing elapsed() const;
    // The time since the last start, and starts again: for steps that follow one another.
    Timing restart();

private:
    QElapsedTimer m_timer;
    double m_cpu = 0;
};
