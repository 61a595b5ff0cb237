// Reply timing: turnaround, pacing at the line speed, the real-clock event loop.
#include "sim_fixture.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace klxsim;

// Drives a simulated controller through the fixture's virtual clock to check when replies leave:
// nothing during receive, the turnaround delay, reassembly of chunked input, dropping of an
// overlong line, per-character pacing at the line speed, and switching speed with SCI. The last
// test uses a default-constructed controller on the real clock instead, and runs Qt event loops
// until the reply has arrived and the motion timer has stopped.
TEST(SimTiming, NothingLeavesInsideReceiveAndTurnaroundIsKept)
{
    SimFixture f;
    f.ctl->setTurnaroundMs(15);
    f.ctl->receive("VER\r", 9600);
    EXPECT_TRUE(f.sent.isEmpty());
    // At 14 ms the 15 ms turnaround has not elapsed, so the reply is still held; one more
    // millisecond releases it.
    f.clock.advance(14);
    EXPECT_TRUE(f.sent.isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(f.lines().size(), 1);
}

TEST(SimTiming, CommandSplitAcrossChunksIsOneLine)
{
    SimFixture f;
    f.ctl->receive("IX", 9600);
    f.ctl->receive("R X", 9600);
    // The LF after the CR does not start a second command: exactly one line is recorded, and the
    // reply echoes the reassembled text.
    f.ctl->receive("3F\r\n", 9600);
    f.clock.advance(5);
    EXPECT_EQ(f.lines(), QList<QByteArray>{"IXR X3F,FFFFFFFF"});
    EXPECT_EQ(f.ctl->receivedLines(), QStringList{"IXR X3F"});
}

TEST(SimTiming, OverlongCommandIsDropped)
{
    SimFixture f;
    // A 73-character line is discarded without a reply rather than read as VER; the short VER
    // after it shows the receiver has recovered.
    EXPECT_TRUE(f.ask(QByteArray(70, 'A') + "VER").isEmpty());
    EXPECT_EQ(f.ask("VER").size(), 1);
}

TEST(SimTiming, PacingSendsTenBitsPerCharacter)
{
    SimFixture f;
    f.ctl->setPacing(true);
    f.ctl->setTurnaroundMs(0);
    // "POS" + CR arrives in 4 characters, the 22-character reply leaves in 22: at 9600
    // bit/s 26 characters take 27.1 ms.
    f.ctl->receive("POS\r", 9600);
    // At 10 bits per character and 9600 bit/s, each character takes about 1.04 ms, so 26
    // characters take about 27.1 ms. At 26 ms only part of the reply is out; by 28 ms all 22 bytes
    // are.
    f.clock.advance(26);
    EXPECT_GT(f.sent.size(), 15);
    EXPECT_LT(f.sent.size(), 22);
    f.clock.advance(2);
    EXPECT_EQ(f.sent.size(), 22);

    // At 115200 bit/s a character takes about 0.087 ms, so the same 26 characters take about 2.3
    // ms and finish inside 3 ms.
    SimFixture fast;
    fast.ctl->setPacing(true);
    fast.ctl->setLineSpeed(115200);
    fast.ctl->setTurnaroundMs(0);
    fast.ctl->receive("POS\r", 115200);
    fast.clock.advance(3);
    EXPECT_EQ(fast.sent.size(), 22);
}

TEST(SimTiming, SciSwitchesTheLineSpeed)
{
    SimFixture f;
    EXPECT_TRUE(f.ask("SCI 38400,8,1,0").isEmpty());
    EXPECT_EQ(f.ctl->lineSpeed(), 38400);
    // After the switch, a command sent at the old 9600 is ignored; only one sent at 38400 is
    // answered.
    EXPECT_TRUE(f.ask("VER", 20, 9600).isEmpty());
    EXPECT_EQ(f.ask("VER", 20, 38400).size(), 1);
    // Sent at the current 38400 so they are read at all; none of the four changes the speed. The
    // accepted SCI above is not counted, so exactly four are rejected.
    for (const QByteArray bad : {"SCI 4800,8,1,0", "SCI 9600,7,1,0", "SCI 9600", "SCI 09600,8,1,0"})
        f.ask(bad, 5, 38400);
    EXPECT_EQ(f.ctl->lineSpeed(), 38400);
    EXPECT_EQ(f.ctl->rejectedLines().size(), 4);
}

TEST(SimTiming, RealClockRepliesThroughTheEventLoopAndIdlesWithoutTimers)
{
    Controller ctl;
    QByteArray got;
    QEventLoop loop;
    QObject::connect(&ctl, &Controller::transmit, [&](const QByteArray &b) {
        got += b;
        if (got.endsWith('\r'))
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Both commands arrive in one chunk: PIC starts a 20-step move on X, and POS is answered while
    // the position is still zero.
    ctl.receive("PIC 20,0\rPOS\r", 9600);
    EXPECT_TRUE(got.isEmpty());
    loop.exec();
    EXPECT_EQ(got, "POS 00000000,00000000\r");
    // The controller's own QTimer child steps the move, so it must still be running right after
    // the reply.
    const QTimer *timer = ctl.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()) << "stepping the move";
    // The pending motion tick still fires once after the move ends, then nothing is armed.
    QEventLoop settle;
    QTimer poll;
    // Polls every 20 ms until X is idle and the timer is disarmed; the 10 s single shot keeps a
    // hang from blocking the test forever.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!ctl.isBusy(Axis::X) && !timer->isActive())
            settle.quit();
    });
    poll.start(20);
    QTimer::singleShot(10000, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(ctl.position(Axis::X), 20);
    EXPECT_FALSE(timer->isActive());
}
