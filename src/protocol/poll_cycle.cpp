#include "protocol/poll_cycle.h"

#include "core/strings.h"
#include "operation/error_line.h"
#include "operation/session.h"
#include "protocol/commands.h"

namespace klx {

namespace {

constexpr int kLinkLostCycles = 5;

void checkLink(Session &s)
{
    MachineState &st = s.state;
    if (st.NoReplyCount < kLinkLostCycles) {
        ++st.NoReplyCount;
        return;
    }
    s.link.LinkLost();
    HoldErrorLine(s, QStringLiteral("408"), Str(101));
    st.NoReplyCount = 0;
}

// Runs one step; false when the step had nothing to send.
bool runStep(Session &s, int step)
{
    MachineState &st = s.state;
    switch (step) {
    case 0:
        checkLink(s);
        [[fallthrough]];
    case 4:
        SendPoll(s, cmd::pos());
        return true;
    case 1:
    case 5:
        SendPoll(s, cmd::spdQuery());
        return true;
    case 2:
    case 3: {
        const Axis axis = step == 2 ? AxisX : AxisY;
        if (!st.RegPolling[axis])
            return false;
        SendPoll(s, cmd::idc(axis));
        return true;
    }
    case 6:
        st.InrPending[AxisX] = true;
        SendPoll(s, cmd::inr(AxisX));
        return true;
    case 7:
        if (!s.isTwoAxis())
            return false;
        st.InrPending[AxisY] = true;
        SendPoll(s, cmd::inr(AxisY));
        return true;
    case 8:
        SendPoll(s, cmd::erd(AxisX));
        return true;
    default:
        if (!s.isTwoAxis())
            return false;
        SendPoll(s, cmd::erd(AxisY));
        return true;
    }
}

} // namespace

void SendPoll(Session &s, const QString &request)
{
    s.link.SendCommand(request);
}

void PollTick(Session &s)
{
    MachineState &st = s.state;
    if (st.ReplyPending)
        return;
    if (st.PollStep < 0 || st.PollStep > 9)
        st.PollStep = 0;
    if (st.PollStep == 0 && s.hooks.pollCycleStarting)
        s.hooks.pollCycleStarting();
    st.ReplyPending = true;
    const int step = st.PollStep;
    st.StepAnswered[step] = false;
    st.PendingStep = step;
    if (runStep(s, step)) {
        s.link.startReplyWait();
    } else {
        st.StepAnswered[step] = true;
        st.ReplyPending = false;
    }
    st.PollStep = step + 1;
}

void GetStatusStart(Session &s)
{
    s.state.NoReplyCount = 0;
    s.link.RestartPollingIfOnLine();
}

} // namespace klx
