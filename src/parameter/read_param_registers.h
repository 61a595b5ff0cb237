#pragma once

#include "core/axis.h"
#include "parameter/param_registers.h"

namespace klx {

class Session;

// Reads the 32-bit registers 114..127 of the axis ("IXR X72".."IXR X7F") into `table`,
// advancing the progress bar by one per register. False on TransferCancel (silently) or
// after three unanswered attempts (message 146). The caller stops polling first.
bool ReadParamRegisters(Session &s, Axis axis, ParamRegisterTexts &table);

} // namespace klx
