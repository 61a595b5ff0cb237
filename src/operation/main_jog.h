#pragma once

#include "core/axis.h"

#include <QString>
#include <QtGlobal>

namespace klx {

class Session;

// Jog drive from the main window (and the joystick window's single-axis buttons). Drive
// index: 0 X minus, 1 Y minus, 2 X plus, 3 Y plus.
enum class JogMode
{
    Scan = 0,
    Continuous = 1,
    Preset = 2,
    None = 3, // no option selected
};

JogMode selectedJogMode(const Session &s);
// Selected speed option 0..4 ("1".."5"), or 5 when none is selected.
int selectedSpeedOption(const Session &s);
Axis driveAxis(int Index);
// "-" for the minus buttons, empty for plus.
QString driveSign(int Index);

// The speed of the axis for speed option 0..4: Drive Speed 1..4 of the axis, or the whole
// number in its Speed5 box (0 when the box holds no number).
qint64 optionSpeed(const Session &s, Axis axis, int option);
qint64 speed5Value(const Session &s, Axis axis);
// The axis's preset value in whole pulses (0 when the box holds no number).
qint64 presetPulses(const Session &s, Axis axis);

// Asks "INR" + axis and waits up to 80 ms for its reply (which updates Driving).
void CheckDriveNowSendINR(Session &s, const QString &AxisStr);
// True when every named axis ("X", "Y", "XY") is free; they are then marked driving.
// False shows "501" or "502".
bool CheckDriveNow(Session &s, const QString &AxisStr);

void DriveStart(Session &s, int Index);
// The end of a jog press: in scan mode stops the axis, or has the start in progress stop it.
void DriveEnd(Session &s, int Index);

// Speed option `option` clicked: sends the new speed to the axes that drive.
void ChangeSpeed(Session &s, int option);
// Sends the Speed5 value of row `row` if speed 5 is selected and that axis drives.
void ApplySpeed5(Session &s, int row);
// The stop button of an axis row: "STO X" / "STO Y" in a command bracket.
void StopAxis(Session &s, int axis);

} // namespace klx
