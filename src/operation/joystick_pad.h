#pragma once

#include <QString>

namespace klx {

class Session;

// The joystick pad's labels and lists. Direction buttons by place: 0 left, 1 right, 2 top,
// 3 bottom; the caption of each (axis letter and sign) decides what it drives.

// Drive index of a caption: "X-" 0, "Y-" 1, "X+" 2, "Y+" 3, anything else 0.
int DriveIndexOf(const QString &caption);

// Start-up: selects the lists as the "JOYStick" setting says and relabels the pad.
void JoyApplySetting(Session &s, const QString &setting);
// cmbXY and cmbDirection(n) clicks: relabel the pad and save the setting.
void JoyAxisChosen(Session &s, int item);
void JoyDirectionChosen(Session &s, int n, int item);

// The joystick's part of JogJoyBtnEnabled; Close stays enabled.
void JoyButtonsEnabled(Session &s, bool chgFlg);
// Clicks on the window itself, showing it, and the Close button.
void JoyWindowClick(Session &s);
void JoyShow(Session &s);
void JoyClose(Session &s);

} // namespace klx
