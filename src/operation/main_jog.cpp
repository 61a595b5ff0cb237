/*
 * Drives an axis from the jog buttons and sends speed changes to axes that are driving. A start
 * stops the poll cycle and confirms through INR that the axis is free. It then sends the speed
 * command, followed by the move, and restarts status polling. The Driving flags, shared with the
 * reply handler, record which axes run. In scan mode a release can arrive while the start is still
 * running; DriveStarting, DriveIdle and DriveStopRequested let that release take effect once the
 * start finishes.
 */
#include "operation/main_jog.h"

#include "core/numbers.h"
#include "operation/error_line.h"
#include "operation/machine_actions.h"
#include "operation/main_complaint.h"
#include "operation/main_enabling.h"
#include "operation/session.h"
#include "parameter/scaling.h"
#include "protocol/commands.h"
#include "protocol/poll_cycle.h"

namespace klx {

namespace {

constexpr int kInrWaitMs = 80;
constexpr int kInrWaitPasses = 20000;
constexpr int kDriveSpeedParaNo = 5; // GetParamData number of Drive Speed 1

qint64 wholeNumber(const QString &text)
{
    const auto v = parseNumber(text);
    if (!v)
        return 0;
    // A value that does not fit a 32-bit integer also reads as 0.
    return toInt32(*v).value_or(0);
}

QString speedCommand(const Session &s, Axis axis, qint64 speed)
{
    return axis == AxisX ? cmd::spdX(speed, s.isTwoAxis()) : cmd::spdY(speed);
}

QString moveCommand(const Session &s, JogMode mode, Axis axis, const QString &sign)
{
    if (mode != JogMode::Preset)
        return cmd::jog(sign, axis);
    // Preset mode moves by the preset value in pulses. Every other mode sends the plain jog
    // command.
    const qint64 pulses = presetPulses(s, axis);
    return axis == AxisX ? cmd::picX(sign, pulses, s.isTwoAxis()) : cmd::picY(sign, pulses);
}

// An axis is busy when its local flag says it drives and the controller confirms it.
bool axisBusy(Session &s, Axis axis)
{
    if (!s.state.Driving[axis])
        return false;
    // The reply updates Driving, so a flag left set by a drive that has since ended no longer
    // blocks a new one.
    CheckDriveNowSendINR(s, axisText(axis));
    return s.state.Driving[axis];
}

void endScanStart(MachineState &st)
{
    st.DriveStarting = false;
    st.DriveStopRequested = false;
    st.DriveIdle = true;
}

} // namespace

JogMode selectedJogMode(const Session &s)
{
    for (int i = 0; i < 3; ++i)
        if (s.main.optJog[i].checked)
            return static_cast<JogMode>(i);
    return JogMode::None;
}

int selectedSpeedOption(const Session &s)
{
    for (int i = 0; i < 5; ++i)
        if (s.main.optSpeed[i].checked)
            return i;
    return 5;
}

Axis driveAxis(int Index)
{
    // Example: index 3 (Y plus) is odd, so the axis is Y; index 2 is X plus.
    return Index % 2 == 0 ? AxisX : AxisY;
}

QString driveSign(int Index)
{
    return Index < 2 ? QStringLiteral("-") : QString();
}

qint64 speed5Value(const Session &s, Axis axis)
{
    return wholeNumber(s.main.txtSpeed5[axis].text);
}

qint64 optionSpeed(const Session &s, Axis axis, int option)
{
    if (option == 4)
        return speed5Value(s, axis);
    // Options 0..3 read parameter numbers 5..8 of the axis.
    return GetParamData(s.params, kDriveSpeedParaNo + option, axisText(axis));
}

qint64 presetPulses(const Session &s, Axis axis)
{
    const auto v = parseNumber(s.main.txtPulse[axis].text);
    if (!v)
        return 0;
    return roundHalfEven(ToPulses(s.params, axis, *v));
}

void CheckDriveNowSendINR(Session &s, const QString &AxisStr)
{
    const Axis axis = axisFromText(AxisStr);
    s.link.ShortWait();
    // The flag is raised before sending so that a fast reply is not missed. The wait ends when the
    // reply handler clears the flag or when the wait runs out.
    s.state.InrPending[axis] = true;
    s.link.SendCommand(cmd::inr(axis));
    s.link.WaitUntil([&s, axis] { return !s.state.InrPending[axis]; }, kInrWaitMs, kInrWaitPasses);
}

bool CheckDriveNow(Session &s, const QString &AxisStr)
{
    // Example: "XY" starts with X and ends with Y, so both axes are checked; "X" checks only the
    // first.
    const bool x = AxisStr.startsWith(QLatin1Char('X'));
    const bool y = AxisStr.endsWith(QLatin1Char('Y'));
    if (x && axisBusy(s, AxisX)) {
        Complain(s, Complaint::XDriving);
        return false;
    }
    if (y && axisBusy(s, AxisY)) {
        Complain(s, Complaint::YDriving);
        return false;
    }
    // Axes are marked only after both checks pass, so a refusal on Y leaves X unmarked.
    if (x)
        s.state.Driving[AxisX] = true;
    if (y)
        s.state.Driving[AxisY] = true;
    return true;
}

void DriveStart(Session &s, int Index)
{
    MachineState &st = s.state;
    const JogMode mode = selectedJogMode(s);
    const bool scan = mode == JogMode::Scan;
    if (scan) {
        // A second scan press while a start is still running is ignored.
        if (st.DriveStarting)
            return;
        st.DriveIdle = false;
        st.DriveStarting = true;
    }
    const Axis axis = driveAxis(Index);
    // Polling is stopped and allowed to settle before INR, so the question is not sent in the
    // middle of a poll.
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    if (!CheckDriveNow(s, axisText(axis))) {
        s.poll.RestartPollingIfOnLine();
        if (scan)
            endScanStart(st);
        return;
    }
    st.JogRunning[axis] = true;
    BtnEnabledJogExec(s, false);
    // If a stop is pressed while the speed command goes out, StopKeyCount changes and the move is
    // not sent.
    const int stops = st.StopKeyCount;
    s.link.SendCommand(speedCommand(s, axis, optionSpeed(s, axis, selectedSpeedOption(s))));
    s.link.WaitMs(st.CommandWait);
    if (st.StopKeyCount == stops) {
        s.link.SendCommand(moveCommand(s, mode, axis, driveSign(Index)));
        s.link.WaitMs(st.CommandWait);
    }
    s.poll.GetStatusStart();
    if (scan) {
        // The key was released during the start. DriveEnd now sees the drive idle and sends the
        // stop.
        if (st.DriveStopRequested) {
            st.DriveIdle = true;
            DriveEnd(s, Index);
        }
        endScanStart(st);
    }
}

void DriveEnd(Session &s, int Index)
{
    if (selectedJogMode(s) != JogMode::Scan)
        return;
    // The start is still in progress, so the stop is only recorded; DriveStart carries it out when
    // it finishes.
    if (!s.state.DriveIdle) {
        s.state.DriveStopRequested = true;
        return;
    }
    CommandBracket bracket(s.poll);
    bracket.send(cmd::sto(axisText(driveAxis(Index))));
}

void ChangeSpeed(Session &s, int option)
{
    ClearErrorLine(s);
    if (s.state.ProgramRunFlag)
        return;
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    // An axis that is not driving gets an empty field.
    QString fields[2];
    for (Axis axis : {AxisX, AxisY})
        if (s.state.Driving[axis])
            fields[axis] = QString::number(optionSpeed(s, axis, option));
    const bool two = s.isTwoAxis();
    // On the one-axis model only the X field counts. When no axis is driving, no command is sent.
    if (!fields[0].isEmpty() || (two && !fields[1].isEmpty())) {
        s.link.SendCommand(two ? cmd::spdBoth(fields[0], fields[1])
                               : cmd::spdX(optionSpeed(s, AxisX, option), false));
        s.link.WaitMs(s.state.CommandWait);
    }
    s.poll.RestartPollingIfOnLine();
}

void ApplySpeed5(Session &s, int row)
{
    if (selectedSpeedOption(s) != 4 || s.state.ProgramRunFlag)
        return;
    const Axis axis = row == 0 ? AxisX : AxisY;
    const qint64 value = speed5Value(s, axis);
    if (!s.state.Driving[axis])
        return;
    CommandBracket bracket(s.poll);
    bracket.send(speedCommand(s, axis, value));
}

void StopAxis(Session &s, int axis)
{
    ClearErrorLine(s);
    MachineActions(s).stopAxis(axis == 0 ? AxisX : AxisY);
}

} // namespace klx
