/*
 * Checks the conversion between a ParamSet and the controller's parameter registers in both
 * directions. The fixture's command helper asks ParamRegisterValue for the pulse value of one
 * 16-bit register and builds the write text with paramWriteCommand, recording the error text
 * whenever no value comes back. Decoding tests start from defaultTexts, change single entries and
 * run DecodeParamRegisters on one axis. The last test models the controller's 32-bit registers,
 * fills them from every download register and decodes them again to show a round trip.
 */
#include "parameter/param_registers.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

struct ParamRegisterFixture : ::testing::Test
{
    ParamSet params;
    QStringList errors; // what the encoder said went wrong, in order

    // Returns an empty string when no pulses come back, so a test can compare the command and
    // still check the collected errors afterwards; errors are appended in call order.
    QString command(Axis axis, int reg)
    {
        const ParamPulses v = ParamRegisterValue(params, axis, reg);
        if (!v.pulses)
            errors << v.error;
        return v.pulses ? paramWriteCommand(axis, reg, *v.pulses) : QString();
    }
};

// Read-back texts of the default parameter set.
ParamRegisterTexts defaultTexts()
{
    // Fourteen 32-bit texts, one per register pair, as eight upper-case hex digits; for example
    // "010A0014" holds 0x010A from register 241 in the high half and 0x0014 from register 240 in
    // the low half.
    return {"00002000", "0000000A", "01900190", "000A0032", "03E80064", "03E81F40", "010A0014",
            "00000064", "007FFFFF", "FF800000", "0064000A", "006403E8", "000003E8", "000003E8"};
}

} // namespace

TEST_F(ParamRegisterFixture, DefaultsGiveTheDocumentedCommands)
{
    // Even registers fill the low half of a 32-bit pair and odd ones the high half, so 233 and 232
    // split "01900190". The IHS commands name the register in hex (228 is E4) with four digits;
    // the IXS commands take a whole pair, name it by reg / 2 (242 gives 79) and carry eight
    // digits, which is why 243, 245 and 247 have no entry.
    const std::pair<int, QString> x[] = {
        {228, "IHS XE4,2000"},     {230, "IHS XE6,000A"},     {232, "IHS XE8,0190"},
        {233, "IHS XE9,0190"},     {234, "IHS XEA,0032"},     {235, "IHS XEB,000A"},
        {236, "IHS XEC,0064"},     {237, "IHS XED,03E8"},     {238, "IHS XEE,1F40"},
        {239, "IHS XEF,03E8"},     {240, "IHS XF0,0014"},     {241, "IHS XF1,010A"},
        {242, "IXS X79,00000064"}, {244, "IXS X7A,007FFFFF"}, {246, "IXS X7B,FF800000"},
        {248, "IHS XF8,000A"},     {249, "IHS XF9,0064"},     {250, "IHS XFA,03E8"},
        {251, "IHS XFB,0064"},     {252, "IHS XFC,03E8"},     {254, "IHS XFE,03E8"},
    };
    for (const auto &[reg, text] : x)
        EXPECT_EQ(command(AxisX, reg), text) << reg;
    EXPECT_EQ(command(AxisY, 254), "IHS YFE,03E8");
    // Item 3 is bit 3 of the home word, so clearing it takes 0x010A to 0x0102.
    params.HomeItem[AxisY][3] = 0; // Step 2 Direction "+"
    EXPECT_EQ(command(AxisY, 241), "IHS YF1,0102");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ParamRegisterFixture, DownloadOrderIsTheRegisterMapInOrder)
{
    const auto &order = ParamDownloadRegisters();
    const std::array<int, 21> expected = {228, 230, 232, 233, 234, 235, 236, 237, 238, 239, 240,
                                          241, 242, 244, 246, 248, 249, 250, 251, 252, 254};
    EXPECT_EQ(order, expected);
    // paramRowRegister and paramRegisterRow must be inverses over every row.
    for (int row = 0; row < kParamRows; ++row)
        EXPECT_EQ(paramRegisterRow(paramRowRegister(row)), row);
    // Row 11 (low speed, default 20 = 0x14) goes to 240 and row 12 (high speed, 1000 = 0x3E8) to
    // 239, matching the commands in the first test.
    EXPECT_EQ(paramRowRegister(11), 240) << "home search low and high speed are crossed";
    EXPECT_EQ(paramRowRegister(12), 239);
}

TEST_F(ParamRegisterFixture, ModeAndHomeWords)
{
    struct Case
    {
        const char *name;
        std::function<void(ParamSet &)> change;
        quint16 mode;
        quint16 home;
    };
    // Default mode word 0x2000 and home word 0x010A; each case changes one group of items and
    // shows where its bits land.
    const Case cases[] = {
        {"defaults", [](ParamSet &) {}, 0x2000, 0x010A},
        {"DCC Width 20000", [](ParamSet &p) { p.HomeItem[0][12] = 7; }, 0x2000, 0xE10A},
        {"nSTOP levels in the mode word",
         [](ParamSet &p) { p.HomeItem[0][13] = p.HomeItem[0][14] = p.HomeItem[0][15] = 1; }, 0x2700,
         0x010A},
        {"every mode item set",
         [](ParamSet &p) {
             for (int &i : p.ModeItem[0])
                 i = 1;
         },
         0xF83F, 0x010A},
        {"every two-way home item set",
         [](ParamSet &p) {
             for (int i = 0; i <= 11; ++i)
                 p.HomeItem[0][i] = 1;
         },
         0x2000, 0x1DFF},
        {"home step 1 direction only",
         [](ParamSet &p) {
             for (int i = 0; i <= 12; ++i)
                 p.HomeItem[0][i] = 0;
             p.HomeItem[0][1] = 1;
             // Only items 1 and 8 set gives bits 1 and 8, 0x0102.
             p.HomeItem[0][8] = 1;
         },
         0x2000, 0x0102},
    };
    for (const Case &c : cases) {
        // A fresh ParamSet per case keeps one case's changes out of the next.
        ParamSet p;
        c.change(p);
        EXPECT_EQ(ModeWord(p, AxisX), c.mode) << c.name;
        EXPECT_EQ(HomeWord(p, AxisX), c.home) << c.name;
        EXPECT_EQ(ModeWord(p, AxisY), 0x2000) << c.name << ": Y is not touched";
    }
}

TEST_F(ParamRegisterFixture, PositionOutOfRangeSaysWhyAndWritesNothing)
{
    // 8388607 is 2^23 - 1, the largest signed 24-bit value, and still encodes.
    params.ParamTable[14][AxisX] = 8388607;
    EXPECT_EQ(command(AxisX, 244), "IXS X7A,007FFFFF");
    // Row 17 is the pulse scale numerator; 2000 against the default denominator of 1000 doubles
    // the pulses, so the same limit no longer fits and no command is built.
    params.ParamTable[17][AxisX] = 2000;
    EXPECT_EQ(command(AxisX, 244), "");
    // Below -8388608 fails with the Minimum error even though the value is only 0.6 past it.
    params.ParamTable[15][AxisY] = -8388608.6;
    EXPECT_EQ(command(AxisY, 246), "");
    params.ParamTable[13][AxisY] = 8388607.4; // rounds into the range but is outside
    EXPECT_EQ(command(AxisY, 242), "");
    // One error per empty command, in the order the commands were asked for.
    EXPECT_EQ(errors,
              QStringList({"Soft Ware Limit + : Maximum Error", "Soft Ware Limit - : Minimum Error",
                           "Home Search Offset : Maximum Error"}));
}

TEST_F(ParamRegisterFixture, PositionsRoundHalfToEven)
{
    // 2.5 goes to 2 and -3.5 to -4, written as 32-bit two's complement FFFFFFFC.
    params.ParamTable[13][AxisX] = 2.5;
    params.ParamTable[14][AxisX] = -3.5;
    EXPECT_EQ(command(AxisX, 242), "IXS X79,00000002");
    EXPECT_EQ(command(AxisX, 244), "IXS X7A,FFFFFFFC");
}

TEST_F(ParamRegisterFixture, LongValuesKeepTheirLastFourDigits)
{
    params.ParamTable[8][AxisX] = 70000; // 11170 hex
    EXPECT_EQ(command(AxisX, 248), "IHS XF8,1170");
    // Register 229 has no row; the encoder still returns a value, zero, rather than an error.
    EXPECT_EQ(ParamRegisterValue(params, AxisX, 229).pulses, 0) << "a register of nothing";
}

TEST_F(ParamRegisterFixture, DecodingTheDefaultsGivesTheDefaults)
{
    ParamSet changed;
    for (int row = 0; row < kParamRows; ++row)
        changed.ParamTable[row][AxisY] = 1;
    for (int &i : changed.ModeItem[AxisY])
        i = 0;
    for (int &i : changed.HomeItem[AxisY])
        i = 1;
    DecodeParamRegisters(changed, AxisY, defaultTexts());
    const ParamSet defaults;
    for (int row = 0; row < kParamRows; ++row)
        EXPECT_EQ(changed.ParamTable[row][AxisY], defaults.ParamTable[row][AxisY]) << row;
    for (int i = 0; i < kModeItems; ++i)
        EXPECT_EQ(changed.ModeItem[AxisY][i], defaults.ModeItem[AxisY][i]) << i;
    for (int i = 0; i < kHomeItems; ++i)
        EXPECT_EQ(changed.HomeItem[AxisY][i], defaults.HomeItem[AxisY][i]) << i;
    // Row 0 on X keeps its default of 10.
    EXPECT_EQ(changed.ParamTable[0][AxisX], 10) << "X is not touched";
}

TEST_F(ParamRegisterFixture, DecodingMasksAndSignExtends)
{
    struct Case
    {
        int entry;
        QString text;
        int row;
        double value;
    };
    // Positions keep 24 bits and sign-extend: 0x00800000 gives -8388608 and 0x12FFFFFE drops the
    // 0x12 byte to give -2. Speeds keep 13 bits (0x2001 and 0xE001 both read as 1), row 0 keeps 9
    // bits (0xFFFF reads as 511) and timers keep all 16 (0xFFFF reads as 65535).
    const Case cases[] = {
        {9, "00800000", 15, -8388608}, {9, "007FFFFF", 15, 8388607}, {9, "FFFFFFFF", 15, -1},
        {7, "12FFFFFE", 13, -2},       {3, "00002001", 3, 1},        {3, "E0010032", 4, 1},
        {1, "0000FFFF", 0, 511},       {10, "FFFF0001", 9, 65535},   {5, "000A0000", 12, 10},
        {6, "00000014", 11, 20},
    };
    for (const Case &c : cases) {
        ParamSet p;
        ParamRegisterTexts t = defaultTexts();
        t[c.entry] = c.text;
        DecodeParamRegisters(p, AxisX, t);
        EXPECT_EQ(p.ParamTable[c.row][AxisX], c.value) << c.text.toStdString();
    }
}

TEST_F(ParamRegisterFixture, DecodedPositionsAreHeldAsShown)
{
    ParamRegisterTexts t = defaultTexts();
    t[12] = "00000003"; // numerator 3, denominator 1000: ratio below 1, no decimals
    t[13] = "000003E8";
    t[7] = "00000064"; // 100 pulses = 33333.33 user units, shown 33,333
    DecodeParamRegisters(params, AxisX, t);
    // The decoded position is held rounded to the decimals the scale shows, not at full precision.
    EXPECT_EQ(params.ParamTable[13][AxisX], 33333);

    t[12] = "00000BB8"; // 3000 / 1000: one decimal
    DecodeParamRegisters(params, AxisX, t);
    EXPECT_EQ(params.ParamTable[13][AxisX], 33.3);
}

TEST_F(ParamRegisterFixture, UnreadableFieldsLeaveTheirTargets)
{
    params.ParamTable[1][AxisX] = 123;
    params.ParamTable[14][AxisX] = 77;
    params.ModeItem[AxisX][0] = 1;
    ParamRegisterTexts t = defaultTexts();
    // Entry 0 holds the mode word, so ModeItem stays 1; in entry 2 only the low half, row 1, is
    // unreadable, and the short text of entry 8 leaves row 14 at 77.
    t[0] = "";
    t[2] = "0190ZZZZ";
    t[8] = "007F";
    DecodeParamRegisters(params, AxisX, t);
    EXPECT_EQ(params.ParamTable[1][AxisX], 123);
    EXPECT_EQ(params.ParamTable[2][AxisX], 400) << "the other half still reads";
    EXPECT_EQ(params.ParamTable[14][AxisX], 77);
    EXPECT_EQ(params.ModeItem[AxisX][0], 1);
}

TEST_F(ParamRegisterFixture, EveryWrittenValueReadsBack)
{
    ParamSet p;
    // Values reach each row's limits (500, 8000, 65535) and use a 2000/1000 scale, so positions
    // 1234 and -999 become 2468 and -1998 pulses and must divide back exactly.
    const double rows[kParamRows] = {500, 8000, 1,  7999, 2,    3, 4, 5,    65535, 1,
                                     2,   8000, 17, 1234, -999, 0, 7, 2000, 1000};
    for (int r = 0; r < kParamRows; ++r)
        p.ParamTable[r][AxisX] = rows[r];
    for (int i = 0; i < kModeItems; ++i)
        p.ModeItem[AxisX][i] = i % 2;
    for (int i = 0; i < kHomeItems; ++i)
        p.HomeItem[AxisX][i] = (i + 1) % 2;
    // Item 12 spans three bits; 5 (binary 101) checks that the bits are not mixed up.
    p.HomeItem[AxisX][12] = 5;

    // What the controller would hold: each 16-bit write into its half of a 32-bit register.
    quint32 regs[kParamRegisters32] = {};
    for (int reg16 : ParamDownloadRegisters()) {
        const qint32 v = *ParamRegisterValue(p, AxisX, reg16).pulses;
        // Both halves of a pair give the same index, e.g. 240 and 241 both give 120 minus the
        // first register.
        const int index = reg16 / 2 - kFirstParamRegister32;
        if (isPositionRegister(reg16))
            regs[index] = quint32(v);
        else if (reg16 % 2)
            regs[index] = (regs[index] & 0xFFFF) | (quint32(quint16(v)) << 16);
        else
            regs[index] = (regs[index] & 0xFFFF0000) | quint16(v);
    }
    ParamRegisterTexts t;
    for (int i = 0; i < kParamRegisters32; ++i)
        t[i] = QStringLiteral("%1").arg(regs[i], 8, 16, QLatin1Char('0')).toUpper();
    ParamSet back;
    DecodeParamRegisters(back, AxisX, t);
    for (int r = 0; r < kParamRows; ++r)
        EXPECT_EQ(back.ParamTable[r][AxisX], rows[r]) << "row " << r;
    for (int i = 0; i < kModeItems; ++i)
        EXPECT_EQ(back.ModeItem[AxisX][i], p.ModeItem[AxisX][i]) << "mode " << i;
    for (int i = 0; i < kHomeItems; ++i)
        EXPECT_EQ(back.HomeItem[AxisX][i], p.HomeItem[AxisX][i]) << "home " << i;
}
