/*
 * Tests conversion between one register's cells and its 32-bit word. EncodeRegister reads an
 * axis's register from a ProgramTable and scales its position through the ParamSet. DecodeRegister
 * parses hex text back into RegisterFields. StoreAxisProgram writes a decoded AxisProgram into one
 * axis's columns in user units. kRoundTrips is checked in both directions, so each entry's cells
 * must be exactly what decoding yields, including HOM's empty speed and timer and TIM's grouped
 * "1,000". A default ParamSet leaves positions in pulses.
 */
#include "program/register_word.h"

#include "core/numbers.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Fields of a register: command, data, speed, timer, end pulse, Both.
RegisterFields fields(const QString &cmd, const QString &data = {}, const QString &speed = {},
                      const QString &timer = {}, const QString &endP = {}, const QString &both = {})
{
    // Fields left out stay as empty strings, so fields("") is the empty register.
    RegisterFields f;
    f[FieldCommand] = cmd;
    f[FieldData] = data;
    f[FieldSpeed] = speed;
    f[FieldTimer] = timer;
    f[FieldEndP] = endP;
    f[FieldBoth] = both;
    return f;
}

struct WordCase
{
    const char *name;
    Axis axis;
    RegisterFields cells;
    // Holds eight upper-case hex digits, the form that toHex(…, 8) returns.
    QString word;
};

// Registers that pass the checks: decoding gives back the cells (positions in pulses).
const WordCase kRoundTrips[] = {
    {"ABS 1000", AxisX, fields("ABS", "1000", "1", "0", "0", "0"), "010003E8"},
    {"INC -1 all options X", AxisX, fields("INC", "-1", "4", "3", "1", "1"), "7EFFFFFF"},
    {"INC -1 all options Y", AxisY, fields("INC", "-1", "4", "3", "1", "0"), "3EFFFFFF"},
    {"ABS lowest", AxisX, fields("ABS", "-8388608", "2", "1", "0", "0"), "0B800000"},
    {"ABS highest", AxisY, fields("ABS", "8388607", "3", "2", "0", "0"), "157FFFFF"},
    {"HOM", AxisX, fields("HOM", "", "", "", "0", "0"), "C1000000"},
    {"HOM End P", AxisX, fields("HOM", "", "", "", "1", "0"), "E1000000"},
    {"HOM Both", AxisX, fields("HOM", "", "", "", "0", "1"), "D1000000"},
    {"HOM End P Both", AxisX, fields("HOM", "", "", "", "1", "1"), "F1000000"},
    {"NOP", AxisX, fields("NOP"), "C0000000"},
    {"IJP 20-5", AxisX, fields("IJP", "20-5"), "C2140005"},
    {"OUT 10-1", AxisY, fields("OUT", "10-1"), "C38A0000"},
    {"OUT 0-0", AxisY, fields("OUT", "0-0"), "C3000000"},
    {"OTP 0-500", AxisX, fields("OTP", "0-500"), "C40001F4"},
    {"JMP 5", AxisX, fields("JMP", "5"), "C5000005"},
    {"REP 10", AxisX, fields("REP", "10"), "C60A0000"},
    {"RPE", AxisX, fields("RPE"), "C7000000"},
    {"TIM 1,000", AxisX, fields("TIM", "1,000"), "C80003E8"},
    {"TIM 65,535", AxisX, fields("TIM", "65,535"), "C800FFFF"},
    {"END", AxisY, fields("END"), "DF000000"},
    {"empty", AxisX, fields(""), "FFFFFFFF"},
};

void putRegister(ProgramTable &t, Axis axis, int reg, const RegisterFields &f)
{
    // The axis picks the column group the fields go into.
    t.setRegisterFields(axis, reg, f);
}

} // namespace

TEST(RegisterWord, EncodesEveryCommand)
{
    // With a default ParamSet, positions encode as pulses unchanged.
    const ParamSet params;
    for (const WordCase &c : kRoundTrips) {
        ProgramTable t;
        putRegister(t, c.axis, 10, c.cells);
        // Encoding reads back through the table, so this also checks that setRegisterFields and
        // the encoder agree on columns.
        EXPECT_EQ(toHex(EncodeRegister(t, params, c.axis, 10), 8), c.word) << c.name;
    }
}

TEST(RegisterWord, DecodingGivesBackTheCells)
{
    for (const WordCase &c : kRoundTrips) {
        // Decoding takes no axis or scale, so Y's words decode with Both "0" as well, matching
        // their cells.
        const std::optional<RegisterFields> f = DecodeRegister(c.word);
        ASSERT_TRUE(f) << c.name;
        for (int i = 0; i < kProgramFields; ++i)
            EXPECT_EQ((*f)[i], c.cells[i]) << c.name << " field " << i;
    }
}

TEST(RegisterWord, EncodingEdgeCases)
{
    // These cases show the encoder's fallbacks. Speed 5 or an empty speed encodes as speed 1, and
    // data that is not a number counts as 0. IJP and OUT without a dash encode zero data, and JMP
    // 2.5 rounds half to even to 2. Commands must match exactly: a leading blank or lower case
    // yields the empty-register word.
    const WordCase cases[] = {
        {"speed 5 is speed 1", AxisX, fields("ABS", "0", "5", "0", "0", "0"), "01000000"},
        {"empty speed is speed 1", AxisX, fields("ABS", "0", "", "", "", ""), "01000000"},
        {"Both ignored on Y", AxisY, fields("ABS", "0", "1", "0", "0", "1"), "01000000"},
        {"End P reads as a number", AxisX, fields("INC", "0", "1", "0", " 1.0 ", "0"), "20000000"},
        {"data not a number counts 0", AxisX, fields("ABS", "abc", "1", "0", "0", "0"), "01000000"},
        {"grouped position", AxisX, fields("ABS", "1,000", "1", "0", "0", "0"), "010003E8"},
        {"IJP without dash", AxisX, fields("IJP", "3"), "C2000000"},
        {"OUT without dash", AxisX, fields("OUT", "10"), "C3000000"},
        {"JMP rounds half to even", AxisX, fields("JMP", "2.5"), "C5000002"},
        {"untrimmed command", AxisX, fields(" ABS", "1", "1", "0", "0", "0"), "FFFFFFFF"},
        {"lower-case command", AxisX, fields("end"), "FFFFFFFF"},
    };
    const ParamSet params;
    for (const WordCase &c : cases) {
        ProgramTable t;
        // Register 0 sits in row 1 of the table.
        putRegister(t, c.axis, 0, c.cells);
        EXPECT_EQ(toHex(EncodeRegister(t, params, c.axis, 0), 8), c.word) << c.name;
    }
}

TEST(RegisterWord, PositionsGoThroughThePulseScale)
{
    ParamSet params;
    // Index 17 is the scale's numerator and 18 its denominator, here 10000/1000, or 10 pulses per
    // user unit. 100.0 × 10 = 1000 pulses, the same word as the "ABS 1000" round trip. -0.25 × 10
    // = -2.5, which rounds half to even to -2.
    params.ParamTable[17][AxisX] = 10000; // 10 pulses per user unit
    params.ParamTable[18][AxisX] = 1000;
    ProgramTable t;
    putRegister(t, AxisX, 3, fields("ABS", "100.0", "1", "0", "0", "0"));
    putRegister(t, AxisX, 4, fields("INC", "-0.25", "1", "0", "0", "0")); // -2.5 -> -2
    EXPECT_EQ(EncodeRegister(t, params, AxisX, 3), 0x010003E8u);
    EXPECT_EQ(EncodeRegister(t, params, AxisX, 4), 0x00FFFFFEu);
}

TEST(RegisterWord, FreshTableEncodesEmptyRegisters)
{
    const ProgramTable t;
    const ParamSet params;
    // Checks the first, middle and last registers of an untouched table, on both axes.
    for (int reg : {0, 31, 63}) {
        EXPECT_EQ(EncodeRegister(t, params, AxisX, reg), kEmptyRegisterWord);
        EXPECT_EQ(EncodeRegister(t, params, AxisY, reg), kEmptyRegisterWord);
    }
}

TEST(RegisterWord, DecodingEdgeCases)
{
    struct Case
    {
        QString word;
        RegisterFields expected;
    };
    // Lower-case hex, surrounding blanks and words shorter than eight digits are all accepted.
    // "80123456" and "C9000000" decode to an empty register rather than to no result.
    const Case cases[] = {
        {"40000000", fields("INC", "0", "1", "0", "0", "1")},
        {"80123456", fields("")},
        {"C9000000", fields("")},
        {"C3FF0000", fields("OUT", "63-1")},
        {"c60a0000", fields("REP", "10")},
        {" C5000005 ", fields("JMP", "5")},
        {"3E8", fields("INC", "1000", "1", "0", "0", "0")},
    };
    for (const Case &c : cases) {
        const std::optional<RegisterFields> f = DecodeRegister(c.word);
        ASSERT_TRUE(f) << c.word.toStdString();
        // RegisterFields is compared with ==, and only its command and data are printed on
        // failure.
        EXPECT_TRUE(*f == c.expected) << c.word.toStdString() << " gave " << (*f)[0].toStdString()
                                      << "/" << (*f)[1].toStdString();
    }
    // Text that is not hex, an empty string and nine digits give no result at all.
    EXPECT_FALSE(DecodeRegister("XYZ"));
    EXPECT_FALSE(DecodeRegister(""));
    EXPECT_FALSE(DecodeRegister("123456789"));
}

TEST(RegisterWord, StoringAReadProgramConvertsPositionsToUserUnits)
{
    struct Case
    {
        double numerator;
        double denominator;
        QString shown;
    };
    // Scale 1000/1000 shows 1000 pulses as the grouped integer "1,000". Scale 10000/1000 divides
    // them by 10 and shows "100.0".
    const Case cases[] = {{1000, 1000, "1,000"}, {10000, 1000, "100.0"}};
    for (const Case &c : cases) {
        ParamSet params;
        params.ParamTable[17][AxisY] = c.numerator;
        params.ParamTable[18][AxisY] = c.denominator;
        AxisProgram read;
        // Entries 2 onwards are left as constructed and store as empty registers, which is why row
        // 3's "old" is overwritten.
        read[0] = *DecodeRegister("010003E8");
        // Blanks around the command and the data are trimmed when stored.
        read[1] = fields(" TIM ", " 1,000 ");
        ProgramTable t;
        t.setCell(3, 7, "old");
        StoreAxisProgram(t, params, AxisY, read);
        // Y's register 0 is row 1, with command in column 7, data in 8 and speed in 9.
        EXPECT_EQ(t.cell(1, 8), c.shown);
        EXPECT_EQ(t.cell(1, 7), "ABS");
        EXPECT_EQ(t.cell(1, 9), "1");
        EXPECT_EQ(t.cell(2, 7), "TIM");
        EXPECT_EQ(t.cell(2, 8), "1,000");
        EXPECT_EQ(t.cell(3, 7), "") << "empty registers overwrite the old cells";
        EXPECT_EQ(t.cell(1, 1), "") << "X is not touched";
    }
}
