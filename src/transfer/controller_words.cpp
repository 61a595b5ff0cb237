/*
 * Finds the registers whose words, as an upload read them, differ from what the tables would
 * write. compareWords walks X and Y and, for each part that was read, encodes every program
 * register or every downloadable parameter register and records a WordMismatch. The text functions
 * then name each register and format its words for the warning shown after an upload.
 */
#include "transfer/controller_words.h"

#include "core/numbers.h"

namespace klx {

namespace {

constexpr quint32 kPositionBits = 0x00FFFFFFu;
constexpr qsizetype kWarningNames = 8;

void comparePrograms(QList<WordMismatch> &out, Axis axis,
                     const std::array<quint32, kRegisterCount> &words, const ParamSet &params,
                     const ProgramTable &program)
{
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        const quint32 written = EncodeRegister(program, params, axis, reg);
        // Program registers are compared with all 32 bits.
        if (written != words[reg])
            out.append({axis, false, reg, words[reg], written});
    }
}

// The 16-bit register as read: the low or high half of its 32-bit register. Positions are
// whole 32-bit registers.
std::optional<quint32> readValue(const ParamRegisterTexts &texts, int reg16)
{
    const std::optional<quint32> word = parseHex(texts[reg16 / 2 - kFirstParamRegister32]);
    if (!word || isPositionRegister(reg16))
        return word;
    // The texts hold 32-bit registers, and an odd 16-bit number takes the upper half: with the
    // word 0x12345678, register 0xE5 gives 0x1234 and 0xE4 gives 0x5678.
    return reg16 % 2 ? *word >> 16 : *word & 0xFFFFu;
}

// The controller keeps a position in 24 bits (a read gives them without the sign's
// extension), so only those are compared; the other registers with all 16 bits.
bool sameValue(int reg16, quint32 read, quint32 written)
{
    if (isPositionRegister(reg16))
        return (read & kPositionBits) == (written & kPositionBits);
    return read == (written & 0xFFFFu);
}

void compareParams(QList<WordMismatch> &out, Axis axis, const ParamRegisterTexts &texts,
                   const ParamSet &params)
{
    for (int reg16 : ParamDownloadRegisters()) {
        const std::optional<quint32> read = readValue(texts, reg16);
        // A word that did not parse is skipped, not reported.
        if (!read)
            continue;
        const ParamPulses value = ParamRegisterValue(params, axis, reg16);
        const bool position = isPositionRegister(reg16);
        // A value with no pulses cannot be written, and that is itself recorded as a mismatch.
        const std::optional<quint32> written =
            value.pulses ? std::optional<quint32>(position ? toTwosComplement32(*value.pulses)
                                                           : quint32(*value.pulses) & 0xFFFFu)
                         : std::nullopt;
        if (!written || !sameValue(reg16, *read, *written))
            out.append({axis, true, position ? reg16 / 2 : reg16, *read, written});
    }
}

bool isPositionMismatch(const WordMismatch &m)
{
    // Position mismatches carry 32-bit numbers, which lie below the end of the 32-bit block;
    // 16-bit numbers such as E4 lie above it.
    return m.parameter && m.reg < kFirstParamRegister32 + kParamRegisters32;
}

} // namespace

QList<WordMismatch> compareWords(const ControllerWords &read, const ParamSet &params,
                                 const ProgramTable &program)
{
    QList<WordMismatch> out;
    for (Axis axis : {AxisX, AxisY}) {
        if (read.params[axis])
            compareParams(out, axis, *read.params[axis], params);
        if (read.program[axis])
            comparePrograms(out, axis, *read.program[axis], params, program);
    }
    return out;
}

QString registerName(const WordMismatch &m)
{
    if (m.parameter)
        return QStringLiteral("%1 parameter register %2")
            .arg(axisText(m.axis), toHex(quint32(m.reg)));
    // Program registers are numbered in decimal, parameter registers in hexadecimal.
    return QStringLiteral("%1 REG %2").arg(axisText(m.axis)).arg(m.reg);
}

QString wordText(const WordMismatch &m, quint32 word)
{
    const bool halfWord = m.parameter && !isPositionMismatch(m);
    return toHex(word, halfWord ? 4 : 8);
}

QString describeMismatch(const WordMismatch &m)
{
    const QString written =
        m.written ? QStringLiteral("a download writes %1").arg(wordText(m, *m.written))
                  : QStringLiteral("a download cannot write it");
    return QStringLiteral("%1 holds %2; %3")
        .arg(registerName(m), wordText(m, m.controller), written);
}

QString unkeptWordsWarning(const QList<WordMismatch> &unkept)
{
    QStringList lines{QStringLiteral("The controller holds words that the tool cannot keep: a "
                                     "download of these values would write other words.")};
    // At most eight mismatches are named; with 11 the text ends in "... and 3 more."
    for (qsizetype i = 0; i < unkept.size() && i < kWarningNames; ++i)
        lines << describeMismatch(unkept[i]);
    if (unkept.size() > kWarningNames)
        lines << QStringLiteral("... and %1 more.").arg(unkept.size() - kWarningNames);
    return lines.join(QLatin1Char('\n'));
}

} // namespace klx
