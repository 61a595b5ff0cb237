/*
 * Carries out the simulated controller's behaviour one millisecond at a time. advanceTo repeatedly
 * calls stepMs, which for each axis runs the unit's own step, then its program tick, then clears a
 * finished companion flag, then settles the home and program report flags. Operator commands check
 * drives(axis), busy() and mayStart before they start any motion. Each axis has two register
 * files: the working one and a committed copy. commit copies working parameters into the committed
 * copy, and powerCycle restores them from it.
 */
#include "machine.h"

#include "instruction.h"

namespace klxsim {

// RegisterFile's constructor loads the factory parameter block, so the starting settings come from
// those defaults.
Machine::Machine(Model model) : model_(model)
{
    for (int a = 0; a < kAxisCount; ++a) {
        units_[a].settings = AxisSettings::fromRegisters(regs_[a]);
        units_[a].motion.powerOn(units_[a].layout.startPosition);
    }
}

bool Machine::active() const
{
    for (const AxisUnit &u : units_) {
        // A pending out0 pulse or a deferred power-on program keeps time stepping even while no
        // axis moves.
        if (u.busy() || u.out0PulseMs > 0 || u.powerOnProgram)
            return true;
    }
    return false;
}

void Machine::advanceTo(qint64 ms)
{
    while (now_ < ms) {
        // When idle, time jumps straight to ms. For example, from now 100 to ms 5000 with nothing
        // active takes one call and no steps.
        if (!active()) {
            now_ = ms;
            return;
        }
        stepMs();
        ++now_;
    }
}

void Machine::stepMs()
{
    for (int a = 0; a < kAxisCount; ++a) {
        AxisUnit &u = units_[a];
        u.stepMs();
        // The program tick runs after the unit's own step in the same millisecond, and before the
        // report flags are settled.
        u.program.tick(*this, a);
        // Once the axis neither moves nor homes, the companion mark is dropped, so manual speed
        // changes apply to it again.
        if (u.companion && !u.motion.moving() && !u.home.active())
            u.companion = false;
        endReports(a);
    }
}

void Machine::endReports(int axis)
{
    AxisUnit &u = units_[axis];
    // When a reported home search ends, a power-on program waiting for it starts at register 0,
    // but only if no error bit is set.
    if (!u.home.active() && u.homeReport) {
        u.homeReport = false;
        if (u.powerOnProgram && u.errorBits == 0)
            programRun(axis, 0, true);
    }
    // The deferred power-on program survives only while the home search runs. A search that ends
    // with an error clears it without running it.
    u.powerOnProgram = u.powerOnProgram && u.home.active();
    if (!u.program.active())
        u.programReport = false;
}

void Machine::setAcceleration(bool on)
{
    acceleration_ = on;
    for (AxisUnit &u : units_)
        u.accelerationOn = on;
}

void Machine::setLayout(int axis, const MachineLayout &layout)
{
    AxisUnit &u = units_[axis];
    // Motion is stopped before the layout changes, and the counter is re-powered at the new start
    // position.
    u.stopAll();
    u.layout = layout;
    u.motion.powerOn(layout.startPosition);
}

int Machine::manualPps(int axis) const
{
    const AxisUnit &u = units_[axis];
    // A manual speed of 0 falls back to drive speed 1 (index 0), which is converted to pulses per
    // second by the settings.
    return u.settings.pps(u.manualSpeed > 0 ? u.manualSpeed : u.settings.driveSpeed[0]);
}

void Machine::jog(int axis, int dir)
{
    AxisUnit &u = units_[axis];
    if (!drives(axis) || u.busy() || !u.mayStart(dir))
        return;
    u.motion.jog(dir, manualPps(axis), u.ramp());
}

void Machine::presetMove(int axis, qint64 pulses)
{
    AxisUnit &u = units_[axis];
    // A zero move is ignored. The sign of pulses gives the direction that mayStart checks.
    if (!drives(axis) || pulses == 0 || u.busy() || !u.mayStart(pulses < 0 ? -1 : 1))
        return;
    u.motion.move(pulses, manualPps(axis), u.ramp());
}

void Machine::setManualSpeed(int axis, int value)
{
    AxisUnit &u = units_[axis];
    u.manualSpeed = value;
    // Only a manual move is retuned. Program, home and companion moves keep their own speed.
    if (u.motion.moving() && !u.program.active() && !u.home.active() && !u.companion)
        u.motion.setSpeed(manualPps(axis));
}

void Machine::stopAxis(int axis)
{
    AxisUnit &u = units_[axis];
    // The program is ended first so it releases its companion. Then the home search and the motion
    // stop, and endReports clears the flags at once.
    if (u.program.active())
        u.program.end(*this, axis);
    u.home.stop(u);
    u.motion.stop(u.ramp());
    endReports(axis);
}

void Machine::clearPosition(int axis)
{
    units_[axis].motion.clearPosition();
}

void Machine::reset()
{
    for (AxisUnit &u : units_) {
        u.stopAll();
        u.errorBits = 0;
        u.errorDetail = 0;
        u.out0 = u.hostDrive = u.hostError = false;
        u.out0PulseMs = 0;
        u.programReport = u.homeReport = u.powerOnProgram = false;
    }
    checkSafetyInputs();
}

void Machine::homeStart(int axis, bool report)
{
    AxisUnit &u = units_[axis];
    if (!drives(axis) || u.busy())
        return;
    u.checkSafetyInputs();
    // After the safety inputs are refreshed, an active Emg or Alarm error bit refuses the home
    // search.
    if (u.errorBits & ((1u << int(AxisError::Emg)) | (1u << int(AxisError::Alarm))))
        return;
    u.homeReport = report;
    startHome(axis, false);
    // If the search did not start, no end report is left waiting.
    if (!u.home.active())
        u.homeReport = false;
}

void Machine::startHome(int axis, bool endPulse)
{
    AxisUnit &u = units_[axis];
    u.home.start(u, endPulse);
}

void Machine::homeStop(int axis)
{
    AxisUnit &u = units_[axis];
    // A home search run by a program is left to the program.
    if (u.home.active() && !u.program.active())
        u.home.stop(u);
    // The machine may stop stepping now that nothing moves, so end the report here.
    endReports(axis);
}

void Machine::programRun(int axis, int reg, bool report)
{
    AxisUnit &u = units_[axis];
    // A new run is accepted on an idle axis, or over a paused program, which is ended and its
    // motion halted first.
    if (!drives(axis) || (u.busy() && u.program.state() != ProgramState::Paused))
        return;
    if (u.program.active())
        u.program.end(*this, axis);
    u.motion.halt();
    u.program.run(reg);
    u.programReport = report;
}

void Machine::programStep(int axis, int reg)
{
    AxisUnit &u = units_[axis];
    if (!drives(axis) || (u.busy() && u.program.state() != ProgramState::Paused))
        return;
    if (u.program.active())
        u.program.end(*this, axis);
    u.motion.halt();
    u.program.stepOne(reg);
}

void Machine::programPause(int axis)
{
    units_[axis].program.pause(*this, axis);
}

void Machine::programResume(int axis)
{
    units_[axis].program.resume(*this, axis);
}

void Machine::programEnd(int axis)
{
    units_[axis].program.end(*this, axis);
}

void Machine::setHostOutputs(quint16 bits)
{
    for (int a = 0; a < kAxisCount; ++a) {
        const int shift = 8 * a;
        // Each axis takes one byte: bit 0 is out0, bit 1 is host drive, bit 2 is host error. For
        // example, 0x0201 sets X out0 and Y host drive.
        units_[a].out0 = bits & (1u << shift);
        units_[a].hostDrive = bits & (2u << shift);
        units_[a].hostError = bits & (4u << shift);
    }
}

quint16 Machine::outputs() const
{
    quint16 bits = 0;
    for (int a = 0; a < kAxisCount; ++a) {
        const quint16 word = units_[a].statusWord1();
        // Bits 13 to 15 of each status word 1 become bits 0 to 2 of that axis's byte. For example,
        // a Y word 0xA000 gives 5, so 0x0500.
        bits |= quint16(((word >> 13) & 7u) << (8 * a));
    }
    return bits;
}

void Machine::commit(int axis)
{
    committed_[axis].copyParametersFrom(regs_[axis]);
    units_[axis].settings = AxisSettings::fromRegisters(regs_[axis]);
}

void Machine::powerCycle()
{
    reset();
    for (int a = 0; a < kAxisCount; ++a) {
        AxisUnit &u = units_[a];
        // Parameter writes that were never committed are lost here.
        regs_[a].copyParametersFrom(committed_[a]);
        u.settings = AxisSettings::fromRegisters(regs_[a]);
        u.motion.clearPosition();
        u.manualSpeed = 0;
        if (!drives(a))
            continue;
        if (u.settings.powerOnHomeSearch())
            homeStart(a, true);
        // If the power-on home search is running, the power-on program waits for endReports.
        // Otherwise it starts at once.
        if (u.settings.powerOnProgram() && u.home.active())
            u.powerOnProgram = true;
        else if (u.settings.powerOnProgram())
            programRun(a, 0, true);
    }
}

bool Machine::programInputActive(int number) const
{
    // Numbers 0 to 3 select X inputs, 10 to 13 Y inputs, and 20 to 24 CN3 bits 0 to 4. For
    // example, 12 reads Y input 2. Any other number reads inactive.
    if (number >= 0 && number <= 3)
        return units_[0].inputActive(AxisInput(number));
    if (number >= 10 && number <= 13)
        return units_[1].inputActive(AxisInput(number - 10));
    if (number >= 20 && number <= 24)
        return cn3_[number - 20];
    return false;
}

void Machine::setProgramOutput(int number, bool on)
{
    // number / 10 picks the axis whose out0 is set.
    if (validOutputNumber(number, twoAxis()))
        units_[number / 10].out0 = on;
}

void Machine::pulseOutput(int number, int ms)
{
    if (validOutputNumber(number, twoAxis()))
        units_[number / 10].pulseOut0(ms);
}

quint16 Machine::statusWord2(int axis) const
{
    quint16 w = 0;
    // CN3 bits appear inverted, so an inactive input reads 1. With all inputs inactive and no
    // reports, the word is 0x3F3F.
    for (int bit : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13})
        w |= cn3_[bit] ? 0 : quint16(1u << bit);
    if (units_[axis].homeReport)
        w |= 0x4000;
    if (units_[axis].programReport)
        w |= 0x8000;
    return w;
}

void Machine::checkSafetyInputs()
{
    for (int a = 0; a < kAxisCount; ++a) {
        if (drives(a))
            units_[a].checkSafetyInputs();
    }
}

bool Machine::moveTo(int axis, qint64 counterTarget, int pps)
{
    AxisUnit &u = units_[axis];
    const qint64 distance = counterTarget - u.motion.position();
    // Already at the target counts as success without starting a move.
    if (distance == 0)
        return true;
    if (!u.mayStart(distance < 0 ? -1 : 1))
        return false;
    u.motion.move(distance, pps, u.ramp());
    return true;
}

int Machine::companionSpeed(int axis, int reg) const
{
    const Instruction in = Instruction::decode(word(axis, reg), twoAxis());
    const AxisSettings &s = units_[axis].settings;
    // Speed comes from the other axis's own register. A non-move word falls back to drive speed
    // index 0.
    return s.pps(s.driveSpeed[in.isMove() ? in.speed : 0]);
}

void Machine::releaseCompanion(int axis)
{
    AxisUnit &u = units_[axis];
    if (!u.companion)
        return;
    // Does nothing unless the axis is marked as a companion. Otherwise it stops with the axis's
    // ramp.
    u.motion.stop(u.ramp());
    u.companion = false;
}

} // namespace klxsim
