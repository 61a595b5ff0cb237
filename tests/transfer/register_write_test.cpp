/*
 * Drives the single-register calls against a RegisterFake on the fixture's port. WriteRegister and
 * SetParameter send IXS or IHS words and wait for the echoed line, while ReadParamRegisters and
 * ReadAxisProgram send IXR reads and decode the hex replies. Each test starts on line through
 * goOnline, then changes the fake (silent, dropped or held replies) or the session before one
 * call. Results are judged by the lines the fake recorded, its register array and the boxes the
 * scripted prompter was asked to show.
 */
#include "parameter/param_registers.h"
#include "support/link_fixture.h"
#include "support/qt_print.h"
#include "support/wait_for.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/register_fake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace klx;

namespace {

// These texts are compared word for word with what the prompter was asked to show, so their
// wording must match the transfer code exactly.
const QString kDownloadNoResponse =
    QStringLiteral("Download was unsuccessful because of no response. Please Put Download again.");
const QString kUploadNoResponse =
    QStringLiteral("Upload was unsuccessful because of no response. Please Put Upload again.");
const QString kResponseError = QStringLiteral("Communication response error. Please upload.");

class RegisterWriteTest : public ::testing::Test, public LinkFixture
{
protected:
    // Bases are built before members, so *port exists here; the fake takes over port->responder
    // and sets every register to FFFFFFFF.
    RegisterFake ctl{*port};

    void SetUp() override { goOnline(); }

    // Data 1000 shows up as 3E8 in the low bits of the word the tests expect, 010003E8.
    void putAbs1000(int reg)
    {
        s.program.setRegisterFields(AxisX, reg, {{"ABS", "1000", "1", "0", "0", "0"}});
    }
};

TEST_F(RegisterWriteTest, WriteRegisterSendsTheWordAndTakesTheAcknowledgement)
{
    putAbs1000(10);
    // Register 10 is sent as hex A; the fake echoes the line, and that echo is the acknowledgement
    // WriteRegister waits for.
    EXPECT_TRUE(WriteRegister(s.transfer, AxisX, 10));
    EXPECT_EQ(ctl.commands, QStringList{"IXS XA,010003E8"});
    EXPECT_EQ(ctl.regs[0][10], 0x010003E8u);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(RegisterWriteTest, WriteRegisterTriesThreeTimes)
{
    struct Case
    {
        const char *name;
        int dropped;
        bool ok;
        int sends;
    };
    const Case cases[] = {
        {"third try answered", 2, true, 3},
        {"never answered", 3, false, 3},
    };
    // The cases share one fixture, so each clears the recorded lines and boxes first and resets
    // dropReplies after.
    for (const Case &c : cases) {
        ctl.commands.clear();
        prompter.shown.clear();
        ctl.dropReplies = c.dropped;
        EXPECT_EQ(WriteRegister(s.transfer, AxisY, 63), c.ok) << c.name;
        // Register 63 (3F) was never filled, so its word is FFFFFFFF; two dropped replies still
        // leave the third try answered, three leave none.
        EXPECT_EQ(ctl.commands, QStringList(c.sends, "IXS Y3F,FFFFFFFF")) << c.name;
        if (c.ok) {
            EXPECT_TRUE(prompter.shown.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(prompter.shown.size(), 1) << c.name;
            EXPECT_EQ(prompter.shown[0].text, kDownloadNoResponse);
            EXPECT_EQ(prompter.shown[0].icon, Icon::Exclamation);
        }
        ctl.dropReplies = 0;
    }
}

TEST_F(RegisterWriteTest, AcknowledgementDuringTheSecondAttemptEndsTheWrite)
{
    // The fake answers the first send with nothing and the second with the first echo, which
    // arrives while the second try waits; the second echo stays held and is never delivered.
    ctl.answerOnResend = true;
    EXPECT_TRUE(WriteRegister(s.transfer, AxisX, 0));
    EXPECT_EQ(ctl.commands, QStringList({"IXS X0,FFFFFFFF", "IXS X0,FFFFFFFF"}));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(RegisterWriteTest, CancelEndsTheWaitAtOnceWithoutMessage)
{
    ctl.silent = true;
    // The timer only fires because WriteRegister keeps the event loop running while it waits.
    QTimer::singleShot(30, [&] { s.state.TransferCancel = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(WriteRegister(s.transfer, AxisX, 0));
    // One send only: the cancel ended the first try (the time bound leaves room for a
    // loaded machine; three silent tries would take 300 ms).
    EXPECT_EQ(ctl.commands.size(), 1);
    EXPECT_LT(t.elapsed(), 250);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(RegisterWriteTest, SetParameterWritesAndCommits)
{
    // The write still succeeds, so a stale cancel flag does not end it at once.
    s.state.TransferCancel = true; // left over from a cancelled transfer
    EXPECT_TRUE(SetParameter(s.transfer, AxisX, 230));
    // Register 230 is E6 and the default value 10 is 000A; only two lines are checked because
    // polling resumes after SET and may add its own.
    EXPECT_EQ(ctl.commands.mid(0, 2), QStringList({"IHS XE6,000A", "SET X"}));
    EXPECT_TRUE(s.poll.isPolling()) << "polling restarts on line";

    ctl.commands.clear();
    s.params.ParamTable[18][AxisY] = 1000;
    s.poll.stopPolling();
    ShowOnLine(s, false);
    // Row 18 of Y, set to 1000, goes to register 254 (FE) as 03E8.
    EXPECT_TRUE(SetParameter(s.transfer, AxisY, 254));
    EXPECT_EQ(ctl.commands, QStringList({"IHS YFE,03E8", "SET Y"}));
    EXPECT_FALSE(s.poll.isPolling()) << "polling stays off while off line";
}

TEST_F(RegisterWriteTest, FailedSetParameterShowsOneMessageAndCommitsNothing)
{
    ctl.silent = true;
    ShowOnLine(s, false);
    EXPECT_FALSE(SetParameter(s.transfer, AxisX, 241));
    // Three tries of register 241 (F1) and nothing after them: no SET follows a failed write.
    EXPECT_EQ(ctl.commands, QStringList(3, "IHS XF1,010A"));
    EXPECT_EQ(prompter.shownTexts(), QStringList{kResponseError});
    EXPECT_EQ(prompter.shown[0].icon, Icon::Exclamation);
}

TEST_F(RegisterWriteTest, PositionOutOfRangeIsReportedAndNotWritten)
{
    // Row 17 at 2000 changes how the value in row 14 converts; the limit is checked before any
    // send, so the fake records nothing.
    s.params.ParamTable[14][AxisX] = 8388607;
    s.params.ParamTable[17][AxisX] = 2000;
    ShowOnLine(s, false);
    EXPECT_FALSE(SetParameter(s.transfer, AxisX, 244));
    EXPECT_TRUE(ctl.commands.isEmpty());
    EXPECT_EQ(prompter.shownTexts(), QStringList{"Soft Ware Limit + : Maximum Error"});
}

TEST_F(RegisterWriteTest, ReadParamRegistersFetchesTheAxisBlock)
{
    // Register 72 lands in table[0] and 7F in table[13]: the block is 14 registers, read in
    // ascending order and kept as eight-digit uppercase hex.
    ctl.regs[1][0x72] = 0x00002000;
    ctl.regs[1][0x7F] = 0x000003E8;
    ParamRegisterTexts table;
    EXPECT_TRUE(ReadParamRegisters(s.transfer, AxisY, table));
    QStringList expected;
    for (int r = 0x72; r <= 0x7F; ++r)
        expected.append(QStringLiteral("IXR Y%1").arg(r, 0, 16).toUpper());
    EXPECT_EQ(ctl.commands, expected);
    EXPECT_EQ(table[0], "00002000");
    EXPECT_EQ(table[13], "000003E8");
    EXPECT_EQ(s.progBar.value, 0) << "the bar stays within its maximum (none shown here)";
}

TEST_F(RegisterWriteTest, SilentReadsFailWithTheUploadMessage)
{
    ctl.silent = true;
    ParamRegisterTexts table;
    EXPECT_FALSE(ReadParamRegisters(s.transfer, AxisX, table));
    // Checked before the program read: the failed read asked X72 three times and went no further.
    EXPECT_EQ(ctl.commands, QStringList(3, "IXR X72"));
    AxisProgram program;
    EXPECT_FALSE(ReadAxisProgram(s.transfer, AxisX, program));
    EXPECT_EQ(prompter.shownTexts(), QStringList({kUploadNoResponse, kUploadNoResponse}));
}

TEST_F(RegisterWriteTest, ReadAxisProgramDecodesEveryRegister)
{
    // 010003E8 decodes back to ABS 1000, DF000000 to END, and a register left at FFFFFFFF to an
    // empty command.
    ctl.regs[0][0] = 0x010003E8;
    ctl.regs[0][63] = 0xDF000000;
    AxisProgram program;
    EXPECT_TRUE(ReadAxisProgram(s.transfer, AxisX, program));
    EXPECT_EQ(ctl.commands.size(), 64);
    EXPECT_EQ(ctl.commands.last(), "IXR X3F");
    EXPECT_EQ(program[0][FieldCommand], "ABS");
    EXPECT_EQ(program[0][FieldData], "1000");
    EXPECT_EQ(program[63][FieldCommand], "END");
    EXPECT_EQ(program[5][FieldCommand], "");
}

// A register answered only with an unreadable value is asked three times, then reported as
// a type mismatch; the operator stops the upload or goes on without it.
TEST_F(RegisterWriteTest, UnreadableRegisterIsAskedAgainThenReported)
{
    int x0Sends = 0;
    // Replacing the responder bypasses RegisterFake, so ctl records nothing here and x0Sends
    // counts the tries.
    port->responder = [&](const QByteArray &line) -> QByteArray {
        if (line == "IXR X0") {
            ++x0Sends;
            return "IXR X0,F-FFFFF\r";
        }
        // Spaces around the hex value are accepted: this reply still decodes to data 7.
        if (line == "IXR X1")
            return "IXR X1, C5000007 \r";
        return line + ",DF000000\r";
    };
    struct Case
    {
        Answer answer;
        bool ok;
    };
    for (const Case c : {Case{Answer::Yes, false}, Case{Answer::No, true}}) {
        prompter.shown.clear();
        // The first answer closes the type-mismatch box, the second says whether to stop: Yes
        // fails the upload, No completes it with register 0 left empty.
        prompter.answers = {Answer::Ok, c.answer};
        x0Sends = 0;
        AxisProgram program;
        EXPECT_EQ(ReadAxisProgram(s.transfer, AxisX, program), c.ok);
        EXPECT_EQ(x0Sends, 3);
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_EQ(prompter.shown[0].text,
                  "Error No:13  Type mismatch: IXR X0 answered \"F-FFFFF\"");
        EXPECT_EQ(prompter.shown[1].text, "Do you stop upload?");
        EXPECT_EQ(prompter.shown[1].buttons, Buttons::YesNo);
        if (c.ok) {
            EXPECT_EQ(program[0][FieldCommand], "");
            EXPECT_EQ(program[1][FieldData], "7");
            EXPECT_EQ(program[2][FieldCommand], "END");
        }
    }
}

} // namespace
