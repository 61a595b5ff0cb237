// The link against the in-process simulated controller, on the real event loop.
#include "operation/connection.h"
#include "program/program_table.h"
#include "program/register_word.h"
#include "protocol/poll_cycle.h"
#include "support/sim_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// The simulated model can be chosen. OneAxisSimTest passes QT830K.
class LinkSimTest : public ::testing::Test, public SimFixture
{
protected:
    explicit LinkSimTest(klxsim::Model model = klxsim::Model::QT850KW) : SimFixture(model) {}

    // Logs are cleared after the connect, so command counts and polls() see only traffic from
    // polling on.
    void connectAndPoll()
    {
        ASSERT_TRUE(Connect(s));
        controller.clearLogs();
        s.poll.startPolling();
    }
    // The poll requests the controller received, from the first POS on.
    QStringList polls() const
    {
        QStringList lines = controller.receivedLines();
        // Lines before the first POS come from the connect and are dropped.
        while (!lines.isEmpty() && lines.first() != QLatin1String("POS"))
            lines.removeFirst();
        return lines;
    }
};

TEST_F(LinkSimTest, ConnectIdentifiesTheModel)
{
    QString applied;
    s.hooks.applyModel = [&](const QString &m) { applied = m; };
    ASSERT_TRUE(Connect(s));
    EXPECT_EQ(applied, QStringLiteral("QT850KW"));
    EXPECT_EQ(s.state.FirmwareVersion.left(7), QStringLiteral("QT850KW"));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_EQ(controller.commandCount(QStringLiteral("VER")), 1);
}

// The controller runs at 38400 while the saved speed is 9600. The hunt must arrive at 38400, save
// it, and set the timing values expected at that speed (poll 30, command wait 25).
TEST_F(LinkSimTest, SpeedHuntFindsTheControllersSpeed)
{
    controller.setLineSpeed(38400);
    settings.save(Settings::kSection1, QStringLiteral("BPS"), QStringLiteral("9600"));
    ASSERT_TRUE(Connect(s));
    EXPECT_EQ(s.state.BpsText, QStringLiteral("38400"));
    EXPECT_EQ(settings.get(Settings::kSection1, QStringLiteral("BPS")), QStringLiteral("38400"));
    EXPECT_EQ(s.state.PollInterval, 30);
    EXPECT_EQ(s.state.CommandWait, 25);
    EXPECT_EQ(controller.garbledChunkCount(), 6); // three VER at 9600, three at 19200
}

TEST_F(LinkSimTest, SpeedChangeMovesTheControllerAndThePort)
{
    connectAndPoll();
    OnMenuBps(s, 1); // "115200BPS", answered OK
    EXPECT_EQ(controller.lineSpeed(), 115200);
    EXPECT_EQ(s.state.BpsText, QStringLiteral("115200"));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_TRUE(s.poll.isPolling());
    // The expected poll interval at 115200 is 25, unlike 30 at 38400.
    EXPECT_EQ(s.state.PollInterval, 25);
    EXPECT_TRUE(waitFor([&] { return controller.commandCount(QStringLiteral("POS")) >= 2; }));
}

TEST_F(LinkSimTest, TwoAxisPollCycle)
{
    controller.setRegisterValue(klxsim::Axis::X, 0, 0); // keep the program table quiet
    connectAndPoll();
    // With register polling on for both axes, each cycle has 10 requests: POS and SPD twice, with
    // IDC on both axes in one half and INR and ERD on both axes in the other.
    s.state.RegPolling = {true, true};
    const QStringList cycle{"POS", "SPD",   "IDC X", "IDC Y", "POS",
                            "SPD", "INR X", "INR Y", "ERD X", "ERD Y"};
    // Waiting for 20 lines allows a comparison of two whole cycles, which shows that the sequence
    // repeats unchanged.
    ASSERT_TRUE(waitFor([&] { return polls().size() >= 20; }, 20000));
    EXPECT_EQ(polls().mid(0, 20), cycle + cycle);
    EXPECT_EQ(s.main.lblPosition[1].text, QStringLiteral("0"));
    EXPECT_LE(s.state.NoReplyCount, 1);
}

TEST_F(LinkSimTest, PositionsFollowTheController)
{
    connectAndPoll();
    {
        CommandBracket b(s.poll);
        b.send(QStringLiteral("SPD 5000,"));
        b.send(QStringLiteral("PIC 1000,0"));
    }
    EXPECT_TRUE(s.poll.isPolling());
    ASSERT_TRUE(
        waitFor([&] { return s.main.lblPosition[0].text == QLatin1String("1,000"); }, 20000));
    EXPECT_FALSE(s.main.pctRun[0].on || s.state.Driving[0]);
}

// Silence begins only after at least one POS, so the loss counts from an answered cycle. The test
// allows 30 s for going off line with error 408.
TEST_F(LinkSimTest, SilentControllerLosesTheLinkAfterFiveCycles)
{
    connectAndPoll();
    ASSERT_TRUE(waitFor([&] { return controller.commandCount(QStringLiteral("POS")) >= 1; }));
    controller.setFault(klxsim::Fault::Silent);
    ASSERT_TRUE(waitFor([&] { return !s.state.PortOnline; }, 30000));
    EXPECT_EQ(s.main.lblError[0].text, QStringLiteral("408"));
    EXPECT_EQ(s.main.lblError[1].text, QStringLiteral("There is no response."));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
    // Five cycles of POS without an answer after the last answered one, then the sixth.
    EXPECT_GE(controller.commandCount(QStringLiteral("POS")), 10);
}

// value is passed to setFault along with the fault kind.
struct FaultCase
{
    const char *name;
    klxsim::Fault fault;
    int value;
};

class LinkFaultTest : public LinkSimTest, public ::testing::WithParamInterface<FaultCase>
{};

// Each fault reshapes the controller's replies. The move to -250 must still show up, which needs
// whole, correct POS replies, and the link must stay on line.
TEST_P(LinkFaultTest, RepliesStillArriveWhole)
{
    controller.setFault(GetParam().fault, GetParam().value);
    connectAndPoll();
    controller.setRegisterValue(klxsim::Axis::X, 0, 0);
    {
        CommandBracket b(s.poll);
        b.send(QStringLiteral("SPD 5000,"));
        b.send(QStringLiteral("PIC -250,0"));
    }
    ASSERT_TRUE(
        waitFor([&] { return s.main.lblPosition[0].text == QLatin1String("-250"); }, 20000));
    EXPECT_TRUE(s.state.PortOnline);
}

INSTANTIATE_TEST_SUITE_P(Faults, LinkFaultTest,
                         ::testing::Values(FaultCase{"SplitReply", klxsim::Fault::SplitReply, 5},
                                           FaultCase{"LfAfterCr", klxsim::Fault::LfAfterCr, 1},
                                           FaultCase{"GarbageLine", klxsim::Fault::GarbageLine, 3},
                                           FaultCase{"OverlongLine", klxsim::Fault::OverlongLine,
                                                     4}),
                         [](const auto &info) { return std::string(info.param.name); });

// The registers are encoded with EncodeRegister from a local table and stored in the simulator,
// then the controller starts the program itself. Unchecking chkHome[1] and putting a code in the
// error label beforehand lets the test see auto start clear the error and later restore the
// checkbox.
TEST_F(LinkSimTest, AutomaticProgramStartAndItsEnd)
{
    // X: INC 2000 pulses at drive speed 2 (1,000 pulses per second), then END.
    ProgramTable table;
    table.setUp(true);
    RegisterFields move;
    move[FieldCommand] = QStringLiteral("INC");
    move[FieldData] = QStringLiteral("2000");
    move[FieldSpeed] = QStringLiteral("2");
    table.setRegisterFields(AxisX, 0, move);
    RegisterFields end;
    end[FieldCommand] = QStringLiteral("END");
    table.setRegisterFields(AxisX, 1, end);
    for (int reg = 0; reg < 2; ++reg)
        controller.setRegisterValue(klxsim::Axis::X, reg,
                                    EncodeRegister(table, s.params, AxisX, reg));
    connectAndPoll();
    s.main.chkHome[1].checked = false;
    s.main.lblError[0].text = QStringLiteral("505");
    controller.startProgramExternally(klxsim::Axis::X, 0);

    ASSERT_TRUE(waitFor([&] { return s.state.AutoStartActive; }, 20000));
    EXPECT_EQ(s.main.lblPrgStatus[0].text, QStringLiteral("Run"));
    EXPECT_TRUE(s.main.chkProgram[0].checked);
    EXPECT_FALSE(s.main.chkProgram[0].enabled);
    EXPECT_FALSE(s.main.cmdRun[0].enabled);
    EXPECT_TRUE(s.main.cmdProgram[2].enabled);
    EXPECT_TRUE(s.main.lblError[0].text.isEmpty());
    EXPECT_TRUE(s.state.RegPolling[0]);
    // Register polling switched on by auto start should lead to IDC requests.
    ASSERT_TRUE(waitFor([&] { return controller.commandCount(QStringLiteral("IDC")) > 0; }));

    ASSERT_TRUE(waitFor([&] { return !s.state.AutoStartActive; }, 30000));
    EXPECT_TRUE(s.main.chkProgram[0].checked && s.main.chkProgram[0].enabled);
    EXPECT_FALSE(s.main.chkHome[1].checked); // restored as it was
    EXPECT_TRUE(s.main.cmdRun[0].enabled && s.main.cmdProgram[1].enabled);
    EXPECT_TRUE(s.main.lblPrgStatus[0].text.isEmpty());
    // The final position of "2,000" matches the INC of 2000 pulses from 0.
    EXPECT_TRUE(waitFor([&] { return s.main.lblPosition[0].text == QLatin1String("2,000"); }));
}

TEST_F(LinkSimTest, UnpluggedControllerGoesOffLineOnce)
{
    connectAndPoll();
    controller.unplug();
    ASSERT_TRUE(waitFor([&] { return !s.state.PortOnline; }));
    // Running events for 200 ms more shows that a second removal message or a second off-line pass
    // never comes.
    runEvents(200);
    EXPECT_EQ(prompter.shownTexts(), QStringList{"Device was removed."});
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_FALSE(s.main.menuPort[1].visible);
}

class OneAxisSimTest : public LinkSimTest
{
protected:
    OneAxisSimTest() : LinkSimTest(klxsim::Model::QT830K) {}
};

TEST_F(OneAxisSimTest, PollCycleAsksOnlyForX)
{
    connectAndPoll();
    EXPECT_EQ(s.state.ModelName, QStringLiteral("QT830K"));
    // The one-axis model polls 6 requests per cycle, all for X only.
    const QStringList cycle{"POS", "SPD", "POS", "SPD", "INR X", "ERD X"};
    ASSERT_TRUE(waitFor([&] { return polls().size() >= 12; }, 20000));
    EXPECT_EQ(polls().mid(0, 12), cycle + cycle);
}

} // namespace
