#pragma once

#include "core/axis.h"

namespace klx {

class Session;

// Writes register regNo of the axis from the program table ("IXS X5,C5000010"): true when
// the controller acknowledged it; false after three unanswered tries (with message 147) or
// on TransferCancel (silently). The caller stops polling and clears TransferCancel first.
bool WriteRegister(Session &s, Axis axis, int regNo);

} // namespace klx
