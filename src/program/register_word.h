#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace klx {

// The word of an empty register.
inline constexpr quint32 kEmptyRegisterWord = 0xFFFFFFFFu;

// The 32-bit word the controller keeps for register regNo of the axis, from the table's
// cells; positions go through the axis's pulse scale. Never fails: texts that do not read
// as numbers count as 0, unknown commands give the empty register word.
quint32 EncodeRegister(const ProgramTable &table, const ParamSet &params, Axis axis, int regNo);

// The field texts of a register word (up to 8 hexadecimal digits); positions in pulses.
// Nothing when the text is not hexadecimal.
std::optional<RegisterFields> DecodeRegister(const QString &hex);

// The decoded registers of one axis, as read from the controller.
using AxisProgram = std::array<RegisterFields, kRegisterCount>;

// Puts a read axis program into the table: texts trimmed, ABS/INC positions converted from
// pulses to user units of the axis.
void StoreAxisProgram(ProgramTable &table, const ParamSet &params, Axis axis,
                      const AxisProgram &program);

} // namespace klx
