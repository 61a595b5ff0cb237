/*
 * Runs the downloaded programs on a private simulated controller, one virtual millisecond per
 * step, and reports samples and warnings. DryRunner loads both axes' words, parameters, start
 * positions and preset inputs, then starts the chosen programs. Each step first lets fetch record
 * the register about to run and ask about an unset IJP input, then advances the Machine, then
 * afterTick records new error bits and samples. When the register or time bound is reached, cut
 * ends what still runs. After the loop, checkLimitsOff scans the samples for limit crossings.
 * Per-axis windows of fetched registers serve both the empty-register and the cut warnings.
 */
#include "dryrun/dry_run.h"

#include "sim/core/instruction.h"
#include "sim/core/machine.h"
#include "sim/core/registerfile.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace klx {

namespace {

using klxsim::AxisError;
using klxsim::Instruction;
using klxsim::Machine;

// Registers kept per axis to name the loop a cut program was going round.
constexpr std::size_t kLoopWindow = 256;

// Each AxisError is one bit of an error byte, numbered by its enum value.
bool hasError(quint8 bits, AxisError e)
{
    return bits & (1u << int(e));
}

class DryRunner
{
public:
    // The model follows twoAxis: QT850KW for two axes, else QT830K. setup_ is only a reference, so
    // the setup must outlive the runner, as it does in runDryRun.
    explicit DryRunner(const DryRunSetup &setup)
        : setup_(setup), m_(setup.twoAxis ? klxsim::Model::QT850KW : klxsim::Model::QT830K)
    {}

    DryRunResult run();

private:
    void load();
    bool programsActive() const;
    bool bounded() const;
    void beforeTick();
    void fetch(int axis);
    void setInput(int number, bool active);
    void afterTick();
    void noteErrors(int axis, quint8 fresh);
    int lastRegister(int axis) const;
    void cut();
    void checkLimitsOff(int axis);
    DryRunSample sample() const;
    std::array<int, 2> speeds() const;

    const DryRunSetup &setup_;
    Machine m_;
    DryRunResult result_;
    // Every input given a value so far, whether preset or answered; an IJP on an input found here
    // is never asked about again.
    QHash<int, bool> inputs_;
    // The last kLoopWindow registers fetched by each axis, oldest first.
    std::array<std::deque<int>, 2> fetched_;
    // Error bits as they stood after the previous tick, so that only newly set bits become
    // warnings.
    std::array<quint8, 2> errors_{};
    // Speeds after the previous tick; a change in speed forces a new sample.
    std::array<int, 2> lastSpeeds_{};
};

DryRunResult DryRunner::run()
{
    load();
    // The sample at ms 0 is taken before any tick, so samples is never empty and afterTick may use
    // last().
    result_.samples.append(sample());
    while (programsActive()) {
        // The bounds are checked before every tick; reaching one ends the run through cut rather
        // than through the programs.
        if (bounded()) {
            cut();
            break;
        }
        beforeTick();
        m_.advanceTo(m_.now() + 1);
        afterTick();
    }
    result_.totalMs = m_.now();
    // A final sample is added unless the last tick already produced one, so samples always end at
    // totalMs.
    if (result_.samples.last().ms != m_.now())
        result_.samples.append(sample());
    // A single-axis controller only checks axis 0.
    for (int a = 0; a < (m_.twoAxis() ? 2 : 1); ++a)
        checkLimitsOff(a);
    return result_;
}

void DryRunner::load()
{
    klxsim::MachineLayout layout;
    layout.limitsFitted = false; // a dry run knows no machine, only the software limits
    // Both axes are loaded and positioned even when only one of them runs.
    for (int a = 0; a < 2; ++a) {
        klxsim::RegisterFile &regs = m_.registers(a);
        const DryRunAxisCode &code = setup_.axes[a];
        // All 64 program words are written first, then the 14 parameter words from kParamFirst on.
        for (int r = 0; r < kDryRunRegisters; ++r)
            regs.write32(r, code.program[r]);
        for (int i = 0; i < kDryRunParamWords; ++i)
            regs.write32(klxsim::RegisterFile::kParamFirst + i, code.params[i]);
        m_.commit(a);
        m_.setLayout(a, layout);
        m_.unit(a).motion.setPosition(setup_.startPosition[a]);
    }
    m_.setAcceleration(setup_.ramps);
    // Preset inputs are applied before any program starts, which also puts them in inputs_ so
    // fetch never asks about them.
    for (auto it = setup_.inputs.begin(); it != setup_.inputs.end(); ++it)
        setInput(it.key(), it.value());
    m_.start(0);
    for (int a = 0; a < 2; ++a) {
        // Only the axes marked in run are started, both from the same fromRegister.
        if (setup_.run[a])
            m_.programRun(a, setup_.fromRegister, false);
    }
}

bool DryRunner::programsActive() const
{
    return m_.unit(0).program.active() || m_.unit(1).program.active();
}

bool DryRunner::bounded() const
{
    // The register count is shared between the axes: with a limit of 100000, axis 0 at 60000 plus
    // axis 1 at 40000 reaches it.
    return result_.executed[0] + result_.executed[1] >= setup_.registerLimit ||
           m_.now() >= setup_.timeLimitMs;
}

void DryRunner::beforeTick()
{
    for (int a = 0; a < 2; ++a) {
        // fetch runs before the tick that executes the register, so an input answer is already in
        // force when the IJP is decided.
        if (m_.unit(a).program.fetching())
            fetch(a);
    }
}

void DryRunner::fetch(int axis)
{
    const int pc = m_.unit(axis).program.pc();
    ++result_.executed[axis];
    fetched_[axis].push_back(pc);
    if (fetched_[axis].size() > kLoopWindow)
        fetched_[axis].pop_front();
    const Instruction in = Instruction::decode(m_.word(axis, pc), m_.twoAxis());
    // Only an IJP on an input that has no value yet leads to a question.
    if (in.op != Instruction::Op::Ijp || inputs_.contains(in.number))
        return;
    const std::optional<bool> answer =
        setup_.askInput ? setup_.askInput(axis, pc, in.number) : std::nullopt;
    result_.inputsAsked.append(in.number);
    setInput(in.number, answer.value_or(false));
}

void DryRunner::setInput(int number, bool active)
{
    inputs_.insert(number, active);
    const auto force = active ? klxsim::InputForce::Active : klxsim::InputForce::Inactive;
    // Inputs 0..3 force axis 0's slots, 10..13 force axis 1's slots 0..3 (12 goes to force[2]),
    // and 20..24 set Cn3 bits 0..4. Any other number is only remembered.
    if (number >= 0 && number <= 3)
        m_.unit(0).force[number] = force;
    else if (number >= 10 && number <= 13)
        m_.unit(1).force[number - 10] = force;
    else if (number >= 20 && number <= 24)
        m_.setCn3(number - 20, active);
}

void DryRunner::afterTick()
{
    for (int a = 0; a < 2; ++a) {
        const quint8 bits = m_.unit(a).errorBits;
        // Only bits that were clear before count: with errors_ 0b01 and bits 0b11, fresh is 0b10.
        // A bit that stays set is reported once.
        if (bits & ~errors_[a])
            noteErrors(a, bits & ~errors_[a]);
        errors_[a] = bits;
    }
    const DryRunSample now = sample();
    const DryRunSample &last = result_.samples.last();
    // A new sample is taken only when a register or a speed changed, so positions between samples
    // move at a steady speed.
    if (now.reg != last.reg || speeds() != lastSpeeds_)
        result_.samples.append(now);
    lastSpeeds_ = speeds();
}

void DryRunner::noteErrors(int axis, quint8 fresh)
{
    DryRunWarning w;
    w.axis = axis;
    w.ms = m_.now();
    w.reg = lastRegister(axis);
    w.position = m_.unit(axis).motion.position();
    const klxsim::AxisSettings &s = m_.unit(axis).settings;
    // Only one warning per axis and tick: a plus limit comes before a minus limit, then an empty
    // register, then any other error.
    if (hasError(fresh, AxisError::SoftLimitPlus)) {
        w.issue = DryRunIssue::SoftLimitPlus;
        // The warning gives the limit value, not the position the axis stopped at.
        w.position = s.softLimitPlus;
    } else if (hasError(fresh, AxisError::SoftLimitMinus)) {
        w.issue = DryRunIssue::SoftLimitMinus;
        w.position = s.softLimitMinus;
    } else if (m_.word(axis, w.reg) == klxsim::RegisterFile::kEmptyWord) {
        // The failing register is the last one fetched; the one before led there.
        const std::deque<int> &f = fetched_[axis];
        w.issue = DryRunIssue::EmptyRegister;
        w.toReg = w.reg;
        // With fetched registers …, 5, 6 where 6 is empty, toReg is 6 and reg is 5. reg is -1 when
        // nothing was fetched before.
        w.reg = f.size() > 1 ? f[f.size() - 2] : -1;
    } else {
        w.issue = DryRunIssue::ProgramError;
    }
    result_.warnings.append(w);
}

// The register the axis's program is at, or for an axis moved by the other's Both register,
// the other's.
int DryRunner::lastRegister(int axis) const
{
    if (!fetched_[axis].empty())
        return fetched_[axis].back();
    // -1 when neither axis has fetched anything.
    return fetched_[1 - axis].empty() ? -1 : fetched_[1 - axis].back();
}

void DryRunner::cut()
{
    for (int a = 0; a < 2; ++a) {
        if (!m_.unit(a).program.active())
            continue;
        const std::deque<int> &f = fetched_[a];
        // The ends of an empty window are never used, because the lines below check for an empty
        // window first.
        const auto [lo, hi] = std::minmax_element(f.begin(), f.end());
        DryRunWarning w;
        w.issue = DryRunIssue::Cut;
        w.axis = a;
        // The loop is given as the lowest and highest register in the window: a window of 10, 11,
        // 12, 10, 11, 12 gives reg 10 and toReg 12.
        w.reg = f.empty() ? -1 : *lo;
        w.toReg = f.empty() ? -1 : *hi;
        // A register met for the first time (one long move or timer) is no loop.
        if (!f.empty() && std::count(f.begin(), f.end(), f.back()) == 1) {
            // For a window 3, 4, 5 with register 5 still running, the warning names register 5
            // alone.
            w.issue = DryRunIssue::CutWhileRunning;
            w.reg = f.back();
            w.toReg = -1;
        }
        w.ms = m_.now();
        w.position = m_.unit(a).motion.position();
        result_.warnings.append(w);
        m_.programEnd(a);
    }
}

// With the software limits off the controller lets the axis go on; say where it passes the
// limit values, which would stop it once they are switched on.
void DryRunner::checkLimitsOff(int axis)
{
    const klxsim::AxisSettings &s = m_.unit(axis).settings;
    // With the limits on, noteErrors already reports a stop at a limit.
    if (s.softLimitEnabled())
        return;
    const QList<DryRunSample> &samples = result_.samples;
    // Only the first sample that ends outside the limit values is reported, and then the scan
    // stops. Ending exactly on the minus value does not count.
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const qint32 from = samples[i - 1].position[axis];
        const qint32 to = samples[i].position[axis];
        const bool plus = to > s.softLimitPlus;
        if (!plus && to >= s.softLimitMinus)
            continue;
        DryRunWarning w;
        w.issue = plus ? DryRunIssue::PassesLimitPlus : DryRunIssue::PassesLimitMinus;
        w.axis = axis;
        w.position = plus ? s.softLimitPlus : s.softLimitMinus;
        const DryRunSample &at = samples[i - 1];
        // Uses the register of the sample before the crossing, or the other axis's register when
        // this axis's program was not running.
        w.reg = at.reg[axis] >= 0 ? at.reg[axis] : at.reg[1 - axis];
        // Positions change steadily between samples.
        const double part = to == from ? 1.0 : double(w.position - from) / double(to - from);
        // Going from 900 to 1100 between ms 100 and 200 with a plus value of 1000 gives part 0.5
        // and ms 150. The clamp holds part within the interval, and ceil rounds the time up.
        w.ms = at.ms + qint64(std::ceil(qBound(0.0, part, 1.0) * (samples[i].ms - at.ms)));
        result_.warnings.append(w);
        return;
    }
}

DryRunSample DryRunner::sample() const
{
    DryRunSample s;
    s.ms = m_.now();
    for (int a = 0; a < 2; ++a) {
        s.position[a] = m_.unit(a).motion.position();
        // -1 marks an axis whose program is not running.
        s.reg[a] = m_.unit(a).program.active() ? m_.unit(a).program.pc() : -1;
    }
    return s;
}

std::array<int, 2> DryRunner::speeds() const
{
    return {m_.unit(0).motion.speedPps(), m_.unit(1).motion.speedPps()};
}

} // namespace

DryRunResult runDryRun(const DryRunSetup &setup)
{
    // A new runner for each call, so no state carries from one dry run to the next.
    return DryRunner(setup).run();
}

} // namespace klx
