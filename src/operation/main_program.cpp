/*
 * Runs home search and the controller's stored programs from the main window's buttons. Each
 * operation begins with commonStart, which checks the link, the register and the chosen axes, then
 * stops polling. Next a drive check marks the axes as driving, the command is sent, and status
 * polling restarts. Each axis's program status label ("", Run, Pause, Step) decides what Run and
 * Stop send. When both axes are chosen and their labels are equal, a single command addresses XY.
 */
#include "operation/main_program.h"

#include "operation/machine_actions.h"
#include "operation/main_complaint.h"
#include "operation/main_enabling.h"
#include "operation/main_entries.h"
#include "operation/main_jog.h"
#include "operation/session.h"
#include "protocol/commands.h"
#include "protocol/poll_cycle.h"

namespace klx {

namespace {

const QString kRun = QStringLiteral("Run");
const QString kPause = QStringLiteral("Pause");
const QString kStep = QStringLiteral("Step");

// The common start of the home and program buttons: clears the line, checks the link, the
// register (run and step) and the axes. Empty when the command is refused.
QString commonStart(Session &s, bool programGroup, bool needsReg, int *reg)
{
    ClearErrorLine(s);
    // With the port off line the refusal is silent and nothing is sent.
    if (!s.state.PortOnline)
        return {};
    if (needsReg && !regNumber(s, reg)) {
        Complain(s, Complaint::RegisterRange);
        return {};
    }
    const QString axes = selectedAxes(s, programGroup);
    if (axes.isEmpty()) {
        Complain(s, Complaint::SelectAxis);
        return {};
    }
    // The one-axis model has no Y, so any Y flag left set is cleared here.
    if (s.isOneAxis() && programGroup) {
        s.state.PrgRunning[1] = false;
        s.state.RegPolling[1] = false;
    } else if (s.isOneAxis()) {
        s.state.HomeRunning[1] = false;
    }
    // Reached only when the command goes ahead. Every refusal above returns with polling
    // untouched.
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    return axes;
}

bool selectedAxis(const QString &axes, int axis)
{
    return axis == 0 ? axes.startsWith(QLatin1Char('X')) : axes.endsWith(QLatin1Char('Y'));
}

QString axisName(int axis)
{
    return axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
}

bool axisFree(Session &s, int axis)
{
    // A paused program leaves its axis marked as driving, yet the axis may still take a new run or
    // step.
    return !s.state.Driving[axis] || s.state.PrgPaused[axis];
}

// Run or step start of one axis (or both): empties the register display and polls it.
void startRegisterPolling(Session &s, int axis)
{
    s.main.lblReg[axis].text.clear();
    s.state.PrgRunning[axis] = true;
    s.state.RegPolling[axis] = true;
}

void stopIdleRegisterPolling(Session &s, int axis)
{
    // An unselected axis that still shows a program status keeps its register display and its
    // polling.
    if (!s.main.lblPrgStatus[axis].text.isEmpty())
        return;
    s.main.lblReg[axis].text.clear();
    s.state.RegPolling[axis] = false;
}

bool jointForm(const Session &s, const QString &axes)
{
    // Example: XY with both labels "Pause" gives one joint resume. X at "Run" with Y at "" is
    // handled one axis at a time.
    return axes == QLatin1String("XY") &&
           s.main.lblPrgStatus[0].text == s.main.lblPrgStatus[1].text;
}

void runOneAxis(Session &s, const QString &axes, int axis, int reg)
{
    if (!selectedAxis(axes, axis)) {
        stopIdleRegisterPolling(s, axis);
        return;
    }
    Control &status = s.main.lblPrgStatus[axis];
    if (status.text.isEmpty()) {
        startRegisterPolling(s, axis);
        s.link.SendCommand(cmd::prg(axisName(axis), reg));
    } else if (status.text == kPause) {
        s.link.SendCommand(cmd::prs(axisName(axis)));
    } else {
        return; // "Run" or "Step": nothing to send
    }
    status.text = kRun;
    s.views.touch();
    s.link.WaitMs(s.state.CommandWait);
}

void runJoint(Session &s, int reg)
{
    const QString status = s.main.lblPrgStatus[0].text;
    if (status.isEmpty()) {
        startRegisterPolling(s, 0);
        startRegisterPolling(s, 1);
        s.link.SendCommand(cmd::prg(QStringLiteral("XY"), reg));
    } else if (status == kPause) {
        s.link.SendCommand(cmd::prs(QStringLiteral("XY")));
    } else {
        return;
    }
    s.main.lblPrgStatus[0].text = s.main.lblPrgStatus[1].text = kRun;
    s.views.touch();
    s.link.WaitMs(s.state.CommandWait);
}

void stopOneAxis(Session &s, const QString &axes, int axis)
{
    if (!selectedAxis(axes, axis))
        return;
    Control &status = s.main.lblPrgStatus[axis];
    const bool running = status.text == kRun;
    // A running program is paused and its label becomes Pause. Any other status ends the program
    // and empties the label.
    s.link.SendCommand(running ? cmd::psp(axisName(axis)) : cmd::edp(axisName(axis)));
    status.text = running ? kPause : QString();
    s.views.touch();
    s.link.WaitMs(s.state.CommandWait);
}

} // namespace

QString selectedAxes(const Session &s, bool programGroup)
{
    // On the one-axis model the result is always X, whatever the check boxes say.
    if (s.isOneAxis())
        return QStringLiteral("X");
    const auto &boxes = programGroup ? s.main.chkProgram : s.main.chkHome;
    QString axes;
    if (boxes[0].checked)
        axes += QLatin1Char('X');
    if (boxes[1].checked)
        axes += QLatin1Char('Y');
    return axes;
}

bool CheckDriveNowPrg(Session &s, const QString &AxisStr)
{
    for (int axis = 0; axis < 2; ++axis) {
        // An axis that is not chosen, or already free by its flags, needs no INR question.
        if (!selectedAxis(AxisStr, axis) || axisFree(s, axis))
            continue;
        CheckDriveNowSendINR(s, axisName(axis));
        if (!axisFree(s, axis)) {
            Complain(s, axis == 0 ? Complaint::XDriving : Complaint::YDriving);
            return false;
        }
    }
    // The chosen axes are marked driving only after every check has passed.
    for (int axis = 0; axis < 2; ++axis)
        if (selectedAxis(AxisStr, axis))
            s.state.Driving[axis] = true;
    return true;
}

void HomeSearchRun(Session &s)
{
    const QString axes = commonStart(s, false, false, nullptr);
    if (axes.isEmpty())
        return;
    if (!CheckDriveNow(s, axes)) {
        s.poll.RestartPollingIfOnLine();
        return;
    }
    // During automatic start, button enabling is left as it is.
    if (!s.state.AutoStartActive)
        BtnEnabledHomeExec(s, false);
    s.link.SendCommand(cmd::hom(axes));
    for (int axis = 0; axis < 2; ++axis) {
        if (!selectedAxis(axes, axis))
            continue;
        s.state.HomeRunning[axis] = true;
        s.main.lblHmStatus[axis].text = kRun;
    }
    s.views.touch();
    s.link.WaitMs(s.state.CommandWait);
    s.poll.GetStatusStart();
}

void HomeSearchStop(Session &s)
{
    const QString axes = commonStart(s, false, false, nullptr);
    if (axes.isEmpty())
        return;
    // Stop makes no drive check; it addresses exactly the axes ticked in the home check boxes.
    s.link.SendCommand(cmd::oge(axes));
    s.link.WaitMs(s.state.CommandWait);
    s.poll.RestartPollingIfOnLine();
}

namespace {

// Run and Step: the common start, then the drive check of the chosen axes. Empty when the
// command is refused.
QString programStartAxes(Session &s, int &reg)
{
    const QString axes = commonStart(s, true, true, &reg);
    if (axes.isEmpty())
        return {};
    if (!CheckDriveNowPrg(s, axes)) {
        s.poll.RestartPollingIfOnLine();
        return {};
    }
    return axes;
}

} // namespace

void ProgramRun(Session &s)
{
    int reg = 0;
    const QString axes = programStartAxes(s, reg);
    if (axes.isEmpty())
        return;
    if (!s.state.AutoStartActive)
        BtnEnabledPrgExec(s, false);
    // cmdProgram[1] is disabled even under automatic start, because BtnEnabledPrgExec leaves the
    // program buttons as they are.
    s.main.cmdProgram[1].enabled = false;
    s.views.touch();
    if (jointForm(s, axes)) {
        runJoint(s, reg);
    } else {
        runOneAxis(s, axes, 0, reg);
        // On the one-axis model only X is run.
        if (s.isTwoAxis())
            runOneAxis(s, axes, 1, reg);
    }
    // While ProgramRunFlag is set, ChangeSpeed and ApplySpeed5 send nothing.
    s.state.ProgramRunFlag = true;
    s.poll.GetStatusStart();
}

void ProgramStep(Session &s)
{
    int reg = 0;
    const QString axes = programStartAxes(s, reg);
    if (axes.isEmpty())
        return;
    // Unlike Run, Step disables the buttons even under automatic start.
    BtnEnabledPrgExec(s, false);
    s.main.cmdProgram[0].enabled = false;
    // Both axes step jointly whatever their labels show, whereas Run needs equal labels for a
    // joint command.
    if (axes == QLatin1String("XY")) {
        startRegisterPolling(s, 0);
        startRegisterPolling(s, 1);
        s.link.SendCommand(cmd::pst(axes, reg));
        s.main.lblPrgStatus[0].text = s.main.lblPrgStatus[1].text = kStep;
        s.views.touch();
        s.link.WaitMs(s.state.CommandWait);
    } else {
        // On the one-axis model the loop covers X only.
        for (int axis = 0; axis < (s.isTwoAxis() ? 2 : 1); ++axis) {
            if (!selectedAxis(axes, axis)) {
                stopIdleRegisterPolling(s, axis);
                continue;
            }
            startRegisterPolling(s, axis);
            s.link.SendCommand(cmd::pst(axisName(axis), reg));
            s.main.lblPrgStatus[axis].text = kStep;
            s.views.touch();
            s.link.WaitMs(s.state.CommandWait);
        }
    }
    s.poll.GetStatusStart();
}

void ProgramStop(Session &s)
{
    const QString axes = commonStart(s, true, false, nullptr);
    if (axes.isEmpty())
        return;
    ProgramStopAxes(s, axes);
    s.poll.RestartPollingIfOnLine();
}

void ProgramStopAxes(Session &s, const QString &axes)
{
    if (jointForm(s, axes)) {
        const bool running = s.main.lblPrgStatus[0].text == kRun;
        s.link.SendCommand(running ? cmd::psp(axes) : cmd::edp(axes));
        s.main.lblPrgStatus[0].text = s.main.lblPrgStatus[1].text = running ? kPause : QString();
        s.views.touch();
        s.link.WaitMs(s.state.CommandWait);
    } else {
        stopOneAxis(s, axes, 0);
        stopOneAxis(s, axes, 1);
    }
}

void ResetController(Session &s)
{
    ClearErrorLine(s);
    // With the port off line the labels and buttons are still reset, and nothing is sent.
    if (!s.state.PortOnline) {
        MainLabelReset(s);
        return;
    }
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    s.link.SendCommand(cmd::rst());
    // Labels and buttons are reset right after the reset command is sent, before the command wait.
    MainLabelReset(s);
    s.link.WaitMs(s.state.CommandWait);
    s.poll.RestartPollingIfOnLine();
}

void PositionClear(Session &s, int axis)
{
    ClearErrorLine(s);
    // The label shows 0 only when clearPosition reports success.
    if (!MachineActions(s).clearPosition(axis == 0 ? AxisX : AxisY).ok())
        return;
    s.main.lblPosition[axis].text = QStringLiteral("0");
    s.views.touch();
}

} // namespace klx
