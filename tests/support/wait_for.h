#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop until `done` holds or `ms` have passed (a generous bound, never a
// fixed sleep). True when `done` held.
inline bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(20); // re-check now and then even when nothing else happens
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for `ms` (for checks that something does not happen).
inline void runEvents(int ms)
{
    waitFor([] { return false; }, ms);
}
