#pragma once

#include "core/view_state.h"
#include "parameter/param_set.h"
#include "protocol/status_decode.h"

#include <QString>

namespace klx {

class Session;

// INR status word 1: the axis drives, its program pauses; word 2: the controller reports a
// program or a home search running on the axis.
inline constexpr quint32 kDriveBit = 0x800;
inline constexpr quint32 kPauseBit = 0x1000;
inline constexpr quint32 kProgramReport = 0x8000;
inline constexpr quint32 kHomeReport = 0x4000;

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

// The sensor inputs (bit 0 Stop0 .. 7 EMG) that INR status word 1 shows active, at the
// levels the axis's parameters set: the input lamps' states.
quint8 activeInputs(const ParamSet &params, int axis, quint32 statusWord);

// INR: drive, pause, inputs, outputs, CN3 inputs and the automatic-start reports.
void presentAxisStatus(Session &s, const StatusReport &report);

} // namespace klx
