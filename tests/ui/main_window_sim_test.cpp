// The main window driven by mouse and keys against the simulated controller.
#include "sim_window.h"

#include "core/strings.h"

#include <gtest/gtest.h>

#include <QCheckBox>

namespace {

bool enabled(const SimWindow &t, const char *name)
{
    return t.button(QLatin1String(name))->isEnabled();
}

// Not the negation of homeAndProgramButtonsDisabled: both return false while only some of the five
// buttons are enabled, which is why a test waits on each one separately.
bool homeAndProgramButtonsEnabled(const SimWindow &t)
{
    return enabled(t, "cmdHome(0)") && enabled(t, "cmdHome(1)") && enabled(t, "cmdProgram(0)") &&
           enabled(t, "cmdProgram(1)") && enabled(t, "cmdProgram(2)");
}

bool homeAndProgramButtonsDisabled(const SimWindow &t)
{
    return !enabled(t, "cmdHome(0)") && !enabled(t, "cmdHome(1)") && !enabled(t, "cmdProgram(0)") &&
           !enabled(t, "cmdProgram(1)") && !enabled(t, "cmdProgram(2)");
}

// Pending events are run after the click, so the chosen mode is applied before the next button
// press.
void chooseJogMode(SimWindow &t, int option)
{
    t.click(QStringLiteral("optJog(%1)").arg(option));
    runEvents(20);
}

// Clicking cmdRun(2) in the default jog mode sends a speed and then a 1000-pulse move; clearLog()
// first drops everything sent while going on line, so only those two commands are compared.
TEST(MainWindowOnSimulator, PresetJogSendsSpeedThenMoveAndHoldsHomeAndProgramUntilItStops)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    t.clearLog();
    t.click(QStringLiteral("cmdRun(2)"));
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 2; }));
    EXPECT_EQ(t.commands(), QStringList({"SPD 100,", "PIC 1000,0"}));
    ASSERT_TRUE(waitFor([&] { return homeAndProgramButtonsDisabled(t); }, 1000));
    EXPECT_TRUE(waitFor([&] { return t.controller.isBusy(klxsim::Axis::X); }));
    // 1000 pulses at 100 pulses per second: the buttons come back once the axis stops.
    EXPECT_TRUE(waitFor([&] { return !t.controller.isBusy(klxsim::Axis::X); }, 30000));
    EXPECT_TRUE(waitFor([&] { return homeAndProgramButtonsEnabled(t); }));
    // The position is shown with a thousands separator, so 1000 pulses reads "1,000".
    EXPECT_TRUE(waitFor([&] { return t.text("lblPosition(0)") == QLatin1String("1,000"); }));
}

// In the mode chosen by optJog(0), pressing cmdRun(1) starts a continuous negative Y jog; a
// release that comes before the jog command is sent must still give the stop, and only after it.
TEST(MainWindowOnSimulator, ScanPressAndReleaseWithinTheStartSendStopAfterTheStart)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    chooseJogMode(t, 0);
    t.clearLog();
    QTest::mousePress(t.button(QStringLiteral("cmdRun(1)")), Qt::LeftButton);
    QTest::mouseRelease(t.button(QStringLiteral("cmdRun(1)")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 3; }));
    // Extra time lets any duplicate or late command arrive before the exact list is checked.
    runEvents(100);
    EXPECT_EQ(t.commands(), QStringList({"SPD ,100", "JOG -Y", "STO Y"}));
    EXPECT_TRUE(waitFor([&] { return !t.controller.isBusy(klxsim::Axis::Y); }));
    EXPECT_TRUE(t.s.state.DriveIdle);
}

// Operators hold a scan jog button and let go elsewhere: the axis must still stop.
TEST(MainWindowOnSimulator, ScanJogStopsWhenTheWindowIsDisabledUnderTheHeldButton)
{
    // Disabling the window while the button is still held must stop the X axis by itself.
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    chooseJogMode(t, 0);
    QTest::mousePress(t.button(QStringLiteral("cmdRun(2)")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return t.controller.isBusy(klxsim::Axis::X); }));
    t.clearLog();
    t.w->setEnabled(false);
    EXPECT_TRUE(waitFor([&] { return !t.controller.isBusy(klxsim::Axis::X); }));
    EXPECT_EQ(t.commands(), QStringList({"STO X"}));
    t.w->setEnabled(true);
    // After the window is enabled again, the real mouse release must not send a second stop.
    QTest::mouseRelease(t.button(QStringLiteral("cmdRun(2)")), Qt::LeftButton);
    runEvents(150);
    EXPECT_EQ(t.commands(), QStringList({"STO X"}));
}

// Starting a jog on X while X is already driving must show error 501 and its message rather than
// send a drive command.
TEST(MainWindowOnSimulator, SecondStartOfADrivingAxisShows501AndSendsNoDrive)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    chooseJogMode(t, 1);
    t.click(QStringLiteral("cmdRun(2)"));
    ASSERT_TRUE(waitFor([&] { return t.controller.isBusy(klxsim::Axis::X); }));
    runEvents(100);
    t.clearLog();
    t.click(QStringLiteral("cmdRun(0)"));
    ASSERT_TRUE(waitFor([&] { return t.text("lblError(0)") == QLatin1String("501"); }));
    EXPECT_EQ(t.text("lblError(1)"), QStringLiteral("X Axis is already driving now."));
    runEvents(100);
    EXPECT_TRUE(t.commands().isEmpty()) << t.commands().join(' ').toStdString();
    // commands() stays empty even though the controller received an INR X status query, so that
    // query is not among the lines commands() returns.
    EXPECT_TRUE(t.controller.receivedLines().contains(QStringLiteral("INR X")));
    t.click(QStringLiteral("cmdStop(0)"));
    EXPECT_TRUE(waitFor([&] { return !t.controller.isBusy(klxsim::Axis::X); }));
    EXPECT_EQ(t.commands(), QStringList({"STO X"}));
}

// Register 5 and both axes give PRG XY05; the first click on cmdProgram(2) pauses with PSP, the
// second ends with EDP.
TEST(MainWindowOnSimulator, RunWithBothAxesFromRegister5ThenStopPausesAndEnds)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    QLineEdit *reg = t.find<QLineEdit>(QStringLiteral("txtReg"));
    reg->setFocus();
    reg->selectAll();
    QTest::keyClicks(reg, QStringLiteral("5"));
    t.clearLog();
    t.click(QStringLiteral("cmdProgram(0)"));
    // The test waits for the command count before checking status labels, because the labels only
    // change once the controller has answered.
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 1; }));
    EXPECT_EQ(t.commands(), QStringList({"PRG XY05"}));
    EXPECT_TRUE(waitFor([&] {
        return t.text("lblPrgStatus(0)") == QLatin1String("Run") &&
               t.text("lblPrgStatus(1)") == QLatin1String("Run");
    }));
    EXPECT_FALSE(enabled(t, "cmdProgram(1)"));
    t.click(QStringLiteral("cmdProgram(2)"));
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 2; }));
    EXPECT_TRUE(waitFor([&] { return t.text("lblPrgStatus(0)") == QLatin1String("Pause"); }));
    t.click(QStringLiteral("cmdProgram(2)"));
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 3; }));
    EXPECT_EQ(t.commands(), QStringList({"PRG XY05", "PSP XY", "EDP XY"}));
    EXPECT_TRUE(waitFor([&] {
        return t.text("lblPrgStatus(0)").isEmpty() && t.text("lblPrgStatus(1)").isEmpty();
    }));
}

TEST(MainWindowOnSimulator, ProgramWithNoAxisSelectedShows503AndSendsNothing)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    // Each click toggles a checkbox; this leaves both program axes unticked, which must give error
    // 503 and send nothing.
    t.click(QStringLiteral("chkProgram(0)"));
    t.click(QStringLiteral("chkProgram(1)"));
    t.clearLog();
    t.click(QStringLiteral("cmdProgram(0)"));
    ASSERT_TRUE(waitFor([&] { return t.text("lblError(0)") == QLatin1String("503"); }));
    EXPECT_EQ(t.text("lblError(1)"), QStringLiteral("Please select Axis."));
    runEvents(100);
    EXPECT_TRUE(t.commands().isEmpty()) << t.commands().join(' ').toStdString();
    // Any key clears the complaint.
    QTest::keyClick(t.w.get(), Qt::Key_Shift);
    EXPECT_TRUE(waitFor([&] { return t.text("lblError(0)").isEmpty(); }));
}

TEST(MainWindowOnSimulator, ResetOffLineClearsLabelsAndEnablesEverythingWithoutSending)
{
    SimWindow t;
    // The state and labels are set directly, without a link, and render() shows them, so the reset
    // is tested while off line.
    t.s.state.ModelName = QStringLiteral("QT850KW");
    t.s.main.lblPrgStatus[0].text = QStringLiteral("Run");
    t.s.main.lblHmStatus[1].text = QStringLiteral("Run");
    t.s.main.lblReg[0].text = QStringLiteral("7");
    t.s.state.PrgRunning[0] = t.s.state.HomeRunning[1] = true;
    t.s.main.cmdHome[0].enabled = t.s.main.cmdRun[2].enabled = false;
    t.w->render();
    ASSERT_EQ(t.text("lblPrgStatus(0)"), QStringLiteral("Run"));
    QTest::mousePress(t.button(QStringLiteral("cmdReset")), Qt::LeftButton);
    QTest::mouseRelease(t.button(QStringLiteral("cmdReset")), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] {
        return t.text("lblPrgStatus(0)").isEmpty() && t.text("lblHmStatus(1)").isEmpty() &&
               t.text("lblReg(0)").isEmpty() && enabled(t, "cmdHome(0)") && enabled(t, "cmdRun(2)");
    }));
    EXPECT_FALSE(t.s.state.PrgRunning[0]);
    EXPECT_FALSE(t.s.state.HomeRunning[1]);
    // Resetting while off line must send nothing to the controller.
    EXPECT_TRUE(t.controller.receivedLines().isEmpty());
}

TEST(MainWindowOnSimulator, OneAxisControllerGetsItsTitleAndLosesEverythingY)
{
    // A one-axis model: every Y control and cmdJOY are disabled, home stays on X only, and X
    // commands carry no Y field, so cmdRun(0) sends "SPD 100" and "PIC -1000".
    SimWindow t(klxsim::Model::QT830K);
    ASSERT_TRUE(t.goOnline());
    runEvents(50);
    EXPECT_EQ(t.w->windowTitle(), QStringLiteral("KLX-1RT 1Axis Mortion Controller"));
    for (const char *name : {"chkHome(0)", "chkHome(1)", "chkProgram(0)", "chkProgram(1)"})
        EXPECT_FALSE(enabled(t, name)) << name;
    EXPECT_TRUE(t.find<QCheckBox>(QStringLiteral("chkHome(0)"))->isChecked());
    EXPECT_FALSE(t.find<QCheckBox>(QStringLiteral("chkProgram(1)"))->isChecked());
    for (const char *name : {"lblY", "cmdClear(1)", "lblPosition(1)", "lblSpeed(1)", "cmdRun(1)",
                             "cmdStop(1)", "cmdRun(3)", "txtPulse(1)", "txtSpeed5(1)",
                             "upSpeed5(1)", "cmbSpeedR(1)", "pctRun(1)", "pctError(1)", "cmdJOY"})
        EXPECT_FALSE(t.find(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(enabled(t, "cmdRun(0)"));
    // The one-axis X commands have no Y field.
    t.clearLog();
    t.click(QStringLiteral("cmdRun(0)"));
    ASSERT_TRUE(waitFor([&] { return t.commands().size() >= 2; }));
    EXPECT_EQ(t.commands(), QStringList({"SPD 100", "PIC -1000"}));
}

TEST(MainWindowOnSimulator, CloseWithUnsavedChangesAsksAndCancelKeepsTheWindow)
{
    SimWindow t;
    // A changed parameter set makes closing ask to save; the queued Cancel answer must keep the
    // window open.
    t.s.params.ParaChanged[1] = true;
    t.prompter.answers.push_back(klx::Answer::Cancel);
    t.w->close();
    ASSERT_EQ(t.prompter.shown.size(), 1);
    EXPECT_EQ(t.prompter.shown[0].text, QStringLiteral("Do you need to save this data?"));
    EXPECT_EQ(t.prompter.shown[0].buttons, klx::Buttons::YesNoCancel);
    // defaultButton 2 is the third button in Yes, No, Cancel order.
    EXPECT_EQ(t.prompter.shown[0].defaultButton, 2);
    EXPECT_TRUE(t.w->isVisible());
}

} // namespace

// Off line the position and speed boxes keep their last values but no longer look live.
TEST(MainWindowOnSimulator, PositionAndSpeedKeepTheirLastValuesGreyedOnceTheLinkIsLost)
{
    SimWindow t;
    ASSERT_TRUE(t.goOnline());
    const QStringList boxes{"lblPosition(0)", "lblSpeed(0)", "lblPosition(1)", "lblSpeed(1)"};
    for (const QString &name : boxes)
        EXPECT_TRUE(t.find<QLabel>(name)->isEnabled()) << name.toStdString();
    chooseJogMode(t, 1);
    t.click(QStringLiteral("cmdRun(2)"));
    ASSERT_TRUE(waitFor([&] {
        return t.text("lblPosition(0)") != QLatin1String("0") &&
               t.text("lblSpeed(0)") != QLatin1String("0");
    }));
    // A Silent fault stops the controller from answering, so the window eventually drops to Off
    // Line.
    t.controller.setFault(klxsim::Fault::Silent);
    QStringList last;
    ASSERT_TRUE(waitFor(
        [&] {
            // Values are read again on each poll, so last holds what the boxes showed in the same
            // pass that first saw "Off Line".
            last.clear();
            for (const QString &name : boxes)
                last << t.text(name);
            return t.text("lblOnLine") == QLatin1String("Off Line");
        },
        10000));
    runEvents(100);
    for (int i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(t.find<QLabel>(boxes[i])->isEnabled()) << boxes[i].toStdString();
        EXPECT_EQ(t.text(boxes[i]), last[i]) << boxes[i].toStdString();
    }
    // A non-zero position proves the boxes kept the jog's values rather than being reset to zero.
    EXPECT_NE(last[0], QLatin1String("0"));
    // Back on line they are live again.
    t.controller.clearFaults();
    ASSERT_TRUE(t.goOnline());
    for (const QString &name : boxes)
        EXPECT_TRUE(t.find<QLabel>(name)->isEnabled()) << name.toStdString();
}
