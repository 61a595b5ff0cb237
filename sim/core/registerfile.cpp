#include "registerfile.h"

namespace klxsim {

namespace {

// The parameter block as it leaves the factory, one word per register 72 to 7F.
constexpr std::array<quint32, 14> kParameterDefaults = {
    0x00002000u, // 72: mode word, software limit off
    0x0000000Au, // 73: speed multiplier 10
    0x01900190u, // 74: deceleration 400 | acceleration 400
    0x000A0032u, // 75: drive speed 1 = 10 | start speed 50
    0x03E80064u, // 76: drive speed 3 = 1000 | drive speed 2 = 100
    0x03E81F40u, // 77: home high speed 1000 | drive speed 4 = 8000
    0x010A0014u, // 78: home-search word | home low speed 20
    0x00000064u, // 79: home search offset 100
    0x007FFFFFu, // 7A: software limit + 8388607
    0xFF800000u, // 7B: software limit - -8388608
    0x0064000Au, // 7C: post timer 2 = 100 | post timer 1 = 10
    0x006403E8u, // 7D: end pulse width 100 | post timer 3 = 1000
    0x000003E8u, // 7E: pulse scale numerator 1000
    0x000003E8u, // 7F: pulse scale denominator 1000
};

} // namespace

RegisterFile::RegisterFile()
{
    regs_.fill(0);
    for (int r = 0; r < kProgramRegisters; ++r)
        regs_[r] = kEmptyWord;
    loadParameterDefaults();
}

bool RegisterFile::exists32(int reg)
{
    return (reg >= 0 && reg < kProgramRegisters) || (reg >= kParamFirst && reg <= kParamLast);
}

bool RegisterFile::exists16(int reg)
{
    return reg >= 0 && exists32(reg / 2);
}

quint32 RegisterFile::read32(int reg) const
{
    return exists32(reg) ? regs_[reg] : 0;
}

void RegisterFile::write32(int reg, quint32 value)
{
    if (exists32(reg))
        regs_[reg] = value;
}

quint16 RegisterFile::read16(int reg) const
{
    const quint32 word = read32(reg / 2);
    return quint16((reg % 2) ? (word >> 16) : (word & 0xFFFFu));
}

void RegisterFile::write16(int reg, quint16 value)
{
    if (!exists16(reg))
        return;
    quint32 &word = regs_[reg / 2];
    if (reg % 2)
        word = (word & 0x0000FFFFu) | (quint32(value) << 16);
    else
        word = (word & 0xFFFF0000u) | value;
}

void RegisterFile::loadParameterDefaults()
{
    for (int i = 0; i < int(kParameterDefaults.size()); ++i)
        regs_[kParamFirst + i] = kParameterDefaults[i];
}

void RegisterFile::copyParametersFrom(const RegisterFile &other)
{
    for (int r = kParamFirst; r <= kParamLast; ++r)
        regs_[r] = other.regs_[r];
}

} // namespace klxsim
