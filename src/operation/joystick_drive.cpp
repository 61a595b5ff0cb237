/*
 * Turns joystick pad presses into drive and stop commands. A direction press maps its caption to a
 * drive index for DriveStart, and in scan mode its release ends that drive; a corner press drives
 * both axes with the signs of the two buttons beside it. In scan mode DriveStarting,
 * DriveStopRequested and DriveIdle form a handshake: a stop that comes while a corner drive is
 * starting is only recorded, and DriveStartBoth sends it once the move has gone out.
 */
#include "operation/joystick_drive.h"

#include "operation/error_line.h"
#include "operation/joystick_pad.h"
#include "operation/main_enabling.h"
#include "operation/main_jog.h"
#include "operation/session.h"
#include "protocol/commands.h"
#include "protocol/poll_cycle.h"

namespace klx {

namespace {

constexpr int kCentreStop = 4;

enum Place
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3
};

void clearErrorLine(Session &s)
{
    SetErrorLine(s, QString(), QString());
}

// The joystick stop's commands: the horizontal line stops the axis cmbXY names.
QString stopAxes(const Session &s, int stop)
{
    // cmbXY item 1 puts Y on the horizontal line; any other selection counts as X.
    const bool xHorizontal = s.joy.cmbXY.selected != 1;
    if (stop == Left || stop == Right)
        return xHorizontal ? QStringLiteral("X") : QStringLiteral("Y");
    if (stop == Top || stop == Bottom)
        return xHorizontal ? QStringLiteral("Y") : QStringLiteral("X");
    return QStringLiteral("XY");
}

void sendStop(Session &s, int stop)
{
    CommandBracket bracket(s.poll);
    bracket.send(cmd::sto(stopAxes(s, stop)));
}

void endScanStart(Session &s)
{
    s.state.DriveStarting = false;
    s.state.DriveStopRequested = false;
    s.state.DriveIdle = true;
}

struct Signs
{
    QString x;
    QString y;
};

Signs cornerSigns(const Session &s, int corner)
{
    // Each corner pairs a horizontal and a vertical button: corner 2, bottom right, takes the
    // captions of the Right and Bottom buttons.
    static const int pairs[4][2] = {{Left, Top}, {Right, Top}, {Right, Bottom}, {Left, Bottom}};
    const int a = DriveIndexOf(s.joy.cmdRun[pairs[corner][0]].text);
    const int b = DriveIndexOf(s.joy.cmdRun[pairs[corner][1]].text);
    auto either = [a, b](int i) { return a == i || b == i; };
    Signs signs;
    // An empty sign means plus: with X+ on the right and Y- at the bottom, indexes 2 and 1 leave x
    // empty and set y to minus.
    if (either(0))
        signs.x = QStringLiteral("-");
    if (either(1))
        signs.y = QStringLiteral("-");
    if (either(2))
        signs.x.clear();
    if (either(3))
        signs.y.clear();
    return signs;
}

bool scanMode(const Session &s)
{
    return selectedJogMode(s) == JogMode::Scan;
}

QString speedField(const Session &s, Axis axis)
{
    return QString::number(optionSpeed(s, axis, selectedSpeedOption(s)));
}

void sendBothDrive(Session &s, const Signs &signs)
{
    const int stops = s.state.StopKeyCount;
    s.link.SendCommand(cmd::spdBoth(speedField(s, AxisX), speedField(s, AxisY)));
    s.link.WaitMs(s.state.CommandWait);
    if (s.state.StopKeyCount != stops)
        return; // the operator stopped before the move went out
    if (selectedJogMode(s) == JogMode::Preset)
        s.link.SendCommand(
            cmd::picBoth(signs.x, presetPulses(s, AxisX), signs.y, presetPulses(s, AxisY)));
    else
        s.link.SendCommand(cmd::jogBoth(signs.x, signs.y));
    s.link.WaitMs(s.state.CommandWait);
}

} // namespace

void JoyRunDown(Session &s, int k)
{
    clearErrorLine(s);
    if (s.state.PortOnline)
        DriveStart(s, DriveIndexOf(s.joy.cmdRun[k].text));
}

void JoyRunUp(Session &s, int k)
{
    if (s.state.PortOnline && scanMode(s))
        DriveEnd(s, DriveIndexOf(s.joy.cmdRun[k].text));
}

void JoyRunXYDown(Session &s, int corner)
{
    clearErrorLine(s);
    if (s.state.PortOnline)
        DriveStartBoth(s, corner);
}

void JoyRunXYUp(Session &s, int)
{
    if (s.state.PortOnline && scanMode(s))
        JoyStop(s, kCentreStop, true);
}

void JoyStop(Session &s, int stop, bool handshake)
{
    clearErrorLine(s);
    if (!s.state.PortOnline)
        return;
    // With the handshake in scan mode and a drive not yet idle, the stop is left to
    // DriveStartBoth, which sends it after its move; Enter skips this and stops at once.
    if (handshake && scanMode(s) && !s.state.DriveIdle) {
        s.state.DriveStopRequested = true;
        return;
    }
    sendStop(s, stop);
}

void DriveStartBoth(Session &s, int corner)
{
    const bool scan = scanMode(s);
    if (scan) {
        // A second corner press while one is still starting is ignored in scan mode.
        if (s.state.DriveStarting)
            return;
        s.state.DriveIdle = false;
        s.state.DriveStarting = true;
    }
    const Signs signs = cornerSigns(s, corner);
    // Polling is stopped and let settle so CheckDriveNow and the drive commands have the link
    // alone; the failing path restarts it and the success path calls GetStatusStart.
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    if (!CheckDriveNow(s, QStringLiteral("XY"))) {
        s.poll.RestartPollingIfOnLine();
        if (scan)
            endScanStart(s);
        return;
    }
    s.state.JogRunning = {true, true};
    BtnEnabledJogExec(s, false);
    sendBothDrive(s, signs);
    s.poll.GetStatusStart();
    if (!scan)
        return;
    // A stop recorded by JoyStop during the start is sent now as the centre stop, for both axes.
    if (s.state.DriveStopRequested) {
        s.state.DriveIdle = true;
        sendStop(s, kCentreStop);
    }
    endScanStart(s);
}

} // namespace klx
