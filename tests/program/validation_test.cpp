/*
 * Tests the register checks. CheckField tests one value against a field kind, CheckInput checks
 * one register's InputText according to its command, and CheckProgram walks a ProgramTable for one
 * axis or both. Each failure appends one FormatErrMsg line to the CheckContext's log, and a
 * message box goes through the prompter only when the call's last flag asks for one. The fixture
 * builds a fresh CheckContext for every call, so changes to twoAxis and to the scale take effect.
 * Logs are compared as whole strings, so message text and order both matter.
 */
#include "program/validation.h"

#include "support/qt_print.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// These must match the checks' messages character for character, because logs are compared whole.
const QString kNotNumber = QStringLiteral("Please input number.");
const QString kOutOfLimits = QStringLiteral("Please input number within the limits.");
const QString kEmptyItem = QStringLiteral("There are any empty item.");
const QString kNeedsDash = QStringLiteral("This data is necessary marked off by \"-\".");

struct ValidationFixture : ::testing::Test
{
    ParamSet params;
    ScriptedPrompter prompter;
    QString log;
    // Set per case; ctx() picks up the current value on every call.
    bool twoAxis = true;

    // The checks write into this fixture's log and prompter, which the tests read afterwards.
    CheckContext ctx() { return {params, twoAxis, prompter, log}; }
    // Index 17 of ParamTable is the scale's numerator and 18 its denominator, per axis.
    void setScale(Axis axis, double numerator, double denominator)
    {
        params.ParamTable[17][axis] = numerator;
        params.ParamTable[18][axis] = denominator;
    }
};

// sub holds the part after the dash for IJP, OUT and OTP. CheckProgram splits a dashed data cell
// into data and sub itself.
InputText record(const QString &cmd, const QString &data, const QString &sub = {},
                 const QString &speed = {}, const QString &timer = {}, const QString &endP = {},
                 const QString &both = {})
{
    return {cmd, data, sub, speed, timer, endP, both};
}

} // namespace

TEST(ProgramFormat, FormatErrMsgNamesRegisterAndAxis)
{
    // Layout is "REG NO:", register, blank, axis, blank, message, CRLF.
    EXPECT_EQ(FormatErrMsg(5, "X", "Please input number."), "REG NO:5 X Please input number.\r\n");
    EXPECT_EQ(FormatErrMsg(63, "Y", "m"), "REG NO:63 Y m\r\n");
}

TEST(ProgramFormat, NumFormatRoundsAndGroupsNumbersOnly)
{
    // NumFormat trims, rounds halves away from zero ("2.5" to "3", "-2.5" to "-3") and groups
    // thousands. Text that is not a plain number, such as "ABS" or "3-5", only loses its
    // surrounding blanks.
    const std::pair<QString, QString> cases[] = {
        {"ABS", "ABS"},     {" 12 ", "12"},    {"2.5", "3"},
        {"1,500", "1,500"}, {"1500", "1,500"}, {"-65535", "-65,535"},
        {"-2.5", "-3"},     {" 3-5 ", "3-5"},  {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(NumFormat(in), out) << in.toStdString();
}

TEST_F(ValidationFixture, FieldKindsAcceptTheirValidValues)
{
    struct Case
    {
        int kind;
        QString text;
        bool twoAxis;
        QString failure; // empty: passes
    };
    // Ranges shown are positions -8388608 to 8388607 at the default scale, registers 0 to 63,
    // words 0 to 65535 and repeats 1 to 255. Inputs and outputs depend on the layout: two-axis
    // accepts inputs 12 and 24 and output 10, while one-axis accepts inputs 3 and 20 and output 0
    // but not 12 or 10. Blank or non-numeric text fails as not a number, and unknown kind 99
    // passes.
    const Case cases[] = {
        {KindPosition, "0", true, ""},
        {KindPosition, "1,000", true, ""},
        {KindPosition, "8388607", true, ""},
        {KindPosition, "8388608", true, kOutOfLimits},
        {KindPosition, "-8388608", true, ""},
        {KindPosition, "-8388609", true, kOutOfLimits},
        {KindRegister, "0", true, ""},
        {KindRegister, "63", true, ""},
        {KindRegister, "64", true, kOutOfLimits},
        {KindRegister, "", true, kNotNumber},
        {KindRegister, "   ", true, kNotNumber},
        {KindRegister, "abc", true, kNotNumber},
        {KindInput, "12", true, ""},
        {KindInput, "12", false, kOutOfLimits},
        {KindInput, "3", false, ""},
        {KindInput, "20", false, ""},
        {KindInput, "24", true, ""},
        {KindInput, "5", true, kOutOfLimits},
        {KindInput, "14", true, kOutOfLimits},
        {KindInput, "19", true, kOutOfLimits},
        {KindInput, "25", true, kOutOfLimits},
        {KindInput, "5", false, kOutOfLimits},
        {KindWord, "65535", true, ""},
        {KindWord, "65,536", true, kOutOfLimits},
        {KindWord, "-1", true, kOutOfLimits},
        {KindRepeat, "0", true, kOutOfLimits},
        {KindRepeat, "1", true, ""},
        {KindRepeat, "255", true, ""},
        {KindRepeat, "256", true, kOutOfLimits},
        {KindState, "1", true, ""},
        {KindState, "2", true, kOutOfLimits},
        {KindOutput, "0", false, ""},
        {KindOutput, "10", true, ""},
        {KindOutput, "10", false, kOutOfLimits},
        {KindOutput, "1", true, kOutOfLimits},
        {99, "7", true, ""},
    };
    for (const Case &c : cases) {
        // The log is cleared for each case so it holds only that case's line.
        log.clear();
        twoAxis = c.twoAxis;
        // Checks register 4 on X with no box shown.
        const bool ok = CheckField(ctx(), c.kind, c.text, 4, "X", false);
        const QString what = QStringLiteral("kind %1 text '%2'").arg(c.kind).arg(c.text);
        EXPECT_EQ(ok, c.failure.isEmpty()) << what.toStdString();
        EXPECT_EQ(log, c.failure.isEmpty() ? "" : FormatErrMsg(4, "X", c.failure))
            << what.toStdString();
    }
    // prompter records every box, so an empty list proves none appeared.
    EXPECT_TRUE(prompter.shown.isEmpty()) << "silent checks show no box";
}

TEST_F(ValidationFixture, PositionLimitsFollowThePulseScaleUnrounded)
{
    // Y gets 2 pulses per unit. 4194303.5 × 2 = 8388607 is the top limit and passes. 4194303.75 ×
    // 2 = 8388607.5 fails because the limit is checked before rounding.
    setScale(AxisY, 2000, 1000);
    EXPECT_TRUE(CheckField(ctx(), KindPosition, "4194303.5", 0, "Y", false));
    EXPECT_FALSE(CheckField(ctx(), KindPosition, "4194303.75", 0, "Y", false))
        << "8388607.5 pulses are outside although they would round into the range";
    // X keeps the default scale, where 4194303.75 pulses lies inside the limits.
    EXPECT_TRUE(CheckField(ctx(), KindPosition, "4194303.75", 0, "X", false))
        << "X keeps its own scale";
}

TEST_F(ValidationFixture, BoxesAreShownOnlyWhenAsked)
{
    // With the show flag set, REP 0 fails and shows one box, and the failure is logged as well.
    EXPECT_FALSE(CheckInput(ctx(), 2, "X", record("REP", "0"), true));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kOutOfLimits);
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(prompter.shown[0].icon, Icon::None);
    EXPECT_EQ(log, FormatErrMsg(2, "X", kOutOfLimits)) << "shown failures are logged too";
}

TEST_F(ValidationFixture, RegisterChecksByCommand)
{
    struct Case
    {
        const char *name;
        QString axis;
        InputText in;
        QStringList failures;
    };
    // A register can log several failures: a bad INC position is followed by its empty speed. IJP
    // stops at its first failure, so target 99 is never checked once input 5 fails. In the
    // two-axis layout Both is required on X but not on Y, and HOM needs End P. Empty OTP and JMP
    // data fail as not a number rather than as empty items. NOP, an empty command and lower-case
    // "abs" skip all field checks.
    const Case cases[] = {
        {"ABS complete", "X", record("ABS", "100", "", "1", "0", "0", "0"), {}},
        {"ABS on Y needs no Both", "Y", record("ABS", "100", "", "1", "0", "0"), {}},
        {"ABS on X needs Both", "X", record("ABS", "100", "", "1", "0", "0"), {kEmptyItem}},
        {"bad position then empty speed",
         "X",
         record("INC", "x", "", "", "0", "0", "0"),
         {kNotNumber, kEmptyItem}},
        {"HOM X without Both", "X", record("HOM", "", "", "", "", "0"), {kEmptyItem}},
        {"HOM Y without Both", "Y", record("HOM", "", "", "", "", "0"), {}},
        {"HOM without End P", "Y", record("HOM", "", "", "", "", ""), {kEmptyItem}},
        {"IJP bad input stops", "X", record("IJP", "5", "99"), {kOutOfLimits}},
        {"IJP bad target", "X", record("IJP", "20", "64"), {kOutOfLimits}},
        {"OUT output 1", "X", record("OUT", "1", "1"), {kOutOfLimits}},
        {"OUT 10-1", "X", record("OUT", "10", "1"), {}},
        {"OUT state 2", "X", record("OUT", "0", "2"), {kOutOfLimits}},
        {"OTP width", "X", record("OTP", "0", "65536"), {kOutOfLimits}},
        {"OTP empty width", "X", record("OTP", "0", ""), {kNotNumber}},
        {"JMP empty", "X", record("JMP", ""), {kNotNumber}},
        {"JMP blanks", "X", record("JMP", "  "), {kNotNumber}},
        {"TIM 1,000", "X", record("TIM", "1,000"), {}},
        {"REP 256", "Y", record("REP", "256"), {kOutOfLimits}},
        {"NOP ignores its fields", "X", record("NOP", "junk"), {}},
        {"empty register", "X", record("", "junk"), {}},
        {"unknown command", "X", record("abs", "junk"), {}},
    };
    for (const Case &c : cases) {
        log.clear();
        // Checks register 7 silently, so any failures go only to the log.
        const bool ok = CheckInput(ctx(), 7, c.axis, c.in, false);
        QString expected;
        // The expected log is one FormatErrMsg line per listed failure, in the listed order.
        for (const QString &f : c.failures)
            expected += FormatErrMsg(7, c.axis, f);
        EXPECT_EQ(ok, c.failures.isEmpty()) << c.name;
        EXPECT_EQ(log, expected) << c.name;
    }
}

TEST_F(ValidationFixture, OneAxisModelChecksNoBoth)
{
    // In the one-axis layout Both is never required, for ABS or for HOM.
    twoAxis = false;
    EXPECT_TRUE(CheckInput(ctx(), 0, "X", record("ABS", "1", "", "1", "0", "0"), false));
    EXPECT_TRUE(CheckInput(ctx(), 0, "X", record("HOM", "", "", "", "", "1"), false));
}

TEST_F(ValidationFixture, WholeProgramCheckListsEveryFailureInOrder)
{
    ProgramTable table;
    // The leftover line must disappear, because CheckProgram empties the log before it starts.
    log = "old line\r\n";
    // The row is the register number plus one; column 1 is X's command and column 7 is Y's.
    table.setCell(4, 1, "IJP"); // X register 3
    table.setCell(4, 2, "20");
    table.setCell(8, 7, "REP"); // Y register 7
    table.setCell(8, 8, "0");
    table.setCell(2, 7, "OUT"); // Y register 1, valid
    // Blanks around the dash and around both parts are allowed, so this register passes.
    table.setCell(2, 8, " 10 - 1 ");
    EXPECT_FALSE(CheckProgram(ctx(), table, "All"));
    // IJP data without a dash gives kNeedsDash, and REP 0 is out of limits. X's failure is logged
    // before Y's.
    EXPECT_EQ(log, FormatErrMsg(3, "X", kNeedsDash) + FormatErrMsg(7, "Y", kOutOfLimits));

    // Passing "Y" or "X" restricts the check to that axis's registers.
    EXPECT_TRUE(CheckProgram(ctx(), table, "Y") == false);
    EXPECT_EQ(log, FormatErrMsg(7, "Y", kOutOfLimits)) << "the log is emptied first";
    EXPECT_FALSE(CheckProgram(ctx(), table, "X"));
    EXPECT_EQ(log, FormatErrMsg(3, "X", kNeedsDash));
}

TEST_F(ValidationFixture, WholeProgramCheckTrimsCellsButNotTheCommand)
{
    ProgramTable table;
    table.setCell(1, 1, "ABS");
    // Data and speed cells are trimmed before they are checked.
    table.setCell(1, 2, " 1,000 ");
    table.setCell(1, 3, " 2 ");
    table.setCell(1, 4, "0");
    table.setCell(1, 5, "0");
    table.setCell(1, 6, "0");
    table.setCell(2, 1, " JMP"); // not a keyword: an empty register as far as checks go
    table.setCell(2, 2, "99");
    // Printing the log on failure shows which message caused it.
    EXPECT_TRUE(CheckProgram(ctx(), table, "All")) << log.toStdString();
    EXPECT_TRUE(log.isEmpty());
    // Empty registers need no fields, so an unedited table passes.
    EXPECT_TRUE(CheckProgram(ctx(), ProgramTable(), "All")) << "a fresh table passes";
}
