/*
 * Runs whole transfers between the session's transfer code and the in-process simulated
 * controller, then checks both sides: the lines the controller received and the register words it
 * stored, against the local parameter set and program table. The fixture opens the port and marks
 * the session on line directly, with no connect exchange. Most tests fill local data, call
 * DownloadData or UploadData with a part and an axis ("All", "Para", "Prg", "X"), and compare.
 * Faults set on the controller (silence, late replies) and scripted prompter answers decide which
 * path a transfer takes, and the prompter's recorded texts show what the operator would have seen.
 */
#include "operation/prog_bar.h"
#include "support/qt_print.h"
#include "support/sim_fixture.h"
#include "transfer/download.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/upload.h"

#include <gtest/gtest.h>

#include <array>

using namespace klx;

namespace {

// The fixture sets PortOnline and ModelName by hand and calls ShowOnLine, so transfers run as if a
// connect had succeeded but without the VER exchange appearing in the controller's log.
class TransferSimTest : public ::testing::Test, public SimFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s.link.openPort(1, QStringLiteral("9600")).ok());
        s.state.PortOnline = true;
        s.state.ModelName = QStringLiteral("QT850KW");
        ShowOnLine(s, true);
        // The program table is prepared before any test writes register fields into it.
        s.program.setUp(true);
    }

    // Keeps the controller's received lines, in order, that start with any of the prefixes. The
    // break takes each line at most once, even when two prefixes match it. This drops the poll and
    // other traffic from the comparisons.
    QStringList linesStartingWith(const QStringList &prefixes) const
    {
        QStringList out;
        for (const QString &l : controller.receivedLines()) {
            for (const QString &p : prefixes) {
                if (l.startsWith(p)) {
                    out.append(l);
                    break;
                }
            }
        }
        return out;
    }

    // Gives both axes values that a round trip must carry back unchanged: negative and large
    // parameter values, mode and home items, and program registers holding thousands separators,
    // empty fields and commands with one, two or no arguments.
    void fill()
    {
        ParamSet &p = s.params;
        p.ParamTable[1][AxisX] = 1500;
        p.ParamTable[17][AxisY] = 3000; // one decimal on Y
        p.ParamTable[13][AxisY] = -33.3;
        p.ParamTable[14][AxisY] = 2796202.3;
        p.ParamTable[15][AxisY] = -3000;
        p.ModeItem[AxisX][4] = 1;
        p.HomeItem[AxisY][12] = 5;
        p.HomeItem[AxisY][15] = 1;
        ProgramTable &t = s.program;
        t.setRegisterFields(AxisX, 0, {{"ABS", "-1,000", "3", "2", "1", "1"}});
        t.setRegisterFields(AxisX, 1, {{"OTP", "10-65535"}});
        t.setRegisterFields(AxisX, 2, {{"IJP", "13-63"}});
        t.setRegisterFields(AxisX, 3, {{"JMP", "0"}});
        t.setRegisterFields(AxisY, 0, {{"INC", "12.3", "1", "0", "0"}});
        t.setRegisterFields(AxisY, 1, {{"HOM", "", "", "", "1"}});
        t.setRegisterFields(AxisY, 2, {{"REP", "255"}});
        t.setRegisterFields(AxisY, 3, {{"TIM", "1,000"}});
        t.setRegisterFields(AxisY, 4, {{"RPE"}});
        t.setRegisterFields(AxisY, 5, {{"END"}});
    }
};

TEST_F(TransferSimTest, UploadAfterDownloadGivesBackTheSameTableAndParameters)
{
    fill();
    const ParamSet sent = s.params;
    // The text of this block is what the upload must reproduce exactly.
    const QString cells = s.program.blockText({1, 64, 1, 11});
    ASSERT_TRUE(DownloadData(s.transfer, "All", "All"));
    EXPECT_EQ(controller.registerValue(klxsim::Axis::X, 0), 0x75FFFC18u);

    // Both local sets are emptied first, so the comparison afterwards can only pass with values
    // read back from the controller.
    s.params = ParamSet();
    s.program.clearRegisters();
    ASSERT_TRUE(UploadData(s.transfer, "All", "All"));
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), cells);
    for (int axis = 0; axis < 2; ++axis) {
        for (int r = 0; r < kParamRows; ++r)
            EXPECT_EQ(s.params.ParamTable[r][axis], sent.ParamTable[r][axis]) << r;
        for (int i = 0; i < kModeItems; ++i)
            EXPECT_EQ(s.params.ModeItem[axis][i], sent.ModeItem[axis][i]) << i;
        for (int i = 0; i < kHomeItems; ++i)
            EXPECT_EQ(s.params.HomeItem[axis][i], sent.HomeItem[axis][i]) << i;
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The test expects polling to be running again once the transfer ends.
    EXPECT_TRUE(s.poll.isPolling());
}

TEST_F(TransferSimTest, ParameterDownloadSendsTheTwentyOneWritesInOrderThenSet)
{
    // Only the X parameters are sent, so every expected line carries X. EXPECT_EQ on the lists
    // checks the order as well as the content.
    ASSERT_TRUE(DownloadData(s.transfer, "Para", "X"));
    const QStringList expected = {
        "IHS XE4,2000", "IHS XE6,000A", "IHS XE8,0190",     "IHS XE9,0190",     "IHS XEA,0032",
        "IHS XEB,000A", "IHS XEC,0064", "IHS XED,03E8",     "IHS XEE,1F40",     "IHS XEF,03E8",
        "IHS XF0,0014", "IHS XF1,010A", "IXS X79,00000064", "IXS X7A,007FFFFF", "IXS X7B,FF800000",
        "IHS XF8,000A", "IHS XF9,0064", "IHS XFA,03E8",     "IHS XFB,0064",     "IHS XFC,03E8",
        "IHS XFE,03E8", "SET X"};
    // The filter leaves out poll requests that may interleave with the transfer.
    EXPECT_EQ(linesStartingWith({"IHS", "IXS", "IXR", "SET"}), expected);
}

// With a silent controller, both directions must fail with their own message and change nothing.
// The upload leaves the local table, the parameters and the ParaChanged flag as they were. The
// download stops at its first write: the controller receives that one line three times, nothing
// after it, and no SET.
TEST_F(TransferSimTest, SilentControllerFailsWithoutApplyingAnything)
{
    fill();
    s.params.ParaChanged[AxisY] = true;
    const ParamSet before = s.params;
    const QString cells = s.program.blockText({1, 64, 1, 11});
    controller.setFault(klxsim::Fault::Silent);

    EXPECT_FALSE(UploadData(s.transfer, "All", "All"));
    EXPECT_EQ(prompter.shownTexts(),
              QStringList{"Upload was unsuccessful because of no response. Please Put Upload "
                          "again."});
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), cells);
    EXPECT_EQ(s.params.ParamTable[1][AxisX], before.ParamTable[1][AxisX]);
    EXPECT_TRUE(s.params.ParaChanged[AxisY]);

    // The recorded texts are cleared so that the second check sees only the download's message.
    prompter.shown.clear();
    EXPECT_FALSE(DownloadData(s.transfer, "All", "All"));
    EXPECT_EQ(prompter.shownTexts(),
              QStringList{"Download was unsuccessful because of no response. Please Put "
                          "Download again."});
    EXPECT_EQ(controller.commandCount("SET"), 0) << "no half parameter set is committed";
    EXPECT_EQ(linesStartingWith({"IHS", "IXS"}), QStringList(3, "IHS XE4,2010"));
}

// The controller holds 500 in the register the comment names, while the local Speed Multiplier
// starts at 10. The handler cancels during the program part, so the test expects the parameters
// already read to stay unapplied: the local value stays 10 and ParaChanged stays true.
TEST_F(TransferSimTest, CancelDuringTheProgramPartLeavesTheParameterSetUntouched)
{
    controller.setRegisterValue(klxsim::Axis::X, 0x73, 0x000001F4); // Speed Multiplier 500
    s.params.ParaChanged[AxisX] = true;
    // Runs on every view change and cancels only once the progress bar shows the program upload at
    // 10 or more, which places the cancel inside the program part rather than at its start.
    QObject::connect(&s.views, &ViewNotifier::changed, [this] {
        if (s.progBar.frmProgBar.visible && s.progBar.lblMsg.text == "Program Upload." &&
            s.progBar.value >= 10)
            ProgBarCancel(s);
    });
    EXPECT_FALSE(UploadData(s.transfer, "All", "All"));
    EXPECT_EQ(s.params.ParamTable[0][AxisX], 10);
    EXPECT_TRUE(s.params.ParaChanged[AxisX]);
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The bound checks that the reads stopped before the whole upload was done.
    EXPECT_LT(controller.commandCount("IXR"), 28 + 64);
}

TEST_F(TransferSimTest, AcknowledgementDuringTheSecondAttemptEndsTheWrite)
{
    // Replies come 150 ms late, which is after the first try's wait has ended.
    controller.setFault(klxsim::Fault::DelayReplies, 150);
    s.program.setRegisterFields(AxisX, 5, {{"JMP", "7"}});
    EXPECT_TRUE(WriteRegister(s.transfer, AxisX, 5));
    // The late answer ends the write during the second try. On a stalled machine the first
    // try's timer and the answer can come due in the same pass, and the answer then counts
    // for the first try; either way there is no third send.
    EXPECT_GE(controller.commandCount("IXS"), 1);
    EXPECT_LE(controller.commandCount("IXS"), 2);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(controller.registerValue(klxsim::Axis::X, 5), 0xC5000007u);
}

// Replies 150 ms late arrive while the next register is asked: each must still land on its
// own register, on the way up and down.
TEST_F(TransferSimTest, LateRepliesAreNeverTakenForTheNextRegister)
{
    // The first download, without faults, stores reference words. The 14 registers from 0x72 on
    // are then recorded and zeroed, so the second download, with late replies, must write each one
    // again with exactly its own value.
    ASSERT_TRUE(DownloadData(s.transfer, "Para", "X"));
    std::array<quint32, 14> written{};
    for (int r = 0; r < 14; ++r) {
        written[r] = controller.registerValue(klxsim::Axis::X, 0x72 + r);
        controller.setRegisterValue(klxsim::Axis::X, 0x72 + r, 0);
    }
    controller.setFault(klxsim::Fault::DelayReplies, 150);
    ASSERT_TRUE(DownloadData(s.transfer, "Para", "X"));
    for (int r = 0; r < 14; ++r)
        EXPECT_EQ(controller.registerValue(klxsim::Axis::X, 0x72 + r), written[r]) << r;

    // The reference is taken before clearing. The value 7 makes sure the upload really overwrites
    // the local parameter.
    const ParamSet sent = s.params;
    s.params = ParamSet();
    s.params.ParamTable[1][AxisX] = 7; // differs from what the controller holds
    ASSERT_TRUE(UploadData(s.transfer, "Para", "X"));
    for (int r = 0; r < kParamRows; ++r)
        EXPECT_EQ(s.params.ParamTable[r][AxisX], sent.ParamTable[r][AxisX]) << r;
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A parameter the parameter window would refuse is not written: the operator sees the list
// and nothing reaches the controller unless he goes on.
TEST_F(TransferSimTest, ParameterValuesOutOfRangeStopTheDownloadBeforeAnyWrite)
{
    // One value out of range on each axis. The scripted choice cancels at the error list, which
    // must name X first, then Y after a CRLF, and no write or SET may have been sent.
    s.params.ParamTable[0][AxisX] = 600;  // Speed Multiplier
    s.params.ParamTable[1][AxisY] = 9000; // Acceleration Rate
    prompter.prgErrorChoices = {PrgErrorChoice::DownloadCancel};
    EXPECT_FALSE(DownloadData(s.transfer, "All", "All"));
    ASSERT_EQ(prompter.prgErrorTexts.size(), 1);
    EXPECT_TRUE(prompter.prgErrorTexts[0].startsWith("X Speed Multiplier: 600 ("));
    EXPECT_TRUE(prompter.prgErrorTexts[0].contains("\r\nY Acceleration Rate: 9000 ("));
    EXPECT_TRUE(linesStartingWith({"IHS", "IXS", "SET"}).isEmpty());
}

// A program option the edit window offers no choice for fails the program check.
TEST_F(TransferSimTest, ProgramOptionsOutOfTheirListsFailTheCheck)
{
    // The third field holds a number that no option list offers. The message must start with the
    // register number and axis, and no register write may be sent.
    s.program.setRegisterFields(AxisX, 0, {{"ABS", "100", "99999999999", "0", "0", "0"}});
    prompter.prgErrorChoices = {PrgErrorChoice::DownloadCancel};
    EXPECT_FALSE(DownloadData(s.transfer, "Prg", "X"));
    ASSERT_EQ(prompter.prgErrorTexts.size(), 1);
    EXPECT_TRUE(prompter.prgErrorTexts[0].startsWith("REG NO:0 X "));
    EXPECT_TRUE(linesStartingWith({"IXS"}).isEmpty());
}

} // namespace
