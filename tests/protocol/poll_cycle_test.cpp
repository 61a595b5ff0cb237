/*
 * Tests PollCycle. On each tick it sends one step of a ten-step status cycle to a fake controller
 * through LinkFixture, then waits for the reply. Timer1Respns times the wait, and
 * state.ReplyPending keeps the next tick from sending. In two-axis order the steps are POS, SPD,
 * IDC X, IDC Y, POS, SPD, INR X, INR Y, ERD X, ERD Y. IDC steps run only with RegPolling, and a
 * skipped step sends nothing yet counts as answered. A cycle without a POS reply raises
 * NoReplyCount, and the link is given up at the start of the cycle that follows five such misses.
 */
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
    // Runs one tick with its reply wait cut short, so the next tick is not blocked the way
    // TickDoesNothingWhileAPollIsOutstanding shows.
    void step()
    {
        s.poll.tick();
        // Delivers the fake controller's reply, if any, before the wait is ended.
        QCoreApplication::processEvents(); // replies of the fake controller
        s.poll.Timer1Respns.stop();
        s.state.ReplyPending = false;
    }
    QStringList cycle()
    {
        // Drops earlier writes so only this cycle's lines are returned.
        port->writes.clear();
        for (int i = 0; i < 10; ++i)
            step();
        return port->writtenLines();
    }
};

TEST_F(PollCycleTest, OneAxisCycleSkipsYAndRegisterSteps)
{
    goOnline(QStringLiteral("QT830K"));
    // The one-axis cycle sends only six of its ten steps.
    EXPECT_EQ(cycle(), (QStringList{"POS", "SPD", "POS", "SPD", "INR X", "ERD X"}));
    // The skipped steps 2, 3, 7 and 9 (IDC X, IDC Y, INR Y, ERD Y) are marked answered.
    EXPECT_TRUE(s.state.StepAnswered[2] && s.state.StepAnswered[3]);
    EXPECT_TRUE(s.state.StepAnswered[7] && s.state.StepAnswered[9]);
}

TEST_F(PollCycleTest, TwoAxisCycleWithRegisterPolling)
{
    goOnline();
    // Turning register polling on for both axes adds the two IDC steps.
    s.state.RegPolling = {true, true};
    EXPECT_EQ(cycle(), (QStringList{"POS", "SPD", "IDC X", "IDC Y", "POS", "SPD", "INR X", "INR Y",
                                    "ERD X", "ERD Y"}));
    // Sending INR marks a reply as awaited for that axis.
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
    // Signals come before steps 0, 10 and 20. With IDC skipped, each cycle writes 8 lines, so 0, 8
    // and 16 lines had gone out by then.
    EXPECT_EQ(sentBefore, (QList<qsizetype>{0, 8, 16}));
    step(); // the second step of the cycle does not run it
    EXPECT_EQ(sentBefore.size(), 3);
}

TEST_F(PollCycleTest, SkippedStepSendsNothingAndWaitsForNothing)
{
    goOnline();
    // Step 2 is IDC X, which is skipped here because register polling is off.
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
    // The first tick sends POS and moves PollStep to 1; the second finds the reply still pending
    // and does nothing.
    s.poll.tick();
    s.poll.tick();
    EXPECT_EQ(port->writtenLines(), QStringList{"POS"});
    EXPECT_EQ(s.state.PollStep, 1);
    EXPECT_TRUE(s.poll.Timer1Respns.isActive());
}

TEST_F(PollCycleTest, SixthCycleWithoutPositionsLosesTheLink)
{
    goOnline();
    // Polling must be running, since losing the link is expected to stop it.
    s.poll.startPolling();
    for (int c = 1; c <= 5; ++c) {
        cycle();
        EXPECT_EQ(s.state.NoReplyCount, c);
        EXPECT_TRUE(s.state.PortOnline);
    }
    // The first step of the sixth cycle finds five unanswered cycles and closes the link.
    step();
    EXPECT_FALSE(s.state.PortOnline);
    EXPECT_FALSE(s.poll.isPolling());
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_EQ(s.main.lblError[0].text, QStringLiteral("408"));
    EXPECT_EQ(s.main.lblError[1].text, QStringLiteral("There is no response."));
    EXPECT_EQ(s.main.lblOnLine.text, QStringLiteral("Off Line"));
}

// Replies that never complete (no CR, or the rest coming after the line's deadline) leave
// every cycle unanswered, once each: the link is given up at the start of the sixth cycle,
// and the trace names the five. A late but complete POS reply answers its cycle.
TEST_F(PollCycleTest, OnlyCyclesTrulyUnansweredCountTowardsGivingUp)
{
    struct Case
    {
        const char *name;
        QByteArray now;   // at once, without CR
        QByteArray later; // after the wait for the reply gave up
        bool linkLost;
    };
    const Case cases[] = {
        {"every reply without its CR", "POS 00000001,00000002", {}, true},
        {"every reply split past its deadline", "POS 0000", "0001,00000002\r", true},
        {"every reply late but complete", {}, "POS 00000001,00000002\r", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own LinkFixture so state cannot carry over between cases.
        LinkFixture f;
        // A 5 ms line deadline lets partial replies be dropped quickly.
        f.s.link.setLineCompleteMs(5);
        // Recording fills the ring that is searched for the "408" entry at the end.
        f.s.link.trace().setRecording(true);
        f.goOnline(QStringLiteral("QT830K"));
        // Every sent line gets the same immediate bytes.
        f.port->responder = [&](const QByteArray &) { return c.now; };
        int cycles = 0;
        QObject::connect(&f.s.poll, &PollCycle::cycleStarting, [&] { ++cycles; });
        int dropped = 0;
        QObject::connect(&f.s.link, &Link::lineDropped, [&] { ++dropped; });
        // The loop stops at the lost link, or after 8 cycles for the case that keeps it.
        while (f.s.state.PortOnline && cycles < 8) {
            const qsizetype sent = f.port->writes.size();
            f.s.poll.tick();
            // Skipped steps send nothing and need no reply handling.
            if (f.port->writes.size() > sent) {
                if (!c.now.isEmpty()) {
                    // Waits until the link drops the partial line, so the rest in later arrives
                    // after the deadline.
                    ASSERT_TRUE(waitFor([&] { return dropped > 0; }));
                }
                dropped = 0;
                // Ends the reply wait by hand, as step() does.
                f.s.poll.Timer1Respns.stop();
                f.s.state.ReplyPending = false;
                if (!c.later.isEmpty())
                    f.port->feedNow(c.later);
            }
            // Each cycle may add at most one miss.
            ASSERT_LE(f.s.state.NoReplyCount, cycles) << "more misses than cycles";
        }
        EXPECT_EQ(!f.s.state.PortOnline, c.linkLost);
        if (!c.linkLost)
            continue;
        // The link goes at the start of cycle kLinkLostCycles + 1.
        EXPECT_EQ(cycles, PollCycle::kLinkLostCycles + 1);
        EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("408"));
        QStringList gaveUp;
        const WireRing &ring = f.s.link.trace().ring();
        // Collects the detail of every "408" entry in the ring; exactly one must exist.
        for (quint64 i = ring.beginSeq(); i < ring.endSeq(); ++i)
            if (ring.at(i).text == QLatin1String("408"))
                gaveUp << ring.at(i).detail;
        EXPECT_EQ(gaveUp, QStringList{"no POS reply for 5 cycles: link closed"});
    }
}

TEST_F(PollCycleTest, PositionRepliesKeepTheLinkAlive)
{
    goOnline();
    // Only POS is answered; SPD, INR and ERD go unanswered.
    port->responder = [](const QByteArray &line) -> QByteArray {
        return line == "POS" ? "POS 00000000,00000000\r" : QByteArray();
    };
    for (int c = 0; c < 8; ++c) {
        cycle();
        // Other steps missing their replies never push the count past one, so the link stays up.
        EXPECT_LE(s.state.NoReplyCount, 1);
    }
    EXPECT_TRUE(s.state.PortOnline);
}

TEST_F(PollCycleTest, RestartedPollingGoesOnWithTheNextStep)
{
    goOnline();
    for (int i = 0; i < 6; ++i)
        step();
    // A restart resets the miss count but not PollStep.
    s.state.NoReplyCount = 4;
    s.poll.GetStatusStart();
    EXPECT_EQ(s.state.NoReplyCount, 0);
    EXPECT_TRUE(s.poll.isPolling());
    port->writes.clear();
    step();
    // Six steps were taken (POS, SPD, IDC X, IDC Y, POS, SPD), so the next one sends INR X.
    EXPECT_EQ(port->writtenLines(), QStringList{"INR X"});
}

TEST_F(PollCycleTest, GetStatusStartLeavesPollingOffWhenOffLine)
{
    // While offline, GetStatusStart only resets the count and leaves polling off.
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
    // The wait ends on a timer tick after the reply arrives, within three ticks here.
    ASSERT_TRUE(waitFor([&] { return !s.state.ReplyPending; }));
    EXPECT_LE(s.state.ReplyTicks, 3);
    port->responder = nullptr;
    s.poll.tick(); // SPD, unanswered: given up after 8 ticks
    ASSERT_TRUE(waitFor([&] { return !s.state.ReplyPending; }));
    // An unanswered step is given up after exactly 8 ticks and left unanswered in StepAnswered.
    EXPECT_EQ(s.state.ReplyTicks, 8);
    EXPECT_FALSE(s.state.StepAnswered[1]);
}

} // namespace
