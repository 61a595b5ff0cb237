/*
 * Tests the input/output window on a simulated session. A double-click on an output's caption or
 * on its lamp toggles that output bit and sends an OUT line; lamps and title follow the session's
 * record even while the window is hidden; a one-axis model hides the Y lamps. Each test drives the
 * window through ui helpers and settles the event loop before checking.
 */
#include "operation/io_window.h"
#include "sim_session.h"
#include "ui/frmIO.h"
#include "ui/lamp_label.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace klx;

namespace {

class FrmIoTest : public ::testing::Test, public SimSession
{
protected:
    // The window is built over the session and uses the lamp images from their default folder.
    frmIO w{s, LampLabel::defaultImageFolder()};

    void SetUp() override
    {
        IoShow(s);
        ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    }
    // Settles after the double-click so the queued command and lamp update have run.
    void doubleClick(const char *name)
    {
        QTest::mouseDClick(ui::child(&w, QLatin1String(name)), Qt::LeftButton);
        ui::settle();
    }
};

TEST_F(FrmIoTest, DoubleClickOnCaptionOrLampTogglesTheOutput)
{
    goOnline();
    doubleClick("lblOutput(1)");
    LampLabel *lamp = ui::child<LampLabel>(&w, "pctOutput(1)");
    ASSERT_TRUE(waitFor([lamp] { return lamp->isOn(); }));
    // Output 1 is bit 0x2, so turning it on sends OUT 0002; the simulator's output word must show
    // the same bit.
    EXPECT_EQ(commands(), QStringList{"OUT 0002"});
    EXPECT_EQ(sim.outputs() & 0x2, 0x2);
    doubleClick("pctOutput(1)");
    ASSERT_TRUE(waitFor([lamp] { return !lamp->isOn(); }));
    // The double-click on the lamp reverses the caption's toggle, so every bit is cleared and OUT
    // 0000 follows.
    EXPECT_EQ(commands(), (QStringList{"OUT 0002", "OUT 0000"}));
}

TEST_F(FrmIoTest, OffLineDoubleClickSendsNothing)
{
    // No goOnline here, so the double-click must neither send a command nor light the lamp.
    doubleClick("lblOutput(4)");
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_FALSE(ui::child<LampLabel>(&w, "pctOutput(4)")->isOn());
}

TEST_F(FrmIoTest, CloseBoxHidesAndShowingAgainKeepsTheLamps)
{
    s.io.pctXInput[3].on = true;
    // touch marks the views as changed, so the input lamp is part of what a later show restores.
    s.views.touch();
    w.close();
    ui::settle();
    EXPECT_FALSE(w.isVisible());
    IoShow(s);
    ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    EXPECT_TRUE(ui::child<LampLabel>(&w, "pctXInput(3)")->isOn());
}

TEST_F(FrmIoTest, ChangesWhileHiddenShowWhenShownAgain)
{
    w.close();
    ui::settle();
    s.io.pctXInput[5].on = true;
    // Switching model while the window is hidden must still retitle it and hide the Y lamps once
    // it is shown.
    useModel("QT830K");
    ui::settle();
    IoShow(s);
    ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    EXPECT_TRUE(ui::child<LampLabel>(&w, "pctXInput(5)")->isOn());
    EXPECT_EQ(w.windowTitle(), "KLX-1RT Input/Output");
    EXPECT_FALSE(ui::child(&w, "pctYInput(0)")->isVisible());
}

TEST_F(FrmIoTest, OneAxisModelHidesTheYLamps)
{
    useModel("QT830K");
    ui::settle();
    EXPECT_EQ(w.windowTitle(), "KLX-1RT Input/Output");
    EXPECT_FALSE(ui::child(&w, "pctOutput(4)")->isVisible());
    // Output 4's caption stays visible but disabled, while its lamp is hidden.
    EXPECT_FALSE(ui::child(&w, "lblOutput(4)")->isEnabled());
    EXPECT_FALSE(ui::child(&w, "pctYInput(7)")->isVisible());
    EXPECT_FALSE(ui::child(&w, "pctCN3Input(3)")->isVisible());
    EXPECT_TRUE(ui::child(&w, "pctXInput(7)")->isVisible());
    useModel("QT850KW");
    ui::settle();
    EXPECT_TRUE(ui::child(&w, "pctYInput(7)")->isVisible());
}

} // namespace
