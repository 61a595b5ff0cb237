/*
 * Runs whole downloads and uploads through DownloadData and UploadData against a RegisterFake, for
 * parameters ("Para"), program ("Prg") or "All", on both axes or X alone. The fixture records each
 * enableWindows call and each distinct visible progress bar (caption and maximum) seen through
 * ViewNotifier::changed, and cancelAt cancels once a named bar reaches a step. Tests then check
 * the register lines sent, the tables and changed flags left behind, the prompter's boxes and
 * program-check window, and that polling, the bar and TransferActive are back at rest.
 */
#include "core/numbers.h"
#include "core/strings.h"
#include "operation/prog_bar.h"
#include "parameter/param_registers.h"
#include "support/link_fixture.h"
#include "support/qt_print.h"
#include "support/wait_for.h"
#include "transfer/download.h"
#include "transfer/register_fake.h"
#include "transfer/upload.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace klx;

namespace {

const QString kDownloadNoResponse =
    QStringLiteral("Download was unsuccessful because of no response. Please Put Download again.");
const QString kUploadNoResponse =
    QStringLiteral("Upload was unsuccessful because of no response. Please Put Upload again.");

// Cells fill the fields in order starting with the command; fields past the list keep what a
// default-constructed RegisterFields holds.
void putRegister(ProgramTable &t, Axis axis, int reg, const QStringList &cells)
{
    RegisterFields f;
    for (int i = 0; i < cells.size(); ++i)
        f[i] = cells.at(i);
    t.setRegisterFields(axis, reg, f);
}

// A program of both axes in the forms an upload writes back.
void fillPrograms(ProgramTable &t)
{
    // Thousands separators ("1,000", "65,535") and the hyphenated pairs are the text an upload
    // writes back, so the round trip can compare cell text exactly.
    putRegister(t, AxisX, 0, {"ABS", "1,000", "2", "1", "0", "1"});
    putRegister(t, AxisX, 1, {"HOM", "", "", "", "1", "0"});
    putRegister(t, AxisX, 2, {"IJP", "20-5"});
    putRegister(t, AxisX, 3, {"OUT", "10-1"});
    putRegister(t, AxisX, 4, {"OTP", "0-500"});
    putRegister(t, AxisX, 5, {"REP", "10"});
    putRegister(t, AxisX, 6, {"RPE"});
    putRegister(t, AxisX, 7, {"JMP", "0"});
    putRegister(t, AxisX, 63, {"END"});
    putRegister(t, AxisY, 0, {"INC", "-250.5", "4", "3", "1"});
    putRegister(t, AxisY, 1, {"TIM", "65,535"});
    putRegister(t, AxisY, 2, {"NOP"});
    putRegister(t, AxisY, 30, {"END"});
}

void changeParams(ParamSet &p)
{
    // Values move away from the ParamSet defaults (row 0 of X defaults to 10, as the cancel test
    // expects), with negative and fractional ones, so the round trip covers signs and the
    // one-decimal conversion on Y.
    p.ParamTable[0][AxisX] = 500;
    p.ParamTable[12][AxisX] = 7999;
    p.ParamTable[13][AxisX] = -12345;
    p.ParamTable[17][AxisY] = 2000; // one decimal on Y
    p.ParamTable[13][AxisY] = 12.5;
    p.ParamTable[14][AxisY] = 4194303.5;
    p.ParamTable[15][AxisY] = -4194304;
    p.ModeItem[AxisY][0] = 1;
    p.ModeItem[AxisX][8] = 0;
    p.HomeItem[AxisY][12] = 6;
    p.HomeItem[AxisX][14] = 1;
}

void expectSameParams(const ParamSet &a, const ParamSet &b)
{
    for (int axis = 0; axis < 2; ++axis) {
        for (int r = 0; r < kParamRows; ++r)
            EXPECT_EQ(a.ParamTable[r][axis], b.ParamTable[r][axis]) << "row " << r << " " << axis;
        for (int i = 0; i < kModeItems; ++i)
            EXPECT_EQ(a.ModeItem[axis][i], b.ModeItem[axis][i]) << "mode " << i << " " << axis;
        for (int i = 0; i < kHomeItems; ++i)
            EXPECT_EQ(a.HomeItem[axis][i], b.HomeItem[axis][i]) << "home " << i << " " << axis;
    }
}

QString cells(const ProgramTable &t)
{
    // Rows 1 to kRegisterCount and every column as one text, so any changed cell breaks the
    // comparison.
    return t.blockText({1, kRegisterCount, 1, t.lastColumn()});
}

class TransferTest : public ::testing::Test, public LinkFixture
{
protected:
    RegisterFake ctl{*port};
    QList<bool> enables;
    QList<std::pair<QString, int>> bars; // caption and maximum of every bar shown

    void SetUp() override
    {
        goOnline();
        s.program.setUp(true);
        // A transfer disables the windows and then enables them again, so each call adds a false,
        // true pair.
        s.hooks.enableWindows = [this](bool on) { enables.append(on); };
        QObject::connect(&s.views, &ViewNotifier::changed, [this] {
            const auto bar = std::make_pair(s.progBar.lblMsg.text, s.progBar.maximum);
            // Only visible bars count, and a bar equal to the last one is skipped, so progress
            // updates add nothing and each phase appears once with its maximum.
            if (s.progBar.frmProgBar.visible && (bars.isEmpty() || bars.last() != bar))
                bars.append(bar);
        });
    }

    // Cancels once the bar with `caption` has reached `step`.
    void cancelAt(const QString &caption, int step)
    {
        // The connection lasts for the rest of the test and runs on every view change, so
        // ProgBarCancel may be called again after the step is reached.
        QObject::connect(&s.views, &ViewNotifier::changed, [this, caption, step] {
            if (s.progBar.frmProgBar.visible && s.progBar.lblMsg.text == caption &&
                s.progBar.value >= step)
                ProgBarCancel(s);
        });
    }

    QStringList registerCommands() const
    {
        QStringList out;
        for (const QString &c : ctl.commands) {
            // Keeps register reads, writes and SET, dropping any other line the link sends, such
            // as polling.
            if (c.startsWith("IXS") || c.startsWith("IHS") || c.startsWith("IXR") ||
                c.startsWith("SET"))
                out.append(c);
        }
        return out;
    }
};

TEST_F(TransferTest, UploadAfterDownloadGivesBackTheTableAndTheParameters)
{
    changeParams(s.params);
    fillPrograms(s.program);
    const ParamSet sent = s.params;
    const QString sentCells = cells(s.program);
    ASSERT_TRUE(DownloadData(s.transfer, "All", "All"));

    // Emptying the tables and raising every changed flag makes the upload responsible for
    // restoring each value and clearing each flag.
    s.params = ParamSet();
    s.program.clearRegisters();
    s.params.ParaChanged[AxisX] = s.params.ParaChanged[AxisY] = true;
    s.program.PrgChanged[AxisX] = s.program.PrgChanged[AxisY] = true;
    ASSERT_TRUE(UploadData(s.transfer, "All", "All"));
    expectSameParams(s.params, sent);
    EXPECT_EQ(cells(s.program), sentCells);
    EXPECT_FALSE(s.params.ParaChanged[AxisX] || s.params.ParaChanged[AxisY]);
    EXPECT_FALSE(s.program.PrgChanged[AxisX] || s.program.PrgChanged[AxisY]);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(enables, QList<bool>({false, true, false, true}));
    EXPECT_TRUE(s.poll.isPolling());
    EXPECT_FALSE(s.progBar.frmProgBar.visible);
    EXPECT_FALSE(s.state.TransferActive);
    // Maxima per axis: 21 parameter writes, 64 program registers and 14 parameter reads, doubled
    // for two axes (42, 128, 28, 128).
    const QList<std::pair<QString, int>> expectedBars = {{"Paramater Download.", 42},
                                                         {"Program Download.", 128},
                                                         {"Paramater Upload.", 28},
                                                         {"Program Upload.", 128}};
    EXPECT_EQ(bars, expectedBars);
}

TEST_F(TransferTest, ParameterDownloadSendsTheTwentyOneWritesThenSet)
{
    // A leftover log entry: a parameter-only download runs no program check, so it opens no error
    // window.
    s.mMessageText = "REG NO:1 X old line\r\n";
    ASSERT_TRUE(DownloadData(s.transfer, "Para", "X"));
    // Twenty-one writes of the default values, 16-bit halves by IHS and the three 32-bit registers
    // 79 to 7B by IXS, then SET commits them.
    const QStringList expected = {
        "IHS XE4,2000", "IHS XE6,000A", "IHS XE8,0190",     "IHS XE9,0190",     "IHS XEA,0032",
        "IHS XEB,000A", "IHS XEC,0064", "IHS XED,03E8",     "IHS XEE,1F40",     "IHS XEF,03E8",
        "IHS XF0,0014", "IHS XF1,010A", "IXS X79,00000064", "IXS X7A,007FFFFF", "IXS X7B,FF800000",
        "IHS XF8,000A", "IHS XF9,0064", "IHS XFA,03E8",     "IHS XFB,0064",     "IHS XFC,03E8",
        "IHS XFE,03E8", "SET X"};
    EXPECT_EQ(registerCommands(), expected);
    EXPECT_TRUE(prompter.prgErrorTexts.isEmpty()) << "no program check, no error window";
}

TEST_F(TransferTest, SilentControllerFailsAndAppliesNothing)
{
    s.params.ParamTable[0][AxisX] = 77;
    s.params.ParaChanged[AxisX] = true;
    s.program.PrgChanged[AxisY] = true;
    putRegister(s.program, AxisX, 0, {"END"});
    ctl.silent = true;

    // Nothing is applied: the value, both changed flags and the program cell stay as set above.
    EXPECT_FALSE(UploadData(s.transfer, "All", "All"));
    EXPECT_EQ(prompter.shownTexts(), QStringList{kUploadNoResponse});
    EXPECT_EQ(s.params.ParamTable[0][AxisX], 77);
    EXPECT_TRUE(s.params.ParaChanged[AxisX]);
    EXPECT_TRUE(s.program.PrgChanged[AxisY]);
    EXPECT_EQ(s.program.cell(1, 1), "END");
    EXPECT_FALSE(s.state.TransferActive);

    prompter.shown.clear();
    // The download fails in its parameter part, so the program registers and SET are never sent.
    EXPECT_FALSE(DownloadData(s.transfer, "All", "All"));
    EXPECT_EQ(prompter.shownTexts(), QStringList{kDownloadNoResponse});
    EXPECT_TRUE(ctl.commandsStartingWith("SET").isEmpty());
    EXPECT_TRUE(ctl.commandsStartingWith("IXS X0").isEmpty()) << "no program register written";
    EXPECT_TRUE(s.params.ParaChanged[AxisX]) << "downloads leave the changed flags";
    EXPECT_EQ(enables, QList<bool>({false, true, false, true}));
    EXPECT_TRUE(s.poll.isPolling());
}

TEST_F(TransferTest, CancelDuringTheProgramPartLeavesTheParametersUntouched)
{
    // Register 73 of X holding 1F4 would come back as 500 in row 0; after the cancel row 0 still
    // holds 10, so the parameters already read are not applied.
    ctl.regs[0][0x73] = 0x000001F4; // the controller holds Speed Multiplier 500
    s.params.ParaChanged[AxisY] = true;
    cancelAt("Program Upload.", 5);
    EXPECT_FALSE(UploadData(s.transfer, "All", "All"));
    EXPECT_EQ(s.params.ParamTable[0][AxisX], 10);
    EXPECT_TRUE(s.params.ParaChanged[AxisY]);
    EXPECT_TRUE(prompter.shown.isEmpty());
    // 28 / 2 is X's 14 parameter reads; the rest bounds the program reads, so a read that ran past
    // step 5 would exceed it.
    EXPECT_LE(ctl.commandsStartingWith("IXR X").size(), 28 / 2 + 6) << "the read stops at once";
    // One upload gives one disable/enable pair, and a cancel shows no box.
    EXPECT_EQ(enables, QList<bool>({false, true}));
    EXPECT_TRUE(s.poll.isPolling());
    EXPECT_FALSE(s.progBar.frmProgBar.visible);
}

TEST_F(TransferTest, OneAxisUploadReadsOnlyX)
{
    // QT830K with setUp(false) gives the one-axis layout, so "All" covers X only: 14 parameter
    // reads and 64 registers.
    s.state.ModelName = "QT830K";
    s.program.setUp(false);
    s.params.ParamTable[0][AxisY] = 99;
    ctl.regs[0][0] = 0xDF000000;
    ASSERT_TRUE(UploadData(s.transfer, "All", "X"));
    const QList<std::pair<QString, int>> expectedBars = {{"Paramater Upload.", 14},
                                                         {"Program Upload.", 64}};
    EXPECT_EQ(bars, expectedBars);
    EXPECT_TRUE(ctl.commandsStartingWith("IXR Y").isEmpty());
    EXPECT_EQ(s.params.ParamTable[0][AxisY], 99);
    EXPECT_EQ(s.program.cell(1, 1), "END");
}

TEST_F(TransferTest, ParameterUploadOfOneAxisClearsOnlyItsFlag)
{
    // Register 73 of X holding 1F4 comes back as 500 in row 0 of X.
    ctl.regs[0][0x73] = 0x000001F4;
    s.params.ParaChanged[AxisX] = s.params.ParaChanged[AxisY] = true;
    s.program.PrgChanged[AxisX] = true;
    ASSERT_TRUE(UploadData(s.transfer, "Para", "X"));
    EXPECT_EQ(s.params.ParamTable[0][AxisX], 500);
    EXPECT_FALSE(s.params.ParaChanged[AxisX]);
    EXPECT_TRUE(s.params.ParaChanged[AxisY]);
    EXPECT_TRUE(s.program.PrgChanged[AxisX]) << "no program was read";
    EXPECT_TRUE(ctl.commandsStartingWith("IXR X0").isEmpty());
    // All 14 reads are parameter registers; no program register is asked for.
    EXPECT_EQ(ctl.commandsStartingWith("IXR").size(), 14);
}

TEST_F(TransferTest, ProgramCheckErrorsLetTheOperatorContinueOrCancel)
{
    // IJP with a single number and REP 0 are flagged by the program check; the expected log names
    // each register, its axis and the Str message.
    putRegister(s.program, AxisX, 3, {"IJP", "20"});
    putRegister(s.program, AxisY, 7, {"REP", "0"});
    const QString log = "REG NO:3 X " + Str(120) + "\r\nREG NO:7 Y " + Str(117) + "\r\n";

    prompter.prgErrorChoices = {PrgErrorChoice::Continue};
    // Continue lets the download go on with both axes' 64 registers, the flagged IJP included.
    EXPECT_TRUE(DownloadData(s.transfer, "Prg", "All"));
    EXPECT_EQ(prompter.prgErrorTexts, QStringList{log});
    EXPECT_EQ(prompter.prgErrorCancelShown, QList<bool>{true});
    EXPECT_TRUE(s.mMessageText.isEmpty()) << "the log is emptied before writing";
    EXPECT_EQ(ctl.commandsStartingWith("IXS").size(), 128);
    EXPECT_EQ(ctl.regs[0][3], 0xC2000000u);

    // The check comes before the parameters too: a cancelled download writes nothing.
    ctl.commands.clear();
    // DownloadCancel ends before any line is sent; the window texts accumulate across calls, so
    // this window makes two.
    prompter.prgErrorChoices = {PrgErrorChoice::DownloadCancel};
    EXPECT_FALSE(DownloadData(s.transfer, "All", "All"));
    EXPECT_TRUE(ctl.commands.isEmpty());
    EXPECT_EQ(prompter.prgErrorTexts.size(), 2);

    ctl.commands.clear();
    // Closed answers the third window; with "Prg" and X only, just the 64 X registers follow.
    prompter.prgErrorChoices = {PrgErrorChoice::Closed};
    EXPECT_TRUE(DownloadData(s.transfer, "Prg", "X")) << "closing the window counts as Continue";
    EXPECT_EQ(ctl.commandsStartingWith("IXS X").size(), 64);
}

TEST_F(TransferTest, CancelDuringXParametersWritesNothingOfY)
{
    // Step 4 falls inside X's 21 parameter writes, so at most one more write goes out and Y's part
    // and SET never start.
    cancelAt("Paramater Download.", 4);
    EXPECT_FALSE(DownloadData(s.transfer, "All", "All"));
    EXPECT_TRUE(ctl.commandsStartingWith("IHS Y").isEmpty());
    EXPECT_TRUE(ctl.commandsStartingWith("SET").isEmpty());
    EXPECT_LE(ctl.commandsStartingWith("IHS X").size(), 5);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.prgErrorTexts.isEmpty());
}

TEST_F(TransferTest, OneAxisDownloadWritesOnlyX)
{
    // One-axis model: the bars count 21 writes and 64 registers, and no Y register is written.
    s.state.ModelName = "QT830K";
    s.program.setUp(false);
    ASSERT_TRUE(DownloadData(s.transfer, "All", "X"));
    const QList<std::pair<QString, int>> expectedBars = {{"Paramater Download.", 21},
                                                         {"Program Download.", 64}};
    EXPECT_EQ(bars, expectedBars);
    EXPECT_TRUE(ctl.commandsStartingWith("IHS Y").isEmpty());
    EXPECT_TRUE(ctl.commandsStartingWith("IXS Y").isEmpty());
}

} // namespace

// Words outside what the tables hold (another program's, a raw line's, other firmware's):
// the upload names each one a download would write back differently; words the tables hold
// pass without a word.
TEST_F(TransferTest, UploadNamesEveryWordTheTablesCannotGiveBack)
{
    struct Case
    {
        int axis;
        int reg32;
        quint32 word;
        const char *named; // empty: held faithfully
    };
    const Case cases[] = {
        {AxisX, 0, 0xE5123456u, "X REG 0 holds E5123456; a download writes FFFFFFFF"},
        {AxisX, 1, 0xC5000040u, "X REG 1 holds C5000040; a download writes C5000000"},
        {AxisX, 2, 0x80000000u, "X REG 2 holds 80000000; a download writes FFFFFFFF"},
        {AxisY, 3, 0xC8FFFFFFu, "Y REG 3 holds C8FFFFFF; a download writes C800FFFF"},
        {AxisY, 4, 0x40000000u, "Y REG 4 holds 40000000; a download writes 00000000"}, // Both
        {AxisX, 5, 0x7EFFFFFFu, ""},
        {AxisX, 6, 0xC5000005u, ""},
        {AxisX, 0x74, 0x01902001u, "X parameter register E8 holds 2001; a download writes 0001"},
        {AxisY, 0x72, 0x000020C0u, "Y parameter register E4 holds 20C0; a download writes 2000"},
        {AxisY, 0x7B, 0x00800000u, ""}, // a position comes back in 24 bits
    };
    // The controller first holds the encoding of every default parameter, so those read back
    // unchanged and only the case words can be named.
    ParamSet defaults;
    for (int axis = 0; axis < 2; ++axis) {
        for (int reg16 : ParamDownloadRegisters()) {
            const qint32 v = *ParamRegisterValue(defaults, Axis(axis), reg16).pulses;
            quint32 &r = ctl.regs[axis][reg16 / 2];
            // Positions fill a whole 32-bit register in two's complement; other values fill one
            // 16-bit half, the upper one for odd numbers, as RegisterFake::writeHalf does.
            if (isPositionRegister(reg16))
                r = toTwosComplement32(v);
            else
                r = reg16 % 2 ? (r & 0xFFFFu) | quint32(v) << 16 : (r & 0xFFFF0000u) | quint32(v);
        }
    }
    QStringList named;
    for (const Case &c : cases) {
        // Case words overwrite program and parameter registers alike; a case with an empty text
        // must pass without a line.
        ctl.regs[c.axis][c.reg32] = c.word;
        if (*c.named)
            named << c.named;
    }
    // The warning does not fail the upload; it comes as a single exclamation box.
    ASSERT_TRUE(UploadData(s.transfer, "All", "All"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Exclamation);
    QStringList lines = prompter.shown[0].text.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // The first line is the box's heading; the named lines are sorted on both sides, so their
    // order does not matter.
    lines.removeFirst();
    std::sort(named.begin(), named.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, named);
}

TEST_F(TransferTest, TheWarningNamesTheFirstWordsAndCountsTheRest)
{
    // Twenty X registers, each holding a word a download would write back as FFFFFFFF.
    for (int reg = 0; reg < 20; ++reg)
        ctl.regs[AxisX][reg] = 0x80000000u;
    ASSERT_TRUE(UploadData(s.transfer, "Prg", "X"));
    ASSERT_EQ(prompter.shown.size(), 1);
    const QStringList lines = prompter.shown[0].text.split('\n');
    // A heading, the first eight named words and one count line: 20 - 8 leaves 12 more.
    EXPECT_EQ(lines.size(), 1 + 8 + 1);
    EXPECT_EQ(lines[1], "X REG 0 holds 80000000; a download writes FFFFFFFF");
    EXPECT_EQ(lines.last(), "... and 12 more.");
}
