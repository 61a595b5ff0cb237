/*
 * Maps an axis's parameter set onto the controller's parameter registers in both directions. Going
 * out, ParamRegisterValue packs the mode and home list items into their bit words, rounds
 * whole-number rows, and turns positions into 24-bit pulse counts or a range message;
 * paramWriteCommand then picks a 16-bit or a 32-bit write. Coming back, DecodeParamRegisters
 * splits the fourteen 8-digit read-back texts into the same items, rows and positions. The
 * register tables and bit layouts here must agree, since encoders and decoders read the same
 * words.
 */
#include "parameter/param_registers.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "parameter/scaling.h"
#include "protocol/commands.h"

namespace klx {

namespace {

// The signed 24-bit range a position's pulse count must fit; the test runs on the unrounded count.
constexpr double kMinPulses = -8388608;
constexpr double kMaxPulses = 8388607;
constexpr int kFirstPositionRow = 13;
constexpr int kPositionNameBase = 63; // text 63 + kind names the position parameter
constexpr int kMsgMinimumError = 148;
constexpr int kMsgMaximumError = 149;

// Register of each parameter row 0..18, looked up both ways by paramRowRegister and
// paramRegisterRow; rows 13..15 use 242, 244 and 246, the position registers.
constexpr int kRowRegisters[kParamRows] = {230, 232, 233, 234, 235, 236, 237, 238, 248, 249,
                                           250, 240, 239, 242, 244, 246, 251, 252, 254};

// Mode word bit of each mode item, and of home items 13..15.
constexpr int kModeItemBits[kModeItems] = {0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
// Home items 13..15 ride in bits 8..10 of the mode word, not the home word, which is why
// homeItemRegister sends them to register 228.
constexpr int kHomeItemModeBits[3] = {8, 9, 10};
// Home-search word bit of home items 0..12 (item 12 is a 3-bit field from bit 13).
constexpr int kHomeItemBits[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

// Where a whole-number row is read back: entry, high half or low half, mask.
struct RowSource
{
    int row;
    // Index into the read-back table, that is the 32-bit register minus 114.
    int entry;
    // True for the odd 16-bit register, held in the first four hexadecimal characters of the text;
    // false for the even one, in the last four.
    bool high;
    // Keeps only the bits the row can hold; 0x1FF passes at most 511, enough for row 0's limit of
    // 500.
    quint32 mask;
};
// Each entry is reg16 / 2 - 114 and high is reg16 being odd; for example row 2 travels in register
// 233, the high half of 116, so entry 2 with high true.
constexpr RowSource kRowSources[] = {
    {0, 1, false, 0x1FF},    {1, 2, false, 0x1FFF},  {2, 2, true, 0x1FFF},
    {3, 3, false, 0x1FFF},   {4, 3, true, 0x1FFF},   {5, 4, false, 0x1FFF},
    {6, 4, true, 0x1FFF},    {7, 5, false, 0x1FFF},  {12, 5, true, 0x1FFF},
    {11, 6, false, 0x1FFF},  {8, 10, false, 0xFFFF}, {9, 10, true, 0xFFFF},
    {10, 11, false, 0xFFFF}, {16, 11, true, 0xFFFF}, {17, 12, false, 0xFFFF},
    {18, 13, false, 0xFFFF},
};

// Characters first..first + count - 1 (counted from 1) read as hexadecimal.
std::optional<quint32> hexField(const QString &text, int first, int count)
{
    // A text too short for the field yields no value, so the caller keeps its target unchanged.
    if (text.size() < first - 1 + count)
        return std::nullopt;
    return parseHex(text.mid(first - 1, count));
}

void setBits(int *items, std::initializer_list<std::pair<int, int>> itemBits, quint32 v)
{
    for (const auto &[item, bit] : itemBits)
        items[item] = int((v >> bit) & 1);
}

// The mode word is the low half of register 114, characters 5..8: characters 7..8 give its bits
// 0..7, characters 5..6 its bits 8..15.
void decodeModeWord(ParamSet &p, int a, const QString &text)
{
    if (const auto low = hexField(text, 7, 2))
        setBits(p.ModeItem[a], {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, *low & 0x3F);
    if (const auto high = hexField(text, 5, 2)) {
        // High-byte bits 0..2 are word bits 8..10 and bits 3..7 are word bits 11..15, matching
        // kHomeItemModeBits and kModeItemBits.
        setBits(p.HomeItem[a], {{13, 0}, {14, 1}, {15, 2}}, *high);
        setBits(p.ModeItem[a], {{6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}, *high);
    }
}

// The home word is register 241, the high half of register 120, so it sits in characters 1..4 of
// table entry 6.
void decodeHomeWord(ParamSet &p, int a, const QString &text)
{
    if (const auto low = hexField(text, 3, 2))
        setBits(p.HomeItem[a], {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}},
                *low);
    if (const auto high = hexField(text, 1, 2)) {
        // High-byte bit 1, word bit 9, belongs to no item and is skipped.
        setBits(p.HomeItem[a], {{8, 0}, {9, 2}, {10, 3}, {11, 4}}, *high);
        // Item 12 is the three-bit DCC width from word bits 13..15, an index 0..7 into its list.
        p.HomeItem[a][12] = int((*high & 0xE0) >> 5);
    }
}

void decodeWholeRows(ParamSet &p, int a, const ParamRegisterTexts &table)
{
    for (const RowSource &s : kRowSources) {
        if (const auto v = hexField(table[s.entry], s.high ? 1 : 5, 4))
            p.ParamTable[s.row][a] = double(*v & s.mask);
    }
}

// Positions come back as 24 bits; they are held in user units rounded as shown.
void decodePositions(ParamSet &p, Axis axis, const ParamRegisterTexts &table)
{
    for (int k = 0; k < 3; ++k) {
        const auto v = hexField(table[7 + k], 3, 6);
        if (!v)
            continue;
        // Sign extension comes first, so 0xFFFFFF reads as -1 pulse before conversion.
        const double user = FromPulses(p, axis, double(signExtend24(*v)));
        const QString shown = FormatUserValue(p, axis, user);
        // The table keeps the value as displayed, so it matches what the window shows; if the
        // shown text does not parse back, the unrounded value is kept.
        p.ParamTable[kFirstPositionRow + k][axis] = parseNumber(shown).value_or(user);
    }
}

} // namespace

const std::array<int, kParamWrites> &ParamDownloadRegisters()
{
    static const std::array<int, kParamWrites> registers = {228, 230, 232, 233, 234, 235, 236,
                                                            237, 238, 239, 240, 241, 242, 244,
                                                            246, 248, 249, 250, 251, 252, 254};
    return registers;
}

int paramRowRegister(int row)
{
    return (row >= 0 && row < kParamRows) ? kRowRegisters[row] : -1;
}

int paramRegisterRow(int reg16)
{
    for (int row = 0; row < kParamRows; ++row) {
        if (kRowRegisters[row] == reg16)
            return row;
    }
    return -1;
}

bool isPositionRegister(int reg16)
{
    return reg16 == 242 || reg16 == 244 || reg16 == 246;
}

int modeItemRegister(int)
{
    return kModeWordRegister;
}

int homeItemRegister(int item)
{
    return item >= 13 ? kModeWordRegister : kHomeWordRegister;
}

quint16 ModeWord(const ParamSet &params, Axis axis)
{
    quint32 w = 0;
    // Each item's value is its list position shifted to its bit; adding acts as OR while values
    // stay within their bit widths.
    for (int item = 0; item < kModeItems; ++item)
        w += quint32(params.ModeItem[axis][item]) << kModeItemBits[item];
    for (int k = 0; k < 3; ++k)
        w += quint32(params.HomeItem[axis][13 + k]) << kHomeItemModeBits[k];
    return quint16(w);
}

quint16 HomeWord(const ParamSet &params, Axis axis)
{
    quint32 w = 0;
    for (int item = 0; item <= 12; ++item)
        w += quint32(params.HomeItem[axis][item]) << kHomeItemBits[item];
    return quint16(w);
}

ParamPulses paramPulses(const ParamSet &params, int kind, Axis axis, double value)
{
    const double exact = ToPulses(params, axis, value);
    // Because the unrounded count is tested, 8388607.4 passes and rounds to 8388607, while
    // 8388607.6 fails with the maximum message.
    if (exact >= kMinPulses && exact <= kMaxPulses)
        return {qint32(roundHalfEven(exact)), {}};
    const int limit = exact > kMaxPulses ? kMsgMaximumError : kMsgMinimumError;
    // Kinds 1..3 pick texts 64..66, the names of the three position rows.
    return {std::nullopt, Str(kPositionNameBase + kind) + QStringLiteral(" : ") + Str(limit)};
}

ParamPulses ParamRegisterValue(const ParamSet &params, Axis axis, int reg16)
{
    if (reg16 == kModeWordRegister)
        return {ModeWord(params, axis), {}};
    if (reg16 == kHomeWordRegister)
        return {HomeWord(params, axis), {}};
    const int row = paramRegisterRow(reg16);
    // Registers outside the row table carry nothing and give 0.
    if (row < 0)
        return {0, {}};
    const double value = params.ParamTable[row][axis];
    if (isPositionRegister(reg16))
        return paramPulses(params, row - kFirstPositionRow + 1, axis, value);
    // Halves round to even, so 2.5 sends 2 and 3.5 sends 4.
    return {qint32(roundHalfEven(value)), {}};
}

QString paramWriteCommand(Axis axis, int reg16, qint32 value)
{
    if (isPositionRegister(reg16))
        return cmd::ixs(axis, reg16 / 2, toTwosComplement32(value));
    // The value is cut to its low 16 bits for a 16-bit register.
    return cmd::ihs(axis, reg16, quint16(quint32(value)));
}

QString paramReadCommand(Axis axis, int reg32)
{
    return cmd::ixr(axis, reg32);
}

void DecodeParamRegisters(ParamSet &params, Axis axis, const ParamRegisterTexts &table)
{
    // Entry 0 is register 114, whose low half is the mode word; entry 6 is register 120, holding
    // the home word.
    decodeModeWord(params, axis, table[0]);
    decodeHomeWord(params, axis, table[6]);
    decodeWholeRows(params, axis, table);
    decodePositions(params, axis, table);
}

} // namespace klx
