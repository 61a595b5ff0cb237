#pragma once

#include "core/axis.h"

#include <QtGlobal>

namespace klx {

class Session;

// Formats and sends the write command of one 16-bit parameter register.
bool SendParamRegister(Session &s, Axis axis, int reg16, qint32 value);
// Writes one register of the axis's parameter set; true when acknowledged within three
// attempts, false after message 151, or (after its message) for a position that no longer
// fits the pulse range, which is then not written at all.
bool WriteParamRegister(Session &s, Axis axis, int reg16);
// Stops polling, writes the register and commits it with "SET"; polling restarts when on
// line. Used by the parameter window for every single change.
bool SetParameter(Session &s, Axis axis, int reg16);

} // namespace klx
