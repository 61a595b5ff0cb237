/*
 * Holds one axis's working settings as plain fields filled by fromRegisters. The accessors read
 * single bits of modeWord and homeWord. The defaults of 1 keep speeds and the multiplier nonzero
 * before any registers are loaded.
 */
#pragma once

#include <QtGlobal>

#include <array>

namespace klxsim {

class RegisterFile;

// The working settings of one axis, read from its committed parameter block.
struct AxisSettings
{
    quint16 modeWord = 0;
    quint16 homeWord = 0;
    int multiplier = 1;
    int accelRate = 1;
    int decelRate = 1;
    int startSpeed = 1;
    std::array<int, 4> driveSpeed{1, 1, 1, 1};
    int homeHighSpeed = 1;
    int homeLowSpeed = 1;
    qint32 homeOffset = 0;
    qint32 softLimitPlus = 0;
    qint32 softLimitMinus = 0;
    std::array<int, 3> postTimer{0, 0, 0};
    int endPulseWidth = 0;

    static AxisSettings fromRegisters(const RegisterFile &regs);

    // Pulses per second of a speed value.
    int pps(int speedValue) const { return qMax(1, speedValue) * multiplier; }
    bool limitSlowStop() const { return modeWord & 0x0001; }
    bool limitActiveHigh() const { return modeWord & 0x0002; }
    bool inposActiveHigh() const { return modeWord & 0x0008; }
    bool alarmEnabled() const { return modeWord & 0x0010; }
    bool alarmActiveHigh() const { return modeWord & 0x0020; }
    // Stop inputs 0, 1 and 2 use bits 0x0100, 0x0200 and 0x0400.
    bool stopActiveHigh(int n) const { return modeWord & (0x0100 << n); }
    bool decelByDecelRate() const { return modeWord & 0x1000; }
    // Unlike the other flags, soft limits are on when bit 0x2000 is clear.
    bool softLimitEnabled() const { return !(modeWord & 0x2000); }
    bool powerOnHomeSearch() const { return modeWord & 0x4000; }
    bool powerOnProgram() const { return modeWord & 0x8000; }

    // Home-search steps 0 to 3.
    bool homeStepEnabled(int step) const { return homeWord & (1 << (2 * step)); }
    // Each home step takes two bits of homeWord: bit 2·step enables it and the bit above it makes
    // the step go negative. For example, step 2 uses 0x10 and 0x20.
    int homeStepDirection(int step) const { return (homeWord & (2 << (2 * step))) ? -1 : 1; }
    bool homePositionClear() const { return homeWord & 0x0100; }
    bool homeUsesLimits() const { return homeWord & 0x0400; }
};

} // namespace klxsim
