#pragma once

#include "core/axis.h"
#include "program/register_word.h"

namespace klx {

class Session;

// Reads the 64 registers of the axis ("IXR X0".."IXR X3F") into `result`, advancing the
// progress bar by one per register. False on TransferCancel (silently), after three
// unanswered tries (message 146), or when the operator stops after a register that could
// not be decoded. The caller stops polling and clears TransferCancel first.
bool ReadAxisProgram(Session &s, Axis axis, AxisProgram &result);

} // namespace klx
