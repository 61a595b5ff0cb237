#pragma once

#include <QtGlobal>

namespace klxsim {

// Speed ramps of one axis; off means every speed change is immediate.
struct Ramp
{
    bool on = false;
    double startPps = 0;
    double accelPerMs = 0; // pulses per second gained per millisecond
    double decelPerMs = 0;
};

// The pulse generator of one axis: a 64-bit machine position (where the sensors are) and
// the 32-bit counter the host sees, moved in steps of one millisecond.
class AxisMotion
{
public:
    void powerOn(qint64 machineStart);

    qint32 position() const { return qint32(quint32(quint64(machine_ - offset_))); }
    qint64 machinePosition() const { return machine_; }
    void clearPosition() { offset_ = machine_; }
    void setPosition(qint32 counter) { offset_ = machine_ - counter; }
    void placeAt(qint64 machine) { machine_ = machine; }

    bool moving() const { return moving_; }
    int direction() const { return dir_; }
    int speedPps() const { return moving_ ? int(v_) : 0; }
    qint64 remaining() const { return preset_ ? remaining_ : -1; }

    void jog(int dir, int pps, const Ramp &ramp);
    void move(qint64 distance, int pps, const Ramp &ramp); // relative; 0 does nothing
    void setSpeed(int pps);
    void stop(const Ramp &ramp); // decelerating stop when ramps are on
    void halt();

    // One millisecond of motion; returns the pulses moved, with their sign.
    qint64 step(const Ramp &ramp);

private:
    void start(int dir, int pps, const Ramp &ramp);
    void ramp(const Ramp &ramp);
    double brakingDistance(const Ramp &ramp) const;

    qint64 machine_ = 0;
    qint64 offset_ = 0;
    bool moving_ = false;
    bool preset_ = false;
    bool stopping_ = false;
    int dir_ = 1;
    qint64 remaining_ = 0;
    double v_ = 0;
    double target_ = 0;
    qint64 millipulses_ = 0;
};

} // namespace klxsim
