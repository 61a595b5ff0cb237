// Jog drive and speed changes against the simulated controller.
#include "operation/main_jog.h"
#include "operation/stop_all.h"

#include "main_drive_fixture.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

using klxsim::Axis;

// DriveStart index 0 is X minus (index 2 is X plus, 1 and 3 are Y). In continuous mode with speed
// option 1 it sends the speed from row 5 and then "JOG -X".
TEST(Jog, OneAxisContinuousMinusAtSpeed2)
{
    DriveFixture f(klxsim::Model::QT830K);
    ASSERT_TRUE(f.goOnline());
    f.controller.clearLogs();
    f.jogMode(1);
    f.speedOption(1);
    klx::DriveStart(f.s, 0);
    EXPECT_EQ(f.commands(),
              QStringList({QStringLiteral("SPD %1").arg(f.driveSpeed(2, 0)), "JOG -X"}));
    EXPECT_TRUE(f.s.state.JogRunning[0]);
    EXPECT_TRUE(waitFor([&] { return f.controller.isBusy(Axis::X); }));
    klx::DriveEnd(f.s, 0); // continuous: the release sends nothing
    runEvents(100);
    EXPECT_EQ(f.commands().size(), 2);
    klx::StopAxis(f.s, 0);
    EXPECT_EQ(f.commands().last(), QStringLiteral("STO X"));
}

// With the default choices Y preset-jogs minus 1,000 pulses at 100. Y commands put their value
// after the comma, and X commands put it before.
TEST(Jog, PresetYMinusUsesTheYForms)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.controller.clearLogs();
    klx::DriveStart(f.s, 1);
    EXPECT_EQ(f.commands(), QStringList({"SPD ,100", "PIC ,-1000"}));
}

// Because the stale Driving flag says X is busy, DriveStart first asks "INR X". The reply shows X
// free, so the jog starts with no complaint.
TEST(Jog, StaleDrivingFlagCostsOneStatusExchange)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.state.Driving[0] = true; // the axis stopped since the last status reply
    f.controller.clearLogs();
    f.jogMode(1);
    klx::DriveStart(f.s, 2);
    const QStringList lines = f.controller.receivedLines();
    const qsizetype inr = lines.indexOf(QStringLiteral("INR X"));
    ASSERT_GE(inr, 0);
    EXPECT_LT(inr, lines.indexOf(QStringLiteral("SPD 100,")));
    EXPECT_EQ(f.commands(), QStringList({"SPD 100,", "JOG X"}));
    EXPECT_TRUE(f.s.main.lblError[0].text.isEmpty());
    klx::StopAxis(f.s, 0);
}

// The second press is dropped while the first start waits, and the release is held until the start
// ends. It then becomes "STO X", and the handshake flags return to idle.
TEST(Jog, ScanPressDuringAStartIsIgnoredAndAReleaseIsHeldUntilItEnds)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.jogMode(0);
    f.controller.clearLogs();
    // A second press and the release arrive while the first start waits.
    QTimer::singleShot(0, &f.s.link, [&] { klx::DriveStart(f.s, 2); });
    QTimer::singleShot(1, &f.s.link, [&] { klx::DriveEnd(f.s, 2); });
    klx::DriveStart(f.s, 2);
    EXPECT_EQ(f.commands(), QStringList({"SPD 100,", "JOG X", "STO X"}));
    EXPECT_TRUE(f.s.state.DriveIdle);
    EXPECT_FALSE(f.s.state.DriveStarting);
    EXPECT_FALSE(f.s.state.DriveStopRequested);
}

// The timer checks every millisecond until JogRunning[0] is set, which happens after "SPD".
// StopEverything then sends "STO X", and no "JOG" follows.
TEST(Jog, AKeyboardStopBetweenTheSpeedAndTheMoveSendsNoMove)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.jogMode(1);
    f.controller.clearLogs();
    // The stop key arrives while the start waits after its speed command.
    QTimer key;
    key.setInterval(1);
    QObject::connect(&key, &QTimer::timeout, [&] {
        if (!f.s.state.JogRunning[0])
            return;
        key.stop();
        klx::StopEverything(f.s);
    });
    key.start();
    klx::DriveStart(f.s, 2);
    EXPECT_EQ(f.commands(), QStringList({"SPD 100,", "STO X"}));
    runEvents(100);
    EXPECT_FALSE(f.controller.isBusy(Axis::X));
}

// A start on Y while Y is busy shows 502 and the message on the second error line. Nothing is
// sent, and the handshake still returns to idle.
TEST(Jog, RefusedStartReturnsTheScanHandshakeToIdle)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.jogMode(1);
    klx::DriveStart(f.s, 3);
    ASSERT_TRUE(waitFor([&] { return f.controller.isBusy(Axis::Y); }));
    f.jogMode(0);
    f.controller.clearLogs();
    klx::DriveStart(f.s, 3);
    EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("502"));
    EXPECT_EQ(f.s.main.lblError[1].text, QStringLiteral("Y Axis is already driving now."));
    EXPECT_TRUE(f.commands().isEmpty());
    EXPECT_TRUE(f.s.state.DriveIdle);
    EXPECT_FALSE(f.s.state.DriveStarting);
    klx::StopAxis(f.s, 1);
}

// ChangeSpeed sends only to axes that are driving, and sends nothing while ProgramRunFlag is set.
// Option 2 sends speed 3 from row 6 of Y.
TEST(SpeedChange, GoesOnlyToDrivingAxesAndNotDuringAProgram)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.controller.clearLogs();
    klx::ChangeSpeed(f.s, 2); // nothing drives
    EXPECT_TRUE(f.commands().isEmpty());
    f.jogMode(1);
    klx::DriveStart(f.s, 3);
    f.controller.clearLogs();
    klx::ChangeSpeed(f.s, 2);
    EXPECT_EQ(f.commands(), QStringList({QStringLiteral("SPD ,%1").arg(f.driveSpeed(3, 1))}));
    f.s.state.ProgramRunFlag = true;
    klx::ChangeSpeed(f.s, 3);
    EXPECT_EQ(f.commands().size(), 1);
    f.s.state.ProgramRunFlag = false;
    klx::StopAxis(f.s, 1);
}

// ApplySpeed5 sends the box value without separators, and only when its axis is driving and speed
// option 4 is chosen.
TEST(SpeedChange, Speed5FollowsItsBoxWhileTheAxisDrives)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.jogMode(1);
    klx::DriveStart(f.s, 2);
    f.controller.clearLogs();
    f.s.main.txtSpeed5[0].text = QStringLiteral("2,000");
    klx::ApplySpeed5(f.s, 0);
    klx::ApplySpeed5(f.s, 1); // Y does not drive
    EXPECT_EQ(f.commands(), QStringList({"SPD 2000,"}));
    f.speedOption(0);
    klx::ApplySpeed5(f.s, 0); // speed 5 not selected
    EXPECT_EQ(f.commands().size(), 1);
    klx::StopAxis(f.s, 0);
}

// Off line a stop still clears the error line but nothing reaches the controller.
TEST(Jog, OffLineStopSendsNothingButClearsTheLine)
{
    DriveFixture f;
    f.s.main.lblError[0].text = QStringLiteral("505");
    klx::StopAxis(f.s, 0);
    EXPECT_TRUE(f.s.main.lblError[0].text.isEmpty());
    EXPECT_TRUE(f.controller.receivedLines().isEmpty());
}

} // namespace
