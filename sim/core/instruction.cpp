/*
 * Decodes one 32-bit program register word into an Instruction. A clear top bit means a move whose
 * low 24 bits are a signed position. Four command bytes mean HOM, and any other byte goes through
 * the switch of special commands. Field checks give Invalid instead of a partly valid instruction.
 */
#include "instruction.h"

#include "wire.h"

namespace klxsim {

namespace {

using Op = Instruction::Op;

Instruction move(quint32 word)
{
    Instruction in;
    in.op = (word & 0x01000000u) ? Op::Abs : Op::Inc;
    // Bit 24 picks ABS or INC, bits 25-26 the drive speed, 27-28 the post timer, bit 29 the end
    // pulse and bit 30 both axes.
    in.position = wire::signExtend24(word);
    in.speed = int((word >> 25) & 3);
    in.timer = int((word >> 27) & 3);
    in.endPulse = word & 0x20000000u;
    in.both = word & 0x40000000u;
    return in;
}

Instruction withFields(Op op, int number, int value, bool valid)
{
    Instruction in;
    in.op = valid ? op : Op::Invalid;
    in.number = number;
    in.value = value;
    return in;
}

Instruction special(quint32 word, bool twoAxis)
{
    const quint32 cmd = word >> 24;
    const int mid = int((word >> 16) & 0xFF);
    const int low = int(word & 0xFFFF);
    switch (cmd) {
    case 0xC0:
        return withFields(Op::Nop, 0, 0, true);
    case 0xC2:
        return withFields(Op::Ijp, mid, low, validInputNumber(mid, twoAxis) && low < 64);
    case 0xC3:
        // For OUT, the low seven bits of the middle byte are the output number and its top bit is
        // the state.
        return withFields(Op::Out, mid & 0x7F, mid >> 7, validOutputNumber(mid & 0x7F, twoAxis));
    case 0xC4:
        return withFields(Op::Otp, mid, low, validOutputNumber(mid, twoAxis));
    case 0xC5:
        return withFields(Op::Jmp, 0, low, low < 64);
    case 0xC6:
        return withFields(Op::Rep, 0, mid, mid >= 1);
    case 0xC7:
        return withFields(Op::Rpe, 0, 0, true);
    case 0xC8:
        return withFields(Op::Tim, 0, low, true);
    case 0xDF:
        return withFields(Op::End, 0, 0, true);
    default:
        // Unknown command bytes give a default Instruction, whose op is Invalid.
        return {};
    }
}

} // namespace

Instruction Instruction::decode(quint32 word, bool twoAxis)
{
    if (!(word & 0x80000000u))
        return move(word);
    const quint32 cmd = word >> 24;
    // The four HOM bytes differ only in bits 28 and 29, which carry the both-axes and end-pulse
    // flags.
    if (cmd == 0xC1 || cmd == 0xD1 || cmd == 0xE1 || cmd == 0xF1) {
        Instruction in;
        in.op = Op::Hom;
        in.endPulse = word & 0x20000000u;
        in.both = word & 0x10000000u;
        return in;
    }
    return special(word, twoAxis);
}

bool validInputNumber(int number, bool twoAxis)
{
    if (number >= 0 && number <= 3)
        return true;
    if (number >= 10 && number <= 13)
        return twoAxis;
    // Inputs 20-24 are accepted on either model.
    return number >= 20 && number <= 24;
}

bool validOutputNumber(int number, bool twoAxis)
{
    return number == 0 || (twoAxis && number == 10);
}

} // namespace klxsim
