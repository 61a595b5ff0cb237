/*
 * Drives one axis one millisecond at a time. jog and move start motion through start; each step
 * lets ramp adjust the speed, then moves the machine position by whole pulses. Speed is in pulses
 * per second, so step adds it to a thousandths-of-a-pulse accumulator and keeps the fraction for
 * the next millisecond. A preset move counts down remaining_ and halts at zero. A ramped stop sets
 * stopping_ and halts once the speed falls to the start speed. powerOn halts the axis and makes
 * the host counter read zero at the given machine position.
 */
#include "axismotion.h"

#include <cmath>

namespace klxsim {

void AxisMotion::powerOn(qint64 machineStart)
{
    halt();
    machine_ = machineStart;
    offset_ = machineStart;
}

void AxisMotion::jog(int dir, int pps, const Ramp &ramp)
{
    start(dir, pps, ramp);
    preset_ = false;
}

void AxisMotion::move(qint64 distance, int pps, const Ramp &ramp)
{
    if (distance == 0)
        return;
    start(distance < 0 ? -1 : 1, pps, ramp);
    preset_ = true;
    // The sign of distance already went to the direction; remaining_ counts the pulses still to
    // go.
    remaining_ = qAbs(distance);
}

void AxisMotion::start(int dir, int pps, const Ramp &ramp)
{
    moving_ = true;
    stopping_ = false;
    dir_ = dir < 0 ? -1 : 1;
    target_ = qMax(1, pps);
    // With ramps on, motion begins at the start speed, kept between 1 and the target; for example,
    // start 200 with target 50 begins at 50.
    v_ = ramp.on ? qMin(target_, qMax(1.0, ramp.startPps)) : target_;
    millipulses_ = 0;
}

void AxisMotion::setSpeed(int pps)
{
    if (moving_ && !stopping_)
        target_ = qMax(1, pps);
}

void AxisMotion::stop(const Ramp &ramp)
{
    if (!moving_)
        return;
    if (ramp.on && v_ > ramp.startPps)
        stopping_ = true;
    else
        halt();
}

void AxisMotion::halt()
{
    moving_ = false;
    preset_ = false;
    stopping_ = false;
    v_ = 0;
    millipulses_ = 0;
}

qint64 AxisMotion::step(const Ramp &ramp)
{
    if (!moving_)
        return 0;
    this->ramp(ramp);
    // Example at 1500 pps: the first step accumulates 1500 and moves 1 pulse, keeping 500; the
    // next reaches 2000 and moves 2, keeping 0.
    millipulses_ += qint64(std::llround(v_));
    qint64 pulses = millipulses_ / 1000;
    millipulses_ -= pulses * 1000;
    if (preset_) {
        pulses = qMin(pulses, remaining_);
        remaining_ -= pulses;
    }
    machine_ += dir_ * pulses;
    const bool brakedOut = stopping_ && v_ <= qMax(1.0, ramp.startPps);
    if ((preset_ && remaining_ == 0) || brakedOut)
        halt();
    return dir_ * pulses;
}

void AxisMotion::ramp(const Ramp &ramp)
{
    if (!ramp.on) {
        v_ = target_;
        return;
    }
    const double floor = qMin(target_, qMax(1.0, ramp.startPps));
    // A preset move begins braking once its remaining pulses are no more than the distance needed
    // to slow to the start speed.
    if (stopping_ || (preset_ && remaining_ <= brakingDistance(ramp)))
        v_ = qMax(floor, v_ - ramp.decelPerMs);
    else if (v_ < target_)
        v_ = qMin(target_, v_ + ramp.accelPerMs);
    else
        v_ = qMax(target_, v_ - ramp.decelPerMs);
}

double AxisMotion::brakingDistance(const Ramp &ramp) const
{
    const double a = ramp.decelPerMs * 1000.0;
    if (a <= 0)
        return 0;
    const double s = qMax(1.0, ramp.startPps);
    // Example: v 3000, start 1000 and decelPerMs 2 give a = 2000, so braking needs (9,000,000 −
    // 1,000,000) / 4000 = 2000 pulses.
    return v_ > s ? (v_ * v_ - s * s) / (2 * a) : 0;
}

} // namespace klxsim
