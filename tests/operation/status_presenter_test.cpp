/*
 * Feeds controller reply lines to the session one at a time and checks the texts and lamps of the
 * main and I/O windows and the session state that result. POS lines give positions scaled by
 * parameters, SPD lines give speeds, IDC lines give current registers, ERD lines drive the error
 * line, and INR lines carry two status words for lamps, outputs, jogs, programs and automatic
 * start. Replies mark their steps as answered, and a POS reply resets the no-reply count. Lamp
 * caches, held labels and running flags carry over from one reply to the next, so the order of
 * replies within a test matters.
 */
#include "operation/status_presenter.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Builds an INR line from two 16-bit words, each written as four upper-case hex digits: inr('X',
// 0x0800, 0) gives "INR X0800, 0000".
QString inr(char axis, quint16 w1, quint16 w2)
{
    return QStringLiteral("INR %1%2, %3")
        .arg(QLatin1Char(axis))
        .arg(w1, 4, 16, QLatin1Char('0'))
        .arg(w2, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// Every test starts as the two-axis QT850KW. reply hands the controller one line as if it had been
// received.
class StatusPresenterTest : public ::testing::Test, public LinkFixture
{
protected:
    void SetUp() override { s.state.ModelName = QStringLiteral("QT850KW"); }
    void reply(const QString &line) { s.controller.takeReply(line); }
    QStringList errorLine() const { return {s.main.lblError[0].text, s.main.lblError[1].text}; }
};

// A POS line with one field is dropped whole: the count, the step and the display all stay as they
// were.
TEST_F(StatusPresenterTest, ShortPositionLineIsIgnored)
{
    s.state.NoReplyCount = 3;
    reply(QStringLiteral("POS 00000001"));
    EXPECT_EQ(s.state.NoReplyCount, 3);
    EXPECT_FALSE(s.state.StepAnswered[0]);
    EXPECT_EQ(s.main.lblPosition[0].text, QStringLiteral("0"));
}

// Position fields are hex: FFFFFFFF reads as -1, and 4D2 as 1234, shown as 1,234. A complete line
// resets the no-reply count and marks steps 0 and 4.
TEST_F(StatusPresenterTest, PositionsInUserUnits)
{
    s.params.ParamTable[17][0] = 1000;
    s.params.ParamTable[18][0] = 1000;
    s.state.NoReplyCount = 3;
    reply(QStringLiteral("POS FFFFFFFF,000004D2"));
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_TRUE(s.state.StepAnswered[0] && s.state.StepAnswered[4]);
    EXPECT_EQ(s.main.lblPosition[0].text, QStringLiteral("-1"));
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("1,234"));
}

// G is not a hex digit, so the position display stays, yet the reply still counts. SPD fields are
// decimal, so 0000abc0 fails there and Y's speed stays 0, though Y's own field is valid.
TEST_F(StatusPresenterTest, FieldThatDoesNotConvertLeavesTheDisplayButCountsTheReply)
{
    s.state.NoReplyCount = 2;
    reply(QStringLiteral("POS 0000000G,00000001"));
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("0"));
    reply(QStringLiteral("SPD 0000abc0,00000010"));
    EXPECT_TRUE(s.state.StepAnswered[1]);
    EXPECT_EQ(s.main.lblSpeed[1].text, QStringLiteral("0"));
}

// Speeds read in decimal, so 00012345 shows as 12,345.
TEST_F(StatusPresenterTest, SpeedsGrouped)
{
    reply(QStringLiteral("SPD 00012345,00000010"));
    EXPECT_EQ(s.main.lblSpeed[0].text, QStringLiteral("12,345"));
    EXPECT_EQ(s.main.lblSpeed[1].text, QStringLiteral("10"));
}

// Position 00000010 reads as hex 16 and speed 00000100 as decimal 100. On the one-axis model, Y's
// labels keep 0.
TEST_F(StatusPresenterTest, OneAxisModelShowsOnlyX)
{
    s.state.ModelName = QStringLiteral("QT830K");
    reply(QStringLiteral("POS 00000010,00000020"));
    reply(QStringLiteral("SPD 00000100,00000200"));
    EXPECT_EQ(s.main.lblPosition[0].text, QStringLiteral("16"));
    EXPECT_EQ(s.main.lblSpeed[0].text, QStringLiteral("100"));
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("0"));
    EXPECT_EQ(s.main.lblSpeed[1].text, QStringLiteral("0"));
}

// Two-digit register numbers lose the leading zero. The Z line leaves both register labels as they
// were.
TEST_F(StatusPresenterTest, CurrentRegisterWithoutLeadingZero)
{
    reply(QStringLiteral("IDC X05"));
    reply(QStringLiteral("IDC Y63"));
    reply(QStringLiteral("IDC Z12"));
    EXPECT_EQ(s.main.lblReg[0].text, QStringLiteral("5"));
    EXPECT_EQ(s.main.lblReg[1].text, QStringLiteral("63"));
    EXPECT_TRUE(s.state.StepAnswered[2] && s.state.StepAnswered[3]);
}

struct ErdCase
{
    const char *line;
    const char *code;
    const char *text;
};

class ErdTest : public StatusPresenterTest, public ::testing::WithParamInterface<ErdCase>
{};

// Only the resulting code and text of the error line are checked, and at least one axis's
// error-shown flag must be set.
TEST_P(ErdTest, HighestBitWins)
{
    reply(QString::fromLatin1(GetParam().line));
    EXPECT_EQ(errorLine(), (QStringList{GetParam().code, GetParam().text}));
    EXPECT_TRUE(s.state.ErrorShown[0] || s.state.ErrorShown[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErdTest,
    ::testing::Values(ErdCase{"ERD X3000", "213", "Axis:X  EMG Error."},
                      ErdCase{"ERD X4085", "214", "regNo.:5 Axis:X  Program Error. "},
                      ErdCase{"ERD Y0100", "208", "Axis:Y  Software Limit + Error."},
                      ErdCase{"ERD Y8000", "215", "Axis:Y  Home Error."},
                      ErdCase{"ERD X04BF", "210", "regNo.:63 Axis:X  Hardware Limit + Error."}));

// X and Y both err and light their lamps. Clearing X puts its lamp out but keeps the line, since Y
// still errs, and while the label is held, clearing Y keeps it too. Only an unheld clear with no
// axis in error empties both code and text. ERD marks steps 8 and 9.
TEST_F(StatusPresenterTest, ClearErrorEmptiesTheLineUnlessHeldOrTheOtherAxisErrs)
{
    reply(QStringLiteral("ERD X1000"));
    reply(QStringLiteral("ERD Y2000"));
    EXPECT_TRUE(s.main.pctError[0].on && s.main.pctError[1].on);
    reply(QStringLiteral("ERD X0000"));
    EXPECT_EQ(errorLine()[0], QStringLiteral("213")); // Y still errs
    EXPECT_FALSE(s.main.pctError[0].on);
    s.state.ErrorLabelHeld = true;
    reply(QStringLiteral("ERD Y0000"));
    EXPECT_EQ(errorLine()[0], QStringLiteral("213"));
    s.state.ErrorLabelHeld = false;
    reply(QStringLiteral("ERD Y0000"));
    EXPECT_EQ(errorLine(), (QStringList{"", ""}));
    EXPECT_TRUE(s.state.StepAnswered[8] && s.state.StepAnswered[9]);
}

// With ParamTable[17][1] at 10000, Y's 1234 pulses show as 123.4. A line that fails to convert
// keeps both the pulses and the label. ERD X1000 and Y2000 store error bits 0x10 and 0x20. The
// line shows the later Y error, and clearing X keeps Y's shown flag.
TEST_F(StatusPresenterTest, TypedReadingsBesideTheDisplay)
{
    s.params.ParamTable[17][1] = 10000; // Y counts ten pulses to the user unit
    reply(QStringLiteral("POS FFFFFFFF,000004D2"));
    EXPECT_EQ(s.controller.axis(0).positionPulses, -1);
    EXPECT_EQ(s.controller.axis(1).positionPulses, 1234);
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("123.4"));
    reply(QStringLiteral("POS 0000000G,00000001")); // not converted: the last pulses stay
    EXPECT_EQ(s.controller.axis(1).positionPulses, 1234);
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("123.4"));

    reply(QStringLiteral("ERD X1000"));
    reply(QStringLiteral("ERD Y2000"));
    EXPECT_EQ(s.controller.axis(0).errorBits, 0x10u);
    EXPECT_EQ(s.controller.axis(1).errorBits, 0x20u);
    EXPECT_EQ(errorLine(), (QStringList{"213", "Axis:Y  EMG Error."}));
    EXPECT_EQ(axisErrorCode(4), QStringLiteral("212"));
    EXPECT_EQ(axisErrorText(QStringLiteral("X"), 4, 0), QStringLiteral("Axis:X  Alarm Error."));
    reply(QStringLiteral("ERD X0000"));
    EXPECT_EQ(s.controller.axis(0).errorBits, 0u);
    EXPECT_TRUE(s.state.ErrorShown[1]);
}

// The run lamp is only redrawn when its cache differs. With the cache already on, 0x0800 changes
// nothing. 0 clears the cache, so the next 0x0800 lights the lamp and sets Driving.
TEST_F(StatusPresenterTest, LampsFollowTheirCache)
{
    s.state.RunLampShown[0] = true; // shown on already: not loaded again
    reply(inr('X', 0x0800, 0));
    EXPECT_FALSE(s.main.pctRun[0].on);
    reply(inr('X', 0x0000, 0));
    EXPECT_FALSE(s.main.pctRun[0].on);
    reply(inr('X', 0x0800, 0));
    EXPECT_TRUE(s.main.pctRun[0].on);
    EXPECT_TRUE(s.state.Driving[0]);
}

TEST_F(StatusPresenterTest, InputLampsByActiveLevel)
{
    s.params.ModeItem[0][1] = 1; // limits active high
    s.params.HomeItem[0][13] = 0;
    reply(inr('X', 0x0010, 0)); // Limit+ set, Stop0 clear, EMG clear
    const auto &in = s.io.pctXInput;
    EXPECT_TRUE(in[0].on);  // Stop0 active low, bit clear
    EXPECT_TRUE(in[4].on);  // Limit+ active high, bit set
    EXPECT_FALSE(in[5].on); // Limit- active high, bit clear
    EXPECT_TRUE(in[7].on);  // EMG: on while the bit is 0
    // Y's first word 0x0081 leaves Y input lamps 0 and 7 off.
    reply(inr('Y', 0x0081, 0));
    EXPECT_FALSE(s.io.pctYInput[0].on);
    EXPECT_FALSE(s.io.pctYInput[7].on);
}

// Output bits from both axes share one mask. X's 0x4000 sets 0x2, and Y's 0xA000 adds 0x500,
// making 0x502. X's 0 then clears only X's part, leaving 0x500.
TEST_F(StatusPresenterTest, OutputsFollowTheStatusBits)
{
    reply(inr('X', 0x4000, 0));
    EXPECT_EQ(s.state.OutputBits, 0x2u);
    EXPECT_TRUE(s.io.pctOutput[1].on);
    reply(inr('Y', 0xA000, 0));
    EXPECT_EQ(s.state.OutputBits, 0x502u);
    EXPECT_TRUE(s.io.pctOutput[3].on && s.io.pctOutput[5].on);
    reply(inr('X', 0x0000, 0));
    EXPECT_EQ(s.state.OutputBits, 0x500u);
    EXPECT_FALSE(s.io.pctOutput[1].on);
}

// The second word drives the CN3 lamps, which are lit while their bit is clear. 0x0F3F leaves lamp
// 0 off and lights lamp 12, while lamp 6 stays off as it is no input. Y's 0 lights lamp 0 but not
// lamp 7.
TEST_F(StatusPresenterTest, Cn3LampsOnWhileTheBitIsClear)
{
    reply(inr('X', 0, 0x0F3F));
    EXPECT_FALSE(s.io.pctCN3Input[0].on);
    EXPECT_TRUE(s.io.pctCN3Input[12].on);
    EXPECT_FALSE(s.io.pctCN3Input[6].on); // not an input
    reply(inr('Y', 0, 0x0000));
    EXPECT_TRUE(s.io.pctCN3Input[0].on);
    EXPECT_FALSE(s.io.pctCN3Input[7].on);
}

// Home and program buttons return only when no axis jogs any longer. X's stop leaves them off
// while Y jogs; Y's stop then clears both jog flags and enables them.
TEST_F(StatusPresenterTest, EndOfAJogReenablesHomeAndProgram)
{
    s.state.JogRunning = {true, true};
    s.main.cmdHome[0].enabled = s.main.cmdProgram[1].enabled = false;
    reply(inr('X', 0x0800, 0));
    reply(inr('X', 0x0000, 0));
    EXPECT_FALSE(s.main.cmdHome[0].enabled); // Y still jogs
    reply(inr('Y', 0x0000, 0));
    EXPECT_TRUE(s.main.cmdHome[0].enabled && s.main.cmdProgram[1].enabled);
    EXPECT_FALSE(s.state.JogRunning[0] || s.state.JogRunning[1]);
}

// X's stop ends the program started here: its status clears and the run flag drops. The program
// and position-set buttons stay off while Y's home search runs, and Y's stop clears that status
// and enables them.
TEST_F(StatusPresenterTest, EndOfAProgramStartedHere)
{
    s.state.PrgRunning[0] = true;
    s.state.HomeRunning[1] = true;
    s.state.ProgramRunFlag = true;
    s.main.lblPrgStatus[0].text = QStringLiteral("Run");
    s.main.cmdPosSet.enabled = false;
    reply(inr('X', 0x0000, 0));
    EXPECT_EQ(s.main.lblPrgStatus[0].text, QString());
    EXPECT_FALSE(s.main.cmdProgram[0].enabled); // a home search started here still runs
    EXPECT_FALSE(s.main.cmdPosSet.enabled);
    EXPECT_FALSE(s.state.ProgramRunFlag);
    s.main.lblHmStatus[1].text = QStringLiteral("Run");
    reply(inr('Y', 0x0000, 0));
    EXPECT_TRUE(s.main.cmdPosSet.enabled);
    EXPECT_TRUE(s.main.cmdProgram[0].enabled);
    EXPECT_EQ(s.main.lblHmStatus[1].text, QString());
}

// 0x8000 in the second word begins an automatic start. X's program box is checked and locked, Y's
// is unchecked, the status reads Run, the buttons are set for a running program and the error
// label is cleared. A pause reply keeps Pause until a run reply brings Run back. The final stop
// checks both program boxes and restores Y's home box as it was, enabled.
TEST_F(StatusPresenterTest, AutomaticStartBeginsAndEndsWithTheProgramReport)
{
    s.main.chkHome[1].checked = false;
    s.main.lblError[0].text = QStringLiteral("505");
    reply(inr('X', 0x0800, 0x8000));
    EXPECT_TRUE(s.state.AutoStartActive);
    EXPECT_TRUE(s.state.RegPolling[0]);
    EXPECT_TRUE(s.main.chkProgram[0].checked);
    EXPECT_FALSE(s.main.chkProgram[0].enabled);
    EXPECT_FALSE(s.main.chkProgram[1].checked);
    EXPECT_EQ(s.main.lblPrgStatus[0].text, QStringLiteral("Run"));
    EXPECT_TRUE(s.main.cmdProgram[0].enabled && s.main.cmdProgram[2].enabled);
    EXPECT_FALSE(s.main.cmdProgram[1].enabled);
    EXPECT_FALSE(s.main.cmdRun[0].enabled);
    EXPECT_EQ(s.main.lblError[0].text, QString());
    EXPECT_TRUE(s.state.ProgramRunFlag);

    s.main.lblPrgStatus[0].text = QStringLiteral("Pause");
    reply(inr('X', 0x1800, 0x8000));
    EXPECT_EQ(s.main.lblPrgStatus[0].text, QStringLiteral("Pause"));
    reply(inr('X', 0x0800, 0x8000));
    EXPECT_EQ(s.main.lblPrgStatus[0].text, QStringLiteral("Run"));

    reply(inr('X', 0x0000, 0x0000));
    EXPECT_FALSE(s.state.AutoStartActive);
    EXPECT_TRUE(s.main.chkProgram[0].checked && s.main.chkProgram[1].checked);
    EXPECT_TRUE(s.main.chkHome[0].checked);
    EXPECT_FALSE(s.main.chkHome[1].checked); // restored as it was
    EXPECT_TRUE(s.main.chkHome[1].enabled);
    EXPECT_TRUE(s.main.cmdRun[0].enabled && s.main.cmdProgram[1].enabled);
}

// With 0x4000, X starts a home search, and Y's 0x8000 starts a program. The automatic start ends
// only when Y, the last still running, stops, which enables home again.
TEST_F(StatusPresenterTest, AutomaticStartWithHomeAndProgramEndsWithTheLast)
{
    reply(inr('X', 0x0800, 0x4000));
    EXPECT_EQ(s.main.lblHmStatus[0].text, QStringLiteral("Run"));
    EXPECT_TRUE(s.main.cmdHome[0].enabled && s.main.cmdHome[1].enabled);
    reply(inr('Y', 0x0800, 0x8000));
    reply(inr('X', 0x0000, 0x0000));
    EXPECT_TRUE(s.state.AutoStartActive);
    EXPECT_FALSE(s.main.cmdHome[0].enabled);
    EXPECT_TRUE(s.main.cmdProgram[0].enabled);
    reply(inr('Y', 0x0000, 0x0000));
    EXPECT_FALSE(s.state.AutoStartActive);
    EXPECT_TRUE(s.main.cmdHome[0].enabled);
}

// On the one-axis model only X's boxes are checked at the end, and they stay disabled as they were
// before.
TEST_F(StatusPresenterTest, AutomaticStartOnTheOneAxisModel)
{
    s.state.ModelName = QStringLiteral("QT830K");
    s.main.chkProgram[1].checked = s.main.chkHome[1].checked = false;
    s.main.chkProgram[0].enabled = s.main.chkProgram[1].enabled = false;
    s.main.chkHome[0].enabled = s.main.chkHome[1].enabled = false;
    reply(inr('X', 0x0800, 0x8000));
    reply(inr('X', 0x0000, 0x0000));
    EXPECT_TRUE(s.main.chkProgram[0].checked && s.main.chkHome[0].checked);
    EXPECT_FALSE(s.main.chkProgram[1].checked || s.main.chkHome[1].checked);
    EXPECT_FALSE(s.main.chkProgram[0].enabled || s.main.chkHome[0].enabled);
}

// A bare "INR Y" still clears only Y's pending flag and marks step 7. An X line with an unreadable
// first word still clears X's pending flag and leaves Driving false.
TEST_F(StatusPresenterTest, InrClearsItsPendingFlagAndMarksItsStep)
{
    s.state.InrPending = {true, true};
    reply(QStringLiteral("INR Y"));
    EXPECT_EQ(s.state.InrPending, (std::array<bool, 2>{true, false}));
    EXPECT_TRUE(s.state.StepAnswered[7]);
    reply(QStringLiteral("INR Xzzzz, 0000"));
    EXPECT_FALSE(s.state.InrPending[0]);
    EXPECT_FALSE(s.state.Driving[0]);
}

} // namespace
