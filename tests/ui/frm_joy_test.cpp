/*
 * Tests the joystick window against a simulated controller. The direction and corner buttons start
 * jogs, and release, stop and the jog mode decide whether a STO or nothing follows. The axis list
 * relabels the pad and saves the choice to settings. Every test resets the setting, shows the
 * window and goes online in SetUp, then checks the exact lines in commands().
 */
#include "operation/joystick_drive.h"
#include "operation/joystick_pad.h"
#include "sim_session.h"
#include "ui/frmJOY.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

using namespace klx;

namespace {

class FrmJoyTest : public ::testing::Test, public SimSession
{
protected:
    frmJOY w{s};

    void SetUp() override
    {
        // An empty setting gives the default pad layout, so saved state from another test cannot
        // carry over.
        JoyApplySetting(s, QString());
        JoyShow(s);
        ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
        goOnline();
    }
    // Checks exactly one of the three jog options. The tests show 0 stopping on release, 1 jogging
    // until a stop button is pressed, and 2 moving by the preset pulses.
    void jogMode(int option)
    {
        for (int i = 0; i < 3; ++i)
            s.main.optJog[i].checked = i == option;
    }
    QPushButton *button(const QString &name) { return ui::child<QPushButton>(&w, name); }
    void press(const QString &name)
    {
        QTest::mousePress(button(name), Qt::LeftButton);
        ui::settle();
    }
    void release(const QString &name)
    {
        QTest::mouseRelease(button(name), Qt::LeftButton);
        ui::settle();
    }
    // Waits for the line to appear, because commands go out asynchronously after the click.
    bool sent(const QString &line)
    {
        return waitFor([this, line] { return commands().contains(line); });
    }
};

TEST_F(FrmJoyTest, CornersDriveBothAxesContinuously)
{
    jogMode(1);
    press("cmdRunXY(1)");
    ASSERT_TRUE(sent("JOG XY"));
    release("cmdRunXY(1)");
    // SPD is sent before the jog; in mode 1 releasing the button sends nothing.
    EXPECT_EQ(commands(), (QStringList{"SPD 100,100", "JOG XY"})) << "a release sends nothing";
    ui::click(button("cmdStop(4)"));
    ASSERT_TRUE(sent("STO XY"));
    // Clears the logs so the next corner's lines are checked on their own.
    sim.clearLogs();
    press("cmdRunXY(3)");
    ASSERT_TRUE(sent("JOG -X-Y"));
    release("cmdRunXY(3)");
}

TEST_F(FrmJoyTest, CornerWhileTheAxesDriveIsRefused)
{
    jogMode(1);
    press("cmdRunXY(1)");
    release("cmdRunXY(1)");
    ASSERT_TRUE(sent("JOG XY"));
    // Waits until the simulator reports X as moving, so the next corner meets a busy axis.
    ASSERT_TRUE(waitFor([this] { return sim.isBusy(klxsim::Axis::X); }));
    sim.clearLogs();
    press("cmdRunXY(3)");
    release("cmdRunXY(3)");
    // The refusal shows up as error 501 in the main window's error line.
    ASSERT_TRUE(waitFor([this] { return s.main.lblError[0].text == "501"; }));
    EXPECT_EQ(s.main.lblError[1].text, "X Axis is already driving now.");
    EXPECT_TRUE(commands().isEmpty());
    // The busy check sent INR X, which shows in the received lines but not in commands(), so no
    // drive command went out.
    EXPECT_TRUE(sim.receivedLines().contains("INR X"));
}

TEST_F(FrmJoyTest, PresetCornerMovesByBothPresets)
{
    jogMode(2);
    // The grouped texts are read as 1000 and 2000; corner 0 drives X negative and Y positive,
    // giving PIC -1000,2000.
    s.main.txtPulse[0].text = "1,000";
    s.main.txtPulse[1].text = "2,000";
    press("cmdRunXY(0)");
    ASSERT_TRUE(sent("PIC -1000,2000"));
    release("cmdRunXY(0)");
    EXPECT_EQ(commands(), (QStringList{"SPD 100,100", "PIC -1000,2000"}));
}

TEST_F(FrmJoyTest, ScanReleaseOfACornerStopsBothAxes)
{
    jogMode(0);
    press("cmdRunXY(2)");
    ASSERT_TRUE(sent("JOG X-Y"));
    release("cmdRunXY(2)");
    ASSERT_TRUE(sent("STO XY"));
    EXPECT_EQ(commands(), (QStringList{"SPD 100,100", "JOG X-Y", "STO XY"}));
}

TEST_F(FrmJoyTest, ScanReleaseDuringTheStartStopsAfterTheStart)
{
    jogMode(0);
    // Press and release come without settling in between, so the release lands while the jog is
    // still starting. The STO must still follow the JOG, and the drive flags must end idle.
    QTest::mousePress(button("cmdRunXY(0)"), Qt::LeftButton);
    QTest::mouseRelease(button("cmdRunXY(0)"), Qt::LeftButton);
    ASSERT_TRUE(sent("STO XY"));
    ui::settle();
    EXPECT_EQ(commands(), (QStringList{"SPD 100,100", "JOG -XY", "STO XY"}));
    EXPECT_TRUE(s.state.DriveIdle);
    EXPECT_FALSE(s.state.DriveStarting);
}

TEST_F(FrmJoyTest, DirectionButtonsDriveTheAxisTheirCaptionNames)
{
    // With the "Y--" setting, each button still drives whatever axis and direction its caption
    // shows.
    JoyApplySetting(s, "Y--");
    jogMode(0);
    press("cmdRun(1)");
    ASSERT_TRUE(sent("JOG -Y")) << "the right button reads Y-";
    release("cmdRun(1)");
    ASSERT_TRUE(sent("STO Y"));
    press("cmdRun(3)");
    ASSERT_TRUE(sent("JOG -X")) << "the bottom button reads X-";
    release("cmdRun(3)");
    ASSERT_TRUE(sent("STO X"));
}

TEST_F(FrmJoyTest, OffLineButtonsOnlyClearTheErrorLine)
{
    // Offline, every press or click only clears the held error line and sends nothing.
    s.state.PortOnline = false;
    s.main.lblError[0].text = "501";
    s.state.ErrorLabelHeld = true;
    jogMode(0);
    press("cmdRunXY(1)");
    release("cmdRunXY(1)");
    ui::click(button("cmdStop(4)"));
    press("cmdRun(0)");
    release("cmdRun(0)");
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(s.main.lblError[0].text, "");
}

TEST_F(FrmJoyTest, AxisChoiceRelabelsThePadAndItsStops)
{
    ui::choose(ui::child<QComboBox>(&w, "cmbXY"), "Y");
    EXPECT_EQ(button("cmdRun(0)")->text(), "Y-");
    EXPECT_EQ(button("cmdRun(1)")->text(), "Y+");
    EXPECT_EQ(button("cmdRun(2)")->text(), "X+");
    EXPECT_EQ(button("cmdRun(3)")->text(), "X-");
    // Choosing Y in the list stores "Y+-" under JOYStick in Section1.
    EXPECT_EQ(settings.get("Section1", "JOYStick"), "Y+-");
    jogMode(1);
    // After the swap, stop button 0 stops Y.
    ui::click(button("cmdStop(0)"));
    ASSERT_TRUE(sent("STO Y"));
}

} // namespace
