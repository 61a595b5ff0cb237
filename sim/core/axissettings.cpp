/*
 * Builds one axis's settings from its register file. Speeds and other words come from 16-bit
 * registers 0xE4 to 0xFB; the home offset and soft limits come from sign-extended 24-bit values at
 * 0x79 to 0x7B.
 */
#include "axissettings.h"

#include "registerfile.h"
#include "wire.h"

namespace klxsim {

namespace {

int speedValue(quint16 raw)
{
    // Keeps the low 13 bits and never returns less than 1, so a zero register still yields speed
    // value 1.
    return qMax(1, int(raw & 0x1FFF));
}

} // namespace

AxisSettings AxisSettings::fromRegisters(const RegisterFile &regs)
{
    AxisSettings s;
    s.modeWord = regs.read16(0xE4);
    // The multiplier keeps the low 9 bits, also at least 1.
    s.multiplier = qMax(1, int(regs.read16(0xE6) & 0x1FF));
    s.accelRate = speedValue(regs.read16(0xE8));
    s.decelRate = speedValue(regs.read16(0xE9));
    s.startSpeed = speedValue(regs.read16(0xEA));
    for (int i = 0; i < 4; ++i)
        s.driveSpeed[i] = speedValue(regs.read16(0xEB + i));
    s.homeHighSpeed = speedValue(regs.read16(0xEF));
    s.homeLowSpeed = speedValue(regs.read16(0xF0));
    s.homeWord = regs.read16(0xF1);
    s.homeOffset = wire::signExtend24(regs.read32(0x79));
    s.softLimitPlus = wire::signExtend24(regs.read32(0x7A));
    s.softLimitMinus = wire::signExtend24(regs.read32(0x7B));
    for (int i = 0; i < 3; ++i)
        s.postTimer[i] = regs.read16(0xF8 + i);
    s.endPulseWidth = regs.read16(0xFB);
    return s;
}

} // namespace klxsim
