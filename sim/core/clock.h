#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QtGlobal>

namespace klxsim {

// Milliseconds since an arbitrary start; the controller never reads the wall clock itself.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
};

class RealClock : public Clock
{
public:
    RealClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// Something that a virtual clock wakes at the times it asks for.
class ClockClient
{
public:
    virtual ~ClockClient() = default;
    // Next time the client wants to run, or -1 when it is idle.
    virtual qint64 nextWakeMs() const = 0;
    virtual void wake() = 0;
};

// Time under the test's control: advance() moves it on and runs every attached client at
// each time it asked for, in order, so motion, timers and replies happen as in real time.
class VirtualClock : public Clock
{
public:
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms);
    void attach(ClockClient *client);
    void detach(ClockClient *client);

private:
    qint64 earliestWake() const;

    qint64 now_ = 0;
    QList<ClockClient *> clients_;
};

} // namespace klxsim
