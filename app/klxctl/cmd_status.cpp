#include "cli_context.h"
#include "status_format.h"
#include "stop_signals.h"
#include "terminal.h"
#include "terminal_prompter.h"
#include "transfer_run.h"

#include "core/strings.h"
#include "operation/machine.h"
#include "operation/status_presenter.h"
#include "protocol/poll_cycle.h"
#include "protocol/status_decode.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

#include <QEventLoop>

namespace klxctl {

using namespace klx;

namespace {

constexpr int kLastPollStep = 9;

void printSnapshot(CliContext &c, const ReplyTracker &answered, bool watch)
{
    const QList<AxisSnapshot> axes = takeSnapshot(c.machine, answered, c.scaleKnown);
    if (c.options.json) {
        c.terminal.out(snapshotJson(axes, QDateTime::currentDateTimeUtc()));
        return;
    }
    QStringList lines;
    for (const AxisSnapshot &a : axes)
        lines.append(snapshotText(a));
    if (watch)
        c.terminal.out(lines.join(QStringLiteral("    ")));
    else
        for (const QString &line : lines)
            c.terminal.out(line);
}

// A program was found running in this cycle, after the cycle's place for its register:
// the next cycle asks for it.
bool registerStillToAsk(const Machine &s, const ReplyTracker &answered)
{
    for (int i = 0; i < (s.isTwoAxis() ? 2 : 1); ++i) {
        if (s.state.RegPolling[i] && !answered.axis(i).reg)
            return true;
    }
    return false;
}

// klxctl did not start what runs on the controller, and the controller reports only the
// programs it started itself: an axis that drives or holds a paused program may be running a
// program started by a command, so its current register is asked while it does.
void followProgramRegister(Machine &s, const StatusReport &r)
{
    if (r.kind != StatusKind::AxisStatus || !r.axis || !r.statusRead)
        return;
    const int i = *r.axis;
    const bool mayRunProgram = r.statusWord & (kDriveBit | kPauseBit);
    s.state.RegPolling[i] = mayRunProgram || s.state.PrgReported[i];
}

// Follows the polling cycles of one command: a cycle counts from its first step, begun
// during the command, to the end of its last step (answered or given up), so a snapshot
// holds exactly the replies of its own cycle and nothing is sent after the last one.
class CycleWatch
{
public:
    CycleWatch(CliContext &c, bool watch, int wanted, QEventLoop &loop)
        : c_(c), watch_(watch), wanted_(wanted), loop_(loop)
    {
        Machine &s = c.machine;
        QObject::connect(&s.poll, &PollCycle::cycleStarting, &loop, [this] { begin(); });
        QObject::connect(&s.controller, &ControllerState::statusReceived, &loop,
                         [this, &s](const StatusReport &r) {
                             answered_.note(r);
                             followProgramRegister(s, r);
                         });
        // After the link's own handlers: the step has been sent or its wait has ended.
        QObject::connect(&s.poll.Timer1, &QTimer::timeout, &loop, [this] { checkEnd(); });
        QObject::connect(&s.poll.Timer1Respns, &QTimer::timeout, &loop, [this] { checkEnd(); });
    }

    bool lastCycleUnanswered() const { return printed_ > 0 && !lastAnswered_; }

private:
    void begin()
    {
        answered_.reset();
        inCycle_ = true;
    }

    void checkEnd()
    {
        const MachineState &st = c_.machine.state;
        if (!inCycle_ || st.PendingStep != kLastPollStep || st.ReplyPending)
            return;
        inCycle_ = false;
        if (!watch_ && !extraCycleTaken_ && registerStillToAsk(c_.machine, answered_)) {
            extraCycleTaken_ = true;
            return;
        }
        printSnapshot(c_, answered_, watch_);
        lastAnswered_ = answered_.anyAnswered();
        if (wanted_ > 0 && ++printed_ >= wanted_) {
            c_.machine.poll.stopPolling();
            loop_.quit();
        }
    }

    CliContext &c_;
    bool watch_;
    int wanted_;
    QEventLoop &loop_;
    ReplyTracker answered_;
    bool inCycle_ = false;
    bool extraCycleTaken_ = false;
    bool lastAnswered_ = true;
    int printed_ = 0;
};

// Runs the polling cycle until `wanted` cycles were printed (0: until interrupted), the link
// is lost or a stop signal arrives.
ExitCode pollAndPrint(CliContext &c, bool watch, int wanted)
{
    Machine &s = c.machine;
    QEventLoop loop;
    ExitCode result = ExitOk;
    CycleWatch cycles(c, watch, wanted, loop);
    QObject::connect(&c.stop, &StopSignals::stopRequested, &loop, [&] {
        result = ExitInterrupted;
        loop.quit();
    });
    QObject::connect(&s.link, &Link::closed, &loop, [&] {
        if (s.state.PortOnline)
            return;
        c.terminal.message(Str(101));
        result = ExitNoAnswer;
        loop.quit();
    });
    s.poll.GetStatusStart();
    if (!c.stop.received())
        loop.exec();
    if (c.stop.received())
        return ExitInterrupted;
    if (result == ExitOk && !watch && cycles.lastCycleUnanswered()) {
        c.terminal.message(QStringLiteral("status: no answer from the controller"));
        return ExitNoAnswer;
    }
    return result;
}

// The parameters of the axes whose pulse scale this run does not know yet, read as the
// application reads them at start-up, so positions and speeds convert to user units. Without
// an answer the values stay in pulses: said once, the boxes of the read left out.
void readPulseScale(CliContext &c)
{
    Machine &s = c.machine;
    for (Axis axis : transferAxes(bothAxes(s.transfer))) {
        if (c.scaleKnown[axis])
            continue;
        c.prompter.setSilent(true);
        const bool read = runTransfer(
            c, [&] { return UploadData(s.transfer, QStringLiteral("Para"), axisText(axis)); });
        c.prompter.setSilent(false);
        c.prompter.takeHeldError();
        if (!read) {
            c.terminal.message(QStringLiteral("the pulse scale could not be read: positions "
                                              "and speeds in pulses only"));
            return;
        }
        c.scaleKnown[axis] = true;
    }
}

// A snapshot begins with its cycle: nothing outstanding, the cycle from its first step.
void restartCycle(Machine &s)
{
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    s.state.PollStep = 0;
}

} // namespace

ExitCode runStatus(CliContext &c, bool watch)
{
    readPulseScale(c);
    if (c.stop.received())
        return ExitInterrupted;
    restartCycle(c.machine);
    return pollAndPrint(c, watch, watch ? c.options.count : 1);
}

} // namespace klxctl
