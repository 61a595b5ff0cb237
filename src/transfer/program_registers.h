#pragma once

#include "core/axis.h"
#include "program/register_word.h"

#include <array>

namespace klx {

struct TransferContext;

// Reads the 64 registers of the axis ("IXR X0".."IXR X3F") into `result`, advancing the
// progress by one per register. False on a cancel (silently), after three unanswered tries
// (message 146), or when the operator stops after a register that could not be read. The
// caller stops polling and clears TransferCancel first. `words`, when given, receives each
// register's word as read (a register the operator let pass unread keeps the empty word).
bool ReadAxisProgram(TransferContext &t, Axis axis, AxisProgram &result,
                     std::array<quint32, kRegisterCount> *words = nullptr);

// The 64 program registers of the axis, from the program table.
bool DownloadProgram(TransferContext &t, Axis axis);

// Writes register regNo of the axis from the program table ("IXS X5,C5000010"): true when
// the controller acknowledged it; false after three unanswered tries (with message 147) or
// on a cancel (silently). The caller stops polling and clears TransferCancel first.
bool WriteRegister(TransferContext &t, Axis axis, int regNo);

} // namespace klx
