#pragma once

#include <QString>

namespace klx {

class Session;

// The working windows (program edit, parameter/mode, input/output, joystick) as one group
// for start-up, model application and EnableWindows.

// Start-up: the parameter window's lists and boxes, and the hand-over points these windows
// take part in (refresh after an upload, joystick enabling and setting, EnableWindows).
void AttachWorkingWindows(Session &s);

// Their part of ApplyModel: titles from the product name, the Y controls by yEnabled, and
// the program grid for the model.
void ApplyModelWorkingWindows(Session &s, const QString &productName, bool yEnabled);

// Their part of EnableWindows.
void EnableWorkingWindows(Session &s, bool enabled);

} // namespace klx
