/*
 * Runs one axis's program registers as a state machine. It has a state (Idle, Running, Stepping,
 * Paused) and a phase (Fetch, Move, Wait, Home), and Machine::stepMs advances it once per
 * millisecond. In Fetch it decodes the register at pc and acts on it. A move or home phase waits
 * for the motion to end, then finishMove or next goes on. next returns to Fetch, or stops the
 * program after a single step or past the last register. On a two-axis machine an X program may
 * drive Y as a companion using Y's register at the same pc.
 */
#include "programrunner.h"

#include "machine.h"
#include "registerfile.h"

namespace klxsim {

using Op = Instruction::Op;

void ProgramRunner::run(int reg)
{
    begin(ProgramState::Running, reg);
}

void ProgramRunner::stepOne(int reg)
{
    begin(ProgramState::Stepping, reg);
}

void ProgramRunner::begin(ProgramState state, int reg)
{
    state_ = state;
    phase_ = Phase::Fetch;
    // The start register is clamped to 0..63, so run(70) starts at 63.
    pc_ = qBound(0, reg, RegisterFile::kProgramRegisters - 1);
    loops_.clear();
    companion_ = false;
    waitMs_ = 0;
}

void ProgramRunner::pause(Machine &m, int axis)
{
    // Only a running program pauses. A stepping one cannot.
    if (state_ != ProgramState::Running)
        return;
    state_ = ProgramState::Paused;
    if (phase_ != Phase::Move)
        return;
    // Only a move is halted. A paused Wait or Home phase simply stops being ticked.
    m.unit(axis).motion.halt();
    if (companion_)
        m.unit(1 - axis).motion.halt();
}

void ProgramRunner::resume(Machine &m, int axis)
{
    if (state_ != ProgramState::Paused)
        return;
    state_ = ProgramState::Running;
    if (phase_ != Phase::Move)
        return;
    const int pps = m.unit(axis).settings.pps(m.unit(axis).settings.driveSpeed[current_.speed]);
    // Re-issues the move to the saved counter target, so only the remaining distance is travelled.
    m.moveTo(axis, target_, pps);
    if (companion_ && m.unit(1 - axis).companion)
        m.moveTo(1 - axis, companionTarget_, m.companionSpeed(1 - axis, pc_));
}

void ProgramRunner::end(Machine &m, int axis)
{
    if (!active())
        return;
    // Motion is stopped only if the program owns it, that is, in the Move or Home phase.
    if (phase_ == Phase::Move || phase_ == Phase::Home) {
        AxisUnit &u = m.unit(axis);
        u.home.stop(u);
        u.motion.stop(u.ramp());
        if (companion_)
            m.releaseCompanion(1 - axis);
    }
    stopped();
}

void ProgramRunner::stopped()
{
    state_ = ProgramState::Idle;
    companion_ = false;
}

void ProgramRunner::tick(Machine &m, int axis)
{
    // Paused ticks do nothing, so a Wait countdown freezes during a pause.
    if (state_ == ProgramState::Idle || state_ == ProgramState::Paused)
        return;
    switch (phase_) {
    case Phase::Fetch:
        execute(m, axis);
        break;
    case Phase::Move:
        if (movesDone(m, axis))
            finishMove(m, axis);
        break;
    case Phase::Home:
        // The Home phase ends only when both this axis's search and any companion search are
        // finished.
        if (!m.unit(axis).home.active() && !(companion_ && m.unit(1 - axis).home.active()))
            next(pc_ + 1);
        break;
    case Phase::Wait:
        // wait(3) advances after exactly three ticks: 2, 1, then 0.
        if (--waitMs_ <= 0)
            next(pc_ + 1);
        break;
    }
}

void ProgramRunner::execute(Machine &m, int axis)
{
    current_ = Instruction::decode(m.word(axis, pc_), m.twoAxis());
    switch (current_.op) {
    case Op::Abs:
    case Op::Inc:
        startMove(m, axis, current_);
        break;
    case Op::Hom:
        // Homing both axes needs X running the program on a two-axis machine while Y is idle.
        companion_ = current_.both && axis == 0 && m.twoAxis() && !m.unit(1).busy();
        m.startHome(axis, current_.endPulse);
        if (companion_)
            m.startHome(1, current_.endPulse);
        phase_ = Phase::Home;
        break;
    case Op::Invalid:
        fail(m, axis);
        break;
    default:
        executeFlow(m, axis, current_);
        break;
    }
}

void ProgramRunner::executeFlow(Machine &m, int axis, const Instruction &in)
{
    switch (in.op) {
    case Op::Ijp:
        // IJP jumps to value while the input is active. Otherwise it falls through.
        next(m.programInputActive(in.number) ? in.value : pc_ + 1);
        return;
    case Op::Out:
        m.setProgramOutput(in.number, in.value != 0);
        next(pc_ + 1);
        return;
    case Op::Otp:
        m.pulseOutput(in.number, in.value);
        // OTP holds the program for as long as the pulse lasts.
        wait(in.value);
        return;
    case Op::Jmp:
        next(in.value);
        return;
    case Op::Rep:
    case Op::Rpe:
        loop(m, axis, in);
        return;
    case Op::Tim:
        wait(in.value);
        return;
    case Op::End:
        // END stops the program without moving pc.
        stopped();
        return;
    default:
        next(pc_ + 1);
        return;
    }
}

// REP opens a loop over the registers after it, RPE closes the innermost one.
void ProgramRunner::loop(Machine &m, int axis, const Instruction &in)
{
    if (in.op == Op::Rep) {
        // A ninth nested REP raises a program error.
        if (loops_.size() >= kMaxLoopDepth)
            return fail(m, axis);
        loops_.append({pc_ + 1, in.value});
        return next(pc_ + 1);
    }
    if (loops_.isEmpty())
        return fail(m, axis);
    // REP 3 runs the body three times: the count goes to 2 and jumps, to 1 and jumps, to 0 and
    // leaves. REP 0 or 1 runs it once.
    if (--loops_.last().left > 0)
        return next(loops_.last().start);
    loops_.removeLast();
    next(pc_ + 1);
}

void ProgramRunner::startMove(Machine &m, int axis, const Instruction &in)
{
    AxisUnit &u = m.unit(axis);
    // ABS takes the position as the target. INC adds it to the current counter.
    target_ = in.op == Op::Abs ? qint64(in.position) : qint64(u.motion.position()) + in.position;
    companion_ = false;
    phase_ = Phase::Move;
    if (!m.moveTo(axis, target_, u.settings.pps(u.settings.driveSpeed[in.speed])))
        return; // refused: the error already ended the program
    if (in.both && axis == 0 && m.twoAxis())
        startCompanion(m, in);
}

void ProgramRunner::startCompanion(Machine &m, const Instruction &in)
{
    Q_UNUSED(in);
    AxisUnit &y = m.unit(1);
    if (y.busy())
        return;
    // Y's own register at the same pc supplies the companion move. If it is not a move, X moves
    // alone.
    const Instruction other = Instruction::decode(m.word(1, pc_), true);
    if (!other.isMove())
        return;
    companionTarget_ =
        other.op == Op::Abs ? qint64(other.position) : qint64(y.motion.position()) + other.position;
    // The companion is recorded only if Y's move was accepted.
    companion_ = m.moveTo(1, companionTarget_, m.companionSpeed(1, pc_));
    y.companion = companion_;
}

bool ProgramRunner::movesDone(const Machine &m, int axis) const
{
    if (m.unit(axis).motion.moving())
        return false;
    return !(companion_ && m.unit(1 - axis).motion.moving());
}

void ProgramRunner::finishMove(Machine &m, int axis)
{
    if (companion_)
        m.releaseCompanion(1 - axis);
    AxisUnit &u = m.unit(axis);
    if (current_.endPulse)
        u.pulseOut0(u.settings.endPulseWidth);
    // Timer 0 means no post timer. Timers 1 to 3 select postTimer[0..2].
    wait(current_.timer > 0 ? u.settings.postTimer[current_.timer - 1] : 0);
}

void ProgramRunner::wait(int ms)
{
    waitMs_ = ms;
    if (ms > 0)
        phase_ = Phase::Wait;
    else
        next(pc_ + 1);
}

void ProgramRunner::next(int target)
{
    phase_ = Phase::Fetch;
    companion_ = false;
    // A single step stops after one instruction. A target past 63, such as JMP 64, ends the
    // program with pc set to 63.
    if (state_ == ProgramState::Stepping || target >= RegisterFile::kProgramRegisters) {
        pc_ = qMin(target, RegisterFile::kProgramRegisters - 1);
        stopped();
        return;
    }
    pc_ = target;
}

void ProgramRunner::fail(Machine &m, int axis)
{
    // Raises the program error on this axis. The runner's own state is not changed here.
    m.unit(axis).raiseError(AxisError::Program);
}

} // namespace klxsim
