#pragma once

#include "core/axis.h"
#include "parameter/param_registers.h"

#include <QtGlobal>

namespace klx {

struct TransferContext;

// Reads the 32-bit registers 114..127 of the axis ("IXR X72".."IXR X7F") into `table`,
// advancing the progress by one per register. False on a cancel (silently), after three
// unanswered attempts (message 146), or when the operator stops after an unreadable value.
// The caller stops polling first.
bool ReadParamRegisters(TransferContext &t, Axis axis, ParamRegisterTexts &table);

// The 21 parameter registers of the axis, in register order (no "SET"). A position that no
// longer fits the pulse range is reported and skipped: the controller keeps its value.
bool DownloadParams(TransferContext &t, Axis axis);

// Formats and sends the write command of one 16-bit parameter register.
bool SendParamRegister(TransferContext &t, Axis axis, int reg16, qint32 value);
// Writes one register of the axis's parameter set; true when acknowledged within three
// attempts, false after message 151, or (after its message) for a position that no longer
// fits the pulse range, which is then not written at all.
bool WriteParamRegister(TransferContext &t, Axis axis, int reg16);
// Stops polling, writes the register and commits it with "SET"; polling restarts when on
// line. Used by the parameter window for every single change.
bool SetParameter(TransferContext &t, Axis axis, int reg16);

} // namespace klx
