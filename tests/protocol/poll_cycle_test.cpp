#include "protocol/poll_cycle.h"
#include "support/link_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// The polling tick driven by hand: each step's reply wait is ended at once.
class PollCycleTest : public ::testing::Test, public LinkFixture
{
protected:
    void step()
    {
        s.poll.tick();
        QCoreApplication::processEvents(); // replies of the fake controller
        s.poll.Timer1Respns.stop();
        s.state.ReplyPending = false;
    }
    QStringList cycle()
    {
        port->writes.clear();
        for (int i = 0; i < 10; ++i)
            step();
        return port->writtenLines();
    }
};

TEST_F(PollCycleTest, OneAxisCycleSkipsYAndRegisterSteps)
{
    goOnline(QStringLiteral("QT830K"));
    EXPECT_EQ(cycle(), (QStringList{"POS", "SPD", "POS", "SPD", "INR X", "ERD X"}));
    EXPECT_TRUE(s.state.StepAnswered[2] && s.state.StepAnswered[3]);
    EXPECT_TRUE(s.state.StepAnswered[7] && s.state.StepAnswered[9]);
}

TEST_F(PollCycleTest, TwoAxisCycleWithRegisterPolling)
{
    goOnline();
    s.state.RegPolling = {true, true};
    EXPECT_EQ(cycle(), (QStringList{"POS", "SPD", "IDC X", "IDC Y", "POS", "SPD", "INR X", "INR Y",
                                    "ERD X", "ERD Y"}));
    EXPECT_EQ(s.state.InrPending, (std::array<bool, 2>{true, true}));
}

TEST_F(PollCycleTest, CycleStartSignalComesBeforeEachFirstStep)
{
    goOnline();
    QList<qsizetype> sentBefore;
    QObject::connect(&s.poll, &PollCycle::cycleStarting,
                     [&] { sentBefore.append(port->writtenLines().size()); });
    port->writes.clear();
    for (int i = 0; i < 21; ++i)
        step();
    EXPECT_EQ(sentBefore, (QList<qsizetype>{0, 8, 16}));
    step(); // the second step of the cycle does not run it
    EXPECT_EQ(sentBefore.size(), 3);
}

TEST_F(PollCycleTest, SkippedStepSendsNothingAndWaitsForNothing)
{
    goOnline();
    s.state.PollStep = 2;
    s.poll.tick();
    EXPECT_TRUE(port->writes.isEmpty());
    EXPECT_FALSE(s.state.ReplyPending);
    EXPECT_FALSE(s.poll.Timer1Respns.isActive());
    EXPECT_EQ(s.state.PollStep, 3);
}

TEST_F(PollCycleTest, TickDoesNothingWhileAPollIsOutstanding)
{
    goOnline();
    s.poll.tick();
    s.poll.tick();
    EXPECT_EQ(port->writtenLines(), QStringList{"POS"});
    EXPECT_EQ(s.state.PollStep, 1);
    EXPECT_TRUE(s.poll.Timer1Respns.isActive());
}

TEST_F(PollCycleTest, SixthCycleWithoutPositionsLosesTheLink)
{
    goOnline();
    s.poll.startPolling();
    for (int c = 1; c <= 5; ++c) {
        cycle();
        EXPECT_EQ(s.state.NoReplyCount, c);
        EXPECT_TRUE(s.state.PortOnline);
    }
    step();
    EXPECT_FALSE(s.state.PortOnline);
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_EQ(s.main.lblError[0].text, QStringLiteral("408"));
    EXPECT_EQ(s.main.lblError[1].text, QStringLiteral("There is no response."));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
}

TEST_F(PollCycleTest, PositionRepliesKeepTheLinkAlive)
{
    goOnline();
    port->responder = [](const QByteArray &line) -> QByteArray {
        return line == "POS" ? "POS 00000000,00000000\r" : QByteArray();
    };
    for (int c = 0; c < 8; ++c) {
        cycle();
        EXPECT_LE(s.state.NoReplyCount, 1);
    }
    EXPECT_TRUE(s.state.PortOnline);
}

TEST_F(PollCycleTest, RestartedPollingGoesOnWithTheNextStep)
{
    goOnline();
    for (int i = 0; i < 6; ++i)
        step();
    s.state.NoReplyCount = 4;
    s.poll.GetStatusStart();
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_TRUE(s.poll.isPolling());
    port->writes.clear();
    step();
    EXPECT_EQ(port->writtenLines(), QStringList{"INR X"});
}

TEST_F(PollCycleTest, GetStatusStartLeavesPollingOffWhenOffLine)
{
    s.state.NoReplyCount = 2;
    s.poll.GetStatusStart();
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_FALSE(s.poll.isPolling());
}

TEST_F(PollCycleTest, PollReplyWaitEndsAtTheFirstTickAfterTheReply)
{
    goOnline();
    port->responder = [](const QByteArray &) -> QByteArray { return "POS 00000001,00000002\r"; };
    s.poll.tick();
    ASSERT_TRUE(waitFor([&] { return !s.state.ReplyPending; }));
    EXPECT_LE(s.state.ReplyTicks, 3);
    port->responder = nullptr;
    s.poll.tick(); // SPD, unanswered: given up after 8 ticks
    ASSERT_TRUE(waitFor([&] { return !s.state.ReplyPending; }));
    EXPECT_EQ(s.state.ReplyTicks, 8);
    EXPECT_FALSE(s.state.StepAnswered[1]);
}

} // namespace
