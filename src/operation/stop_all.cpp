/*
 * Stops whatever runs when the stop key is pressed. planStop puts each axis into the program,
 * home-search or drive group, and StopEverything then sends one command per non-empty group inside
 * a command bracket on the poll cycle.
 */
#include "operation/stop_all.h"

#include "operation/main_program.h"
#include "operation/session.h"
#include "protocol/commands.h"

namespace klx {

namespace {

struct StopPlan
{
    QString program;
    QString home;
    QString drive;
    bool empty() const { return program.isEmpty() && home.isEmpty() && drive.isEmpty(); }
};

StopPlan planStop(const Session &s)
{
    StopPlan plan;
    const int axes = s.isTwoAxis() ? 2 : 1;
    for (int axis = 0; axis < axes; ++axis) {
        const QString name = axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        // Each axis falls into one group only, checked in the order program, home search, drive;
        // for example, X running a program and Y jogging give program "X" and drive "Y".
        if (!s.main.lblPrgStatus[axis].text.isEmpty())
            plan.program += name;
        else if (s.state.HomeRunning[axis])
            plan.home += name;
        else if (s.state.Driving[axis] || s.state.JogRunning[axis])
            plan.drive += name;
    }
    return plan;
}

} // namespace

void StopEverything(Session &s)
{
    // Off line or during a transfer the key is ignored, and StopKeyCount counts only the presses
    // that pass this test.
    if (!s.state.PortOnline || s.state.TransferActive)
        return;
    ++s.state.StopKeyCount;
    const StopPlan plan = planStop(s);
    if (plan.empty())
        return;
    const bool wasPolling = s.poll.isPolling();
    CommandBracket bracket(s.poll);
    // Polling that was off before the key press stays off when the bracket ends.
    if (!wasPolling)
        bracket.keepPollingStopped();
    if (!plan.drive.isEmpty())
        bracket.send(cmd::sto(plan.drive));
    if (!plan.home.isEmpty())
        bracket.send(cmd::oge(plan.home));
    // Programs are stopped last, after the drive and home-search commands, through ProgramStopAxes
    // with the axis letters.
    if (!plan.program.isEmpty())
        ProgramStopAxes(s, plan.program);
}

} // namespace klx
