/*
 * Runs one axis's home search as a small state machine over steps 0-3. begin() picks the first
 * enabled step whose sensor is not already active and starts a jog, or for step 3 a move by the
 * home offset. step() is called after each millisecond of motion, and search() looks for the
 * step's sensor within the distance just travelled, places the axis at the crossing and begins the
 * next step. finish() halts the axis, clears the position if enabled and pulses Out0 when an end
 * pulse was asked for.
 */
#include "homesearch.h"

#include "axisunit.h"
#include "sensors.h"

namespace klxsim {

namespace {

constexpr int kSignalSteps = 3; // steps 0-2 search a sensor, step 3 moves the offset

AxisInput signalOf(int step)
{
    // Steps 0-2 map onto consecutive inputs starting at Stop0.
    return AxisInput(int(AxisInput::Stop0) + step);
}

} // namespace

void HomeSearch::start(AxisUnit &unit, bool endPulse)
{
    endPulse_ = endPulse;
    begin(unit, 0);
}

void HomeSearch::stop(AxisUnit &unit)
{
    if (!active())
        return;
    unit.motion.stop(unit.ramp());
    step_ = -1;
}

void HomeSearch::begin(AxisUnit &unit, int step)
{
    const AxisSettings &s = unit.settings;
    for (; step <= kSignalSteps; ++step) {
        // Disabled steps are skipped, as are steps whose sensor is already active; step 3 has no
        // sensor, so only its enable bit matters.
        const bool alreadyThere = step < kSignalSteps && unit.inputActive(signalOf(step));
        if (s.homeStepEnabled(step) && !alreadyThere)
            break;
    }
    if (step > kSignalSteps) {
        finish(unit);
        return;
    }
    step_ = step;
    dir_ = s.homeStepDirection(step);
    reversed_ = false;
    travelled_ = 0;
    if (step == kSignalSteps) {
        const qint64 distance = qint64(s.homeOffset) * dir_;
        if (distance == 0) {
            finish(unit);
            return;
        }
        // A zero offset finishes at once; otherwise step 3 ends in step() when the move stops, not
        // at a sensor.
        unit.motion.move(distance, s.pps(s.homeHighSpeed), unit.ramp());
        return;
    }
    pps_ = s.pps(step == 0 ? s.homeHighSpeed : s.homeLowSpeed);
    unit.motion.jog(dir_, pps_, unit.ramp());
}

void HomeSearch::finish(AxisUnit &unit)
{
    step_ = -1;
    unit.motion.halt();
    if (unit.settings.homePositionClear())
        unit.motion.clearPosition();
    if (endPulse_)
        unit.pulseOut0(unit.settings.endPulseWidth);
}

void HomeSearch::step(AxisUnit &unit, qint64 from)
{
    if (!active())
        return;
    if (step_ == kSignalSteps) {
        if (!unit.motion.moving())
            finish(unit);
        return;
    }
    search(unit, from);
}

void HomeSearch::search(AxisUnit &unit, qint64 from)
{
    const qint64 to = unit.motion.machinePosition();
    travelled_ += qAbs(to - from);
    const AxisInput signal = signalOf(step_);
    std::optional<qint64> hit;
    if (unit.force[int(signal)] == InputForce::Auto)
        hit = sensors::firstActive(unit.layout, signal, from, to);
    else if (unit.inputActive(signal))
        hit = to;
    if (hit) {
        unit.motion.halt();
        // The axis is set to the exact crossing point, not to where this millisecond's motion
        // ended.
        unit.motion.placeAt(*hit);
        const int next = step_ + 1;
        begin(unit, next);
        return;
    }
    if (reverseAtLimit(unit))
        return;
    // travelled_ restarts at each step, so kMaxSearch limits each step separately.
    if (travelled_ > kMaxSearch)
        unit.raiseError(AxisError::Home);
}

bool HomeSearch::reverseAtLimit(AxisUnit &unit)
{
    const AxisInput limit = dir_ > 0 ? AxisInput::LimitPlus : AxisInput::LimitMinus;
    if (!unit.inputActive(limit))
        return false;
    // A limit reached again after one reversal in the same step raises both the limit and the home
    // error.
    if (reversed_) {
        unit.raiseError(dir_ > 0 ? AxisError::HardLimitPlus : AxisError::HardLimitMinus);
        unit.raiseError(AxisError::Home);
        return true;
    }
    reversed_ = true;
    dir_ = -dir_;
    unit.motion.halt();
    unit.motion.jog(dir_, pps_, unit.ramp());
    return true;
}

} // namespace klxsim
