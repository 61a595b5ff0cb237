// Home search, program run/step/stop, reset and position clear against the simulated
// controller.
#include "operation/main_program.h"

#include "main_drive_fixture.h"
#include "operation/main_jog.h"

#include <gtest/gtest.h>

namespace {

// With program false this sets the home boxes instead of the program boxes.
void checks(DriveFixture &f, bool x, bool y, bool program = true)
{
    auto &boxes = program ? f.s.main.chkProgram : f.s.main.chkHome;
    boxes[0].checked = x;
    boxes[1].checked = y;
}

// Both program boxes are checked by default. X, shown as "Pause", is resumed with "PRS X", while
// idle Y is started at register 5 as "Y05". Both labels show "Run", and program button 1 is
// disabled.
TEST(Program, PausedXAndIdleYResumeAndStartAxisByAxis)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.main.txtReg.text = QStringLiteral("5");
    f.s.main.lblPrgStatus[0].text = QStringLiteral("Pause");
    f.controller.clearLogs();
    klx::ProgramRun(f.s);
    EXPECT_EQ(f.commands(), QStringList({"PRS X", "PRG Y05"}));
    EXPECT_EQ(f.s.main.lblPrgStatus[0].text, QStringLiteral("Run"));
    EXPECT_EQ(f.s.main.lblPrgStatus[1].text, QStringLiteral("Run"));
    EXPECT_TRUE(f.s.state.ProgramRunFlag);
    EXPECT_FALSE(f.s.main.cmdProgram[1].enabled);
}

// With only X chosen, X starts at register 5, register polling starts for X, and Y's polling and
// register label are cleared.
TEST(Program, OnlyXSelectedStopsPollingTheIdleYRegister)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    checks(f, true, false);
    f.s.main.txtReg.text = QStringLiteral("5");
    f.s.main.lblReg[1].text = QStringLiteral("9");
    f.s.state.RegPolling[1] = true;
    f.controller.clearLogs();
    klx::ProgramRun(f.s);
    EXPECT_EQ(f.commands(), QStringList({"PRG X05"}));
    EXPECT_TRUE(f.s.main.lblReg[1].text.isEmpty());
    EXPECT_FALSE(f.s.state.RegPolling[1]);
    EXPECT_TRUE(f.s.state.RegPolling[0]);
}

// Step sends both axes in one "PST XY12" command and leaves ProgramRunFlag off. Stop sends "EDP
// XY" and clears the labels.
TEST(Program, StepShowsStepDisablesRunAndStopEndsIt)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.main.txtReg.text = QStringLiteral("12");
    f.controller.clearLogs();
    klx::ProgramStep(f.s);
    EXPECT_EQ(f.s.main.lblPrgStatus[0].text, QStringLiteral("Step"));
    EXPECT_EQ(f.s.main.lblPrgStatus[1].text, QStringLiteral("Step"));
    EXPECT_FALSE(f.s.main.cmdProgram[0].enabled);
    EXPECT_FALSE(f.s.state.ProgramRunFlag);
    klx::ProgramStop(f.s);
    EXPECT_EQ(f.commands(), QStringList({"PST XY12", "EDP XY"}));
    EXPECT_TRUE(f.s.main.lblPrgStatus[0].text.isEmpty());
}

// A register that is not a number blocks Run (504) and Step, but Stop still sends "EDP XY".
TEST(Program, RegisterThatIsNoNumberRefusesRunAndStepButNotStop)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.main.txtReg.text = QStringLiteral("ab");
    f.controller.clearLogs();
    klx::ProgramRun(f.s);
    EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("504"));
    klx::ProgramStep(f.s);
    EXPECT_TRUE(f.commands().isEmpty());
    klx::ProgramStop(f.s);
    EXPECT_EQ(f.commands(), QStringList({"EDP XY"}));
}

// A home search disables the jog and program buttons but leaves position set enabled; stop sends
// "OGE XY".
TEST(Home, BothAxesRunAndStop)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.controller.clearLogs();
    klx::HomeSearchRun(f.s);
    EXPECT_EQ(f.s.main.lblHmStatus[0].text, QStringLiteral("Run"));
    EXPECT_EQ(f.s.main.lblHmStatus[1].text, QStringLiteral("Run"));
    EXPECT_FALSE(f.s.main.cmdRun[2].enabled); // jog rows off during the search
    EXPECT_FALSE(f.s.main.cmdProgram[0].enabled);
    EXPECT_TRUE(f.s.main.cmdPosSet.enabled);
    klx::HomeSearchStop(f.s);
    EXPECT_EQ(f.commands(), QStringList({"HOM XY", "OGE XY"}));
}

// On the two-axis model, with no home box checked, 503 is shown and nothing is sent. The one-axis
// model ignores the boxes and searches X alone.
TEST(Home, NoAxisChosenShows503AndTheOneAxisModelIgnoresTheBoxes)
{
    DriveFixture two;
    ASSERT_TRUE(two.goOnline());
    checks(two, false, false, false);
    two.controller.clearLogs();
    klx::HomeSearchRun(two.s);
    EXPECT_EQ(two.s.main.lblError[0].text, QStringLiteral("503"));
    EXPECT_TRUE(two.commands().isEmpty());

    DriveFixture one(klxsim::Model::QT830K);
    ASSERT_TRUE(one.goOnline());
    checks(one, false, false, false);
    one.controller.clearLogs();
    klx::HomeSearchRun(one.s);
    klx::HomeSearchStop(one.s);
    EXPECT_EQ(one.commands(), QStringList({"HOM X", "OGE X"}));
}

// While X jogs, Run is refused with 501, nothing is sent and the label stays empty.
TEST(Program, RunOfADrivingAxisShows501)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.jogMode(1);
    klx::DriveStart(f.s, 2);
    ASSERT_TRUE(waitFor([&] { return f.controller.isBusy(klxsim::Axis::X); }));
    f.controller.clearLogs();
    klx::ProgramRun(f.s);
    EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("501"));
    EXPECT_TRUE(f.commands().isEmpty());
    EXPECT_TRUE(f.s.main.lblPrgStatus[0].text.isEmpty());
    klx::StopAxis(f.s, 0);
}

// A paused program counts as free even when Driving[0] is set, so "PRS X" goes out with no 501.
TEST(Program, PausedProgramOfADrivingAxisCountsAsFree)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    checks(f, true, false);
    f.s.main.txtReg.text = QStringLiteral("0");
    f.s.state.Driving[0] = true;
    f.s.state.PrgPaused[0] = true;
    f.controller.clearLogs();
    f.s.main.lblPrgStatus[0].text = QStringLiteral("Pause");
    klx::ProgramRun(f.s);
    EXPECT_EQ(f.commands(), QStringList({"PRS X"}));
}

// Reset sends "RST", clears the status labels, ends automatic start, and enables the home buttons
// again.
TEST(ResetAndClear, ResetSendsRstAndClearsEverything)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.main.lblPrgStatus[0].text = QStringLiteral("Run");
    f.s.state.AutoStartActive = true;
    f.s.main.cmdHome[0].enabled = false;
    f.controller.clearLogs();
    klx::ResetController(f.s);
    EXPECT_EQ(f.commands(), QStringList({"RST"}));
    EXPECT_TRUE(f.s.main.lblPrgStatus[0].text.isEmpty());
    EXPECT_FALSE(f.s.state.AutoStartActive);
    EXPECT_TRUE(f.s.main.cmdHome[0].enabled);
}

// The label shows "0" at once, without waiting for the next position poll.
TEST(ResetAndClear, ClearOfYSendsCllAndShowsZeroAtOnce)
{
    DriveFixture f;
    ASSERT_TRUE(f.goOnline());
    f.s.main.lblPosition[1].text = QStringLiteral("1,234");
    f.controller.clearLogs();
    klx::PositionClear(f.s, 1);
    EXPECT_EQ(f.commands(), QStringList({"CLL Y"}));
    EXPECT_EQ(f.s.main.lblPosition[1].text, QStringLiteral("0"));
}

} // namespace
