#pragma once

#include <QtGlobal>

namespace klxsim {

class AxisUnit;

// The home search of one axis, step by step as the home-search word enables them:
// 1 to the near-home sensor at high speed, 2 to the home sensor and 3 to the Z pulse at low
// speed, 4 the home offset at high speed; then the position clear when enabled.
class HomeSearch
{
public:
    static constexpr qint64 kMaxSearch = 1 << 25; // pulses per step before giving up

    bool active() const { return step_ >= 0; }
    int currentStep() const { return step_; }

    void start(AxisUnit &unit, bool endPulse);
    void stop(AxisUnit &unit);
    void abort() { step_ = -1; }
    // After one millisecond of motion that began at machine position from.
    void step(AxisUnit &unit, qint64 from);

private:
    void begin(AxisUnit &unit, int step);
    void finish(AxisUnit &unit);
    void search(AxisUnit &unit, qint64 from);
    bool reverseAtLimit(AxisUnit &unit);

    int step_ = -1;
    int dir_ = 1;
    int pps_ = 1;
    bool reversed_ = false;
    bool endPulse_ = false;
    qint64 travelled_ = 0;
};

} // namespace klxsim
