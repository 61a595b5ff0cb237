#include "protocol/poll_cycle.h"

#include "core/axis.h"
#include "link/link.h"
#include "protocol/commands.h"
#include "protocol/machine_state.h"

namespace klx {

PollCycle::PollCycle(Link &link, MachineState &state) : link_(link), st_(state)
{
    Timer1.setInterval(st_.PollInterval);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &PollCycle::tick);
    Timer1Respns.setInterval(kReplyTickMs);
    Timer1Respns.setTimerType(Qt::PreciseTimer);
    connect(&Timer1Respns, &QTimer::timeout, this, &PollCycle::replyTick);
    connect(&link_, &Link::linkBroken, this, &PollCycle::LinkLost);
    connect(&link_, &Link::replyReceived, this, &PollCycle::markReply);
}

// For the wire trace: a reply while a poll waits is the poll's; one while polling runs but
// nothing waits came after its wait gave up.
void PollCycle::markReply()
{
    if (st_.ReplyPending)
        link_.trace().route(WireMark::Poll, true);
    else if (isPolling())
        link_.trace().route(WireMark::Late, true);
}

void PollCycle::traceCycle()
{
    WireTrace &trace = link_.trace();
    const qint64 now = trace.nowNs();
    if (cycleStartNs_ >= 0 && trace.active())
        trace.event(WireMark::PollCycle, QStringLiteral("poll cycle"),
                    wireTimeText(now - cycleStartNs_) + QStringLiteral(" ms"), true);
    cycleStartNs_ = now;
}

bool PollCycle::twoAxis() const
{
    return isTwoAxisModel(st_.ModelName);
}

// NoReplyCount counts the cycles begun since the last POS reply, late ones included. A reply
// dropped for want of its CR leaves it alone: it is one missing reply of its cycle, which
// this count already holds, and counting it again gave up after one cycle of slow replies.
void PollCycle::checkLink()
{
    if (st_.NoReplyCount < kLinkLostCycles) {
        ++st_.NoReplyCount;
        return;
    }
    giveUpLink();
}

// "408": the link is taken as lost.
void PollCycle::giveUpLink()
{
    if (link_.trace().active())
        link_.trace().event(
            WireMark::Timeout, QStringLiteral("408"),
            QStringLiteral("no POS reply for %1 cycles: link closed").arg(st_.NoReplyCount));
    LinkLost();
    emit linkTimedOut();
    st_.NoReplyCount = 0;
}

// Runs one step; false when the step had nothing to send.
bool PollCycle::runStep(int step)
{
    switch (step) {
    case 0:
        checkLink();
        [[fallthrough]];
    case 4:
        sendPoll(cmd::pos());
        return true;
    case 1:
    case 5:
        sendPoll(cmd::spdQuery());
        return true;
    case 2:
    case 3: {
        const Axis axis = step == 2 ? AxisX : AxisY;
        if (!st_.RegPolling[axis])
            return false;
        sendPoll(cmd::idc(axis));
        return true;
    }
    case 6:
        st_.InrPending[AxisX] = true;
        sendPoll(cmd::inr(AxisX));
        return true;
    case 7:
        if (!twoAxis())
            return false;
        st_.InrPending[AxisY] = true;
        sendPoll(cmd::inr(AxisY));
        return true;
    case 8:
        sendPoll(cmd::erd(AxisX));
        return true;
    default:
        if (!twoAxis())
            return false;
        sendPoll(cmd::erd(AxisY));
        return true;
    }
}

void PollCycle::sendPoll(const QString &request)
{
    pollRequest_ = request;
    link_.SendCommand(request, WireMark::Poll);
}

void PollCycle::tick()
{
    if (st_.ReplyPending)
        return;
    if (st_.PollStep < 0 || st_.PollStep > 9)
        st_.PollStep = 0;
    if (st_.PollStep == 0) {
        traceCycle();
        emit cycleStarting();
    }
    st_.ReplyPending = true;
    const int step = st_.PollStep;
    st_.StepAnswered[step] = false;
    st_.PendingStep = step;
    if (runStep(step)) {
        startReplyWait();
    } else {
        st_.StepAnswered[step] = true;
        st_.ReplyPending = false;
    }
    st_.PollStep = step + 1;
}

void PollCycle::setPollInterval(int ms)
{
    Timer1.setInterval(ms);
}

void PollCycle::startPolling()
{
    cycleStartNs_ = -1; // a cycle broken by an operation has no length of its own
    Timer1.setInterval(st_.PollInterval);
    Timer1.start();
}

void PollCycle::stopPolling()
{
    Timer1.stop();
}

void PollCycle::RestartPollingIfOnLine()
{
    if (st_.OnLine)
        startPolling();
}

void PollCycle::GetStatusStart()
{
    st_.NoReplyCount = 0;
    RestartPollingIfOnLine();
}

void PollCycle::startReplyWait()
{
    st_.ReplyTicks = 1;
    Timer1Respns.start(kReplyTickMs);
}

void PollCycle::replyTick()
{
    const int step = st_.PendingStep >= 0 && st_.PendingStep < 10 ? st_.PendingStep : 0;
    // A controller behind a network server answers a round trip later.
    const int ticks = kReplyTicks + link_.extraReplyWaitMs() / kReplyTickMs;
    if (!st_.StepAnswered[step] && st_.ReplyTicks < ticks) {
        ++st_.ReplyTicks;
        return;
    }
    Timer1Respns.stop();
    st_.ReplyPending = false;
    if (!st_.StepAnswered[step] && link_.trace().active() && link_.portIsOpen())
        link_.trace().event(WireMark::Timeout, pollRequest_,
                            QStringLiteral("no poll reply in %1 ms").arg(ticks * kReplyTickMs),
                            true);
}

void PollCycle::WaitPollSettled()
{
    MachineState &st = st_;
    st.ReplyTimedOut = false;
    const bool settled = link_.WaitUntil(
        [&st] {
            const int step = st.PendingStep >= 0 && st.PendingStep < 10 ? st.PendingStep : 0;
            return !st.ReplyPending || st.StepAnswered[step];
        },
        kSettleMs + link_.extraReplyWaitMs(), kSettlePasses);
    st.ReplyTimedOut = !settled;
}

void PollCycle::LinkLost()
{
    st_.Driving = {false, false};
    st_.ProgramRunFlag = false;
    stopPolling();
    WaitPollSettled();
    link_.ClosePort();
}

CommandBracket::CommandBracket(PollCycle &poll) : poll_(poll)
{
    poll_.stopPolling();
    poll_.WaitPollSettled();
}

CommandBracket::~CommandBracket()
{
    if (restart_)
        poll_.RestartPollingIfOnLine();
}

void CommandBracket::send(const QString &command)
{
    poll_.link().SendCommand(command);
    poll_.link().WaitMs(poll_.state().CommandWait);
}

void CommandBracket::sendOnly(const QString &command)
{
    poll_.link().SendCommand(command);
}

} // namespace klx
