/*
 * Combines one axis's motion, settings, sensors, home search and program. ramp turns register
 * speed values into ramp rates. inputActive decides each input from a forced value, a placed
 * sensor or the motion state, and statusWord1 packs the inputs with busy and error flags.
 * raiseError records an error bit and stops motion, home search and program. stepMs advances
 * motion one millisecond, then checks the safety inputs and limits; the home search steps only
 * when that millisecond raised no error and the limit checks passed.
 */
#include "axisunit.h"

#include "sensors.h"

namespace klxsim {

Ramp AxisUnit::ramp() const
{
    Ramp r;
    r.on = accelerationOn;
    r.startPps = settings.pps(settings.startSpeed);
    // A rate of R gains R x multiplier / 100 pulses per second each millisecond.
    r.accelPerMs = settings.accelRate * settings.multiplier / 100.0;
    // Deceleration uses decelRate only when mode bit 0x1000 is set; otherwise it uses the
    // acceleration rate.
    const int decel = settings.decelByDecelRate() ? settings.decelRate : settings.accelRate;
    r.decelPerMs = decel * settings.multiplier / 100.0;
    return r;
}

bool AxisUnit::inputActive(AxisInput input) const
{
    const InputForce f = force[int(input)];
    // A forced value overrides the sensors. Without a placed sensor, only Inpos can be active, and
    // only while the axis is not moving.
    if (f != InputForce::Auto)
        return f == InputForce::Active;
    if (sensors::placed(input))
        return sensors::active(layout, input, motion.machinePosition());
    return input == AxisInput::Inpos && !motion.moving();
}

bool AxisUnit::busy() const
{
    return motion.moving() || home.active() || program.active() || companion;
}

bool AxisUnit::inputBit(AxisInput input) const
{
    const bool active = inputActive(input);
    bool high = false;
    switch (input) {
    case AxisInput::Stop0:
    case AxisInput::Stop1:
    case AxisInput::Stop2:
        high = settings.stopActiveHigh(int(input));
        break;
    case AxisInput::Inpos:
        high = settings.inposActiveHigh();
        break;
    case AxisInput::LimitPlus:
    case AxisInput::LimitMinus:
        high = settings.limitActiveHigh();
        break;
    case AxisInput::Alarm:
        high = settings.alarmActiveHigh();
        break;
    case AxisInput::Emg:
        high = false;
        break;
    }
    // An active-high input's bit equals its active state; any other is inverted. Emg is always
    // active-low, so an inactive Emg reads 1.
    return high ? active : !active;
}

quint16 AxisUnit::statusWord1() const
{
    quint16 w = 0;
    for (int i = 0; i < kAxisInputCount; ++i)
        w |= inputBit(AxisInput(i)) ? quint16(1u << i) : 0;
    if (busy())
        w |= 0x0800;
    if (program.state() == ProgramState::Paused)
        w |= 0x1000;
    if (out0Effective())
        w |= 0x2000;
    // Bit 0x4000 is also set by hostDrive while the axis itself is idle.
    if (busy() || hostDrive)
        w |= 0x4000;
    if (errorBits != 0 || hostError)
        w |= 0x8000;
    return w;
}

void AxisUnit::raiseError(AxisError error)
{
    // Read before stopAll, which aborts the program.
    const bool inProgram = program.active();
    errorBits |= quint8(1u << int(error));
    // During a program, the detail is 0x80 plus the low six bits of the program counter; for
    // example, pc 70 gives 0x86. Outside a program it is 0.
    errorDetail = inProgram ? quint8(0x80 | (program.pc() & 0x3F)) : 0;
    stopAll();
}

void AxisUnit::stopAll()
{
    motion.halt();
    home.abort();
    program.abort();
    companion = false;
}

bool AxisUnit::mayStart(int dir)
{
    checkSafetyInputs();
    // An emergency or alarm error, whether already set or just raised by checkSafetyInputs, blocks
    // every start.
    if (errorBits & ((1u << int(AxisError::Emg)) | (1u << int(AxisError::Alarm))))
        return false;
    const AxisInput limit = dir > 0 ? AxisInput::LimitPlus : AxisInput::LimitMinus;
    // A limit input already active in the drive direction refuses the start, except during a home
    // search that uses the limits.
    if (inputActive(limit) && !(home.active() && settings.homeUsesLimits())) {
        raiseError(dir > 0 ? AxisError::HardLimitPlus : AxisError::HardLimitMinus);
        return false;
    }
    if (settings.softLimitEnabled() && !home.active()) {
        // The check uses the 32-bit host counter and includes equality, so an axis sitting exactly
        // on softLimitPlus cannot start in the plus direction.
        const bool beyond = dir > 0 ? motion.position() >= settings.softLimitPlus
                                    : motion.position() <= settings.softLimitMinus;
        if (beyond) {
            raiseError(dir > 0 ? AxisError::SoftLimitPlus : AxisError::SoftLimitMinus);
            return false;
        }
    }
    return true;
}

void AxisUnit::checkSafetyInputs()
{
    if (inputActive(AxisInput::Emg))
        raiseError(AxisError::Emg);
    if (settings.alarmEnabled() && inputActive(AxisInput::Alarm))
        raiseError(AxisError::Alarm);
}

void AxisUnit::pulseOut0(int ms)
{
    // A new pulse never shortens one already running; the longer remaining time wins.
    out0PulseMs = qMax(out0PulseMs, ms);
}

void AxisUnit::stepMs()
{
    if (out0PulseMs > 0)
        --out0PulseMs;
    if (!motion.moving())
        return;
    // The position before the step lets the limit checks search this step's span for a sensor
    // edge.
    const qint64 from = motion.machinePosition();
    const quint8 before = errorBits;
    motion.step(ramp());
    checkSafetyInputs();
    if (errorBits != before || !checkLimits(from))
        return;
    if (home.active())
        home.step(*this, from);
}

bool AxisUnit::checkLimits(qint64 from)
{
    // A step that ended motion without moving a pulse skips the limit checks and the home search.
    if (!motion.moving() && motion.machinePosition() == from)
        return false;
    if (!(home.active() && settings.homeUsesLimits())) {
        if (!checkHardLimit(from, AxisInput::LimitPlus, AxisError::HardLimitPlus))
            return false;
        if (!checkHardLimit(from, AxisInput::LimitMinus, AxisError::HardLimitMinus))
            return false;
    }
    return checkSoftLimit();
}

bool AxisUnit::checkHardLimit(qint64 from, AxisInput limit, AxisError error)
{
    const int towards = limit == AxisInput::LimitPlus ? 1 : -1;
    // Only a drive toward the limit trips it, so an axis can drive off an active limit in the
    // other direction.
    if (motion.direction() != towards || !inputActive(limit))
        return true;
    if (force[int(limit)] == InputForce::Auto) {
        const qint64 to = motion.machinePosition();
        // For a sensor-driven limit, the axis is placed at the position sensors::firstActive
        // returns for the span from from to to.
        if (const auto edge = sensors::firstActive(layout, limit, from, to))
            motion.placeAt(*edge);
    }
    // Read before raiseError aborts the home search; a limit hit while homing also raises the home
    // error.
    const bool homing = home.active();
    raiseError(error);
    if (homing)
        raiseError(AxisError::Home);
    return false;
}

bool AxisUnit::checkSoftLimit()
{
    if (!settings.softLimitEnabled() || home.active())
        return true;
    const qint64 pos = motion.position();
    const int dir = motion.direction();
    if (dir > 0 && pos > settings.softLimitPlus) {
        // The overshoot is taken back. For example, with limit 1000 and the counter at 1003, the
        // machine position moves back 3 so the counter reads 1000.
        motion.placeAt(motion.machinePosition() - (pos - settings.softLimitPlus));
        raiseError(AxisError::SoftLimitPlus);
        return false;
    }
    if (dir < 0 && pos < settings.softLimitMinus) {
        motion.placeAt(motion.machinePosition() + (settings.softLimitMinus - pos));
        raiseError(AxisError::SoftLimitMinus);
        return false;
    }
    return true;
}

} // namespace klxsim
