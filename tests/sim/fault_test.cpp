// Faults on the reply path and the removal of the device.
#include "sim_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace klxsim;

namespace {

// Gives each test a fresh SimFixture. ctl is declared after f, so f.ctl already exists when the
// reference binds.
class SimFault : public ::testing::Test
{
protected:
    SimFixture f;
    Controller &ctl = *f.ctl;
};

} // namespace

TEST_F(SimFault, SilentAnswersNothingUntilSwitchedOff)
{
    ctl.setFault(Fault::Silent);
    // ask waits 200 and gets nothing, and the suppressed reply is counted as dropped. setFault
    // with value 0 then switches the fault off.
    EXPECT_TRUE(f.ask("VER", 200).isEmpty());
    EXPECT_EQ(ctl.droppedReplyCount(), 1);
    ctl.setFault(Fault::Silent, 0);
    EXPECT_EQ(f.ask("VER").size(), 1);
}

TEST_F(SimFault, DropEveryNthReply)
{
    ctl.setFault(Fault::DropEveryNth, 3);
    QList<int> answered;
    for (int i = 1; i <= 6; ++i)
        answered.append(int(f.ask("POS").size()));
    // With value 3, every third reply is dropped: asks 3 and 6 get nothing, yet replyCount still
    // counts all six.
    EXPECT_EQ(answered, (QList<int>{1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(ctl.replyCount(), 6);
}

TEST_F(SimFault, DelayedReply)
{
    ctl.setFault(Fault::DelayReplies, 150);
    // The 150 delay exceeds the 100 waited, so the line only appears after 60 more on the clock,
    // 160 in all.
    EXPECT_TRUE(f.ask("POS", 100).isEmpty());
    f.clock.advance(60);
    EXPECT_EQ(f.lines(), QList<QByteArray>{"POS 00000000,00000000"});
}

TEST_F(SimFault, SplitReplyArrivesInTwoBursts)
{
    ctl.setFault(Fault::SplitReply, 40);
    QList<QByteArray> bursts;
    QObject::connect(&ctl, &Controller::transmit, [&](const QByteArray &b) { bursts.append(b); });
    // After 20 on the clock there is no complete line; 30 more complete it. The reply goes out as
    // two separate transmit calls.
    f.ask("POS", 20);
    EXPECT_TRUE(f.lines().isEmpty());
    f.clock.advance(30);
    EXPECT_EQ(f.lines(), QList<QByteArray>{"POS 00000000,00000000"});
    EXPECT_EQ(bursts.size(), 2);
}

TEST_F(SimFault, LineShapes)
{
    struct Case
    {
        Fault fault;
        int value;
        QByteArray expected; // what two "IDC X" queries bring back
    };
    const QByteArray idc = "IDC X00";
    // LfAfterCr with value 1 adds LF to both replies. The value-2 faults act at the second reply:
    // garbage or 60 Z characters go in front of it, or its CR is left off.
    const Case cases[] = {
        {Fault::LfAfterCr, 1, idc + "\r\n" + idc + "\r\n"},
        {Fault::GarbageLine, 2, idc + "\r#%?*!~\r" + idc + "\r"},
        {Fault::OverlongLine, 2, idc + "\r" + QByteArray(60, 'Z') + "\r" + idc + "\r"},
        {Fault::MissingCr, 2, idc + "\r" + idc},
    };
    for (const Case &c : cases) {
        // A new fixture per case keeps one fault's state and sent bytes out of the next case.
        SimFixture g;
        g.ctl->setFault(c.fault, c.value);
        g.ctl->receive("IDC X\r", 9600);
        g.clock.advance(10);
        g.ctl->receive("IDC X\r", 9600);
        g.clock.advance(10);
        EXPECT_EQ(g.sent, c.expected) << int(c.fault);
    }
}

TEST_F(SimFault, ClearFaultsRestoresNormalReplies)
{
    ctl.setFault(Fault::Silent);
    ctl.setFault(Fault::LfAfterCr);
    ctl.clearFaults();
    // clearFaults resets all set faults: Silent reads 0 and the VER reply carries no LF.
    EXPECT_EQ(ctl.fault(Fault::Silent), 0);
    f.ask("VER");
    EXPECT_FALSE(f.sent.contains('\n'));
}

TEST_F(SimFault, UnplugSilencesForGood)
{
    QSignalSpy spy(&ctl, &Controller::unplugged);
    ctl.receive("POS\r", 9600); // its reply is still pending
    // The POS reply is still pending when unplug runs. The second unplug must not emit unplugged
    // again, and the pending reply never reaches sent.
    ctl.unplug();
    ctl.unplug();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(ctl.isUnplugged());
    f.clock.advance(50);
    EXPECT_TRUE(f.ask("VER").isEmpty());
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST_F(SimFault, InjectedErrorsReachErdWithDetail)
{
    ctl.injectError(Axis::Y, AxisError::Program, 0x85);
    // Detail 0x85 shows in the last two digits. Alarm without detail gives Y5000 and raises bit
    // 0x8000 in the first INR word, characters 5 to 8. RST clears the ERD back to Y0000.
    EXPECT_EQ(f.askOne("ERD Y"), "ERD Y4085");
    ctl.injectError(Axis::Y, AxisError::Alarm);
    EXPECT_EQ(f.askOne("ERD Y"), "ERD Y5000");
    EXPECT_EQ(f.askOne("INR Y").mid(5, 4).toUInt(nullptr, 16) & 0x8000, 0x8000u) << "error output";
    f.send("RST");
    EXPECT_EQ(f.askOne("ERD Y"), "ERD Y0000");
}
