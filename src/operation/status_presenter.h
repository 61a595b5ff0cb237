#pragma once

#include "core/view_state.h"
#include "protocol/status_decode.h"

#include <QString>

namespace klx {

class Session;

// Presents a decoded status reply: the main window's positions, speeds and registers, the
// error line, the lamps of the main and input/output windows, the end of the runs started
// here, and the automatic-start mode.
void presentStatus(Session &s, const StatusReport &report);

// The error line for the highest error bit of an axis: its code ("208" + bit) and text,
// with the detail number when the detail's top bit is set.
QString axisErrorCode(int bit);
QString axisErrorText(const QString &axis, int bit, quint32 detail);

// Switches a lamp only when its state differs from the cached one.
void setLamp(Session &s, Lamp &lamp, bool &shown, bool on);

// INR: drive, pause, inputs, outputs, CN3 inputs and the automatic-start reports.
void presentAxisStatus(Session &s, const StatusReport &report);

} // namespace klx
