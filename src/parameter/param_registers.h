#pragma once

#include "core/axis.h"
#include "core/prompter.h"
#include "parameter/param_set.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace klx {

// 16-bit registers of an axis's parameter block (228..255); the 32-bit registers 114..127
// hold them in pairs, 2n in the low half and 2n + 1 in the high half.
inline constexpr int kModeWordRegister = 228;
inline constexpr int kHomeWordRegister = 241;
inline constexpr int kFirstParamRegister32 = 114;
inline constexpr int kParamRegisters32 = 14;
inline constexpr int kParamWrites = 21;

// The texts read from registers 114..127 of one axis (8 hexadecimal digits each).
using ParamRegisterTexts = std::array<QString, kParamRegisters32>;

// The 21 registers a parameter download writes, in order.
const std::array<int, kParamWrites> &ParamDownloadRegisters();
// The 16-bit register a parameter row travels in; the register's row, or -1.
int paramRowRegister(int row);
int paramRegisterRow(int reg16);
// Registers 242, 244, 246 hold positions and are written as whole 32-bit registers.
bool isPositionRegister(int reg16);
// The 16-bit register a mode item (0..10) or home item (0..15) travels in.
int modeItemRegister(int item);
int homeItemRegister(int item);

quint16 ModeWord(const ParamSet &params, Axis axis);
quint16 HomeWord(const ParamSet &params, Axis axis);

// Pulses of a position parameter (kind 1 Home Search Offset, 2 Soft Ware Limit +,
// 3 Soft Ware Limit -); out of the 24-bit range: the message (name " : Maximum Error" or
// " : Minimum Error") is returned instead.
struct ParamPulses
{
    std::optional<qint32> pulses;
    QString error;
};
ParamPulses paramPulses(const ParamSet &params, int kind, Axis axis, double value);

// The value of one 16-bit register from the axis's parameter set; 0 for registers that carry
// nothing; for a position out of range, no value and the message that says why.
ParamPulses ParamRegisterValue(const ParamSet &params, Axis axis, int reg16);
// "IHS XE6,000A" or, for the positions, "IXS X79,00000064".
QString paramWriteCommand(Axis axis, int reg16, qint32 value);
// "IXR X72".."IXR X7F".
QString paramReadCommand(Axis axis, int reg32);

// Read-back texts into the axis's parameter set; a field that does not read keeps its target.
void DecodeParamRegisters(ParamSet &params, Axis axis, const ParamRegisterTexts &table);

} // namespace klx
