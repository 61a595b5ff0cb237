#pragma once

#include <QtGlobal>

#include <array>

namespace klxsim {

// The register space of one axis: 32-bit registers 00-7F, of which 00-3F hold the program
// and 72-7F the parameter block. The 16-bit register 2n is the low half of the 32-bit
// register n, 2n + 1 its high half.
class RegisterFile
{
public:
    static constexpr int kProgramRegisters = 64;
    static constexpr int kParamFirst = 0x72;
    static constexpr int kParamLast = 0x7F;
    static constexpr int kCount = 0x80;
    static constexpr quint32 kEmptyWord = 0xFFFFFFFFu;

    RegisterFile();

    static bool exists32(int reg);
    static bool exists16(int reg);

    quint32 read32(int reg) const;
    void write32(int reg, quint32 value);
    quint16 read16(int reg) const;
    void write16(int reg, quint16 value);

    void loadParameterDefaults();
    void copyParametersFrom(const RegisterFile &other);

private:
    std::array<quint32, kCount> regs_{};
};

} // namespace klxsim
