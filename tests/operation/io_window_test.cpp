/*
 * Tests the I/O window. ToggleOutput flips one output bit in OutputBits, sends the whole output
 * word as four hex digits only while on line, and sets that output's lamp. IoApplyModel sets the
 * window title and hides or disables the Y-side lamps and labels when the model has one axis.
 */
#include "operation/io_window.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

class IoWindowTest : public ::testing::Test, public LinkFixture
{};

TEST_F(IoWindowTest, DoubleClickTogglesOneOutputAndSendsAllSix)
{
    goOnline();
    struct Case
    {
        quint32 before;
        int k;
        QString sent;
        bool lamp;
    };
    // Each sent word is the bits after the toggle; for example 0x707 with output 5 clears 0x400,
    // giving 0x307 and "OUT 0307" with the lamp off.
    const Case cases[] = {
        {0, 1, "OUT 0002", true},
        {0x2, 1, "OUT 0000", false},
        {0x100, 0, "OUT 0101", true},
        {0x707, 5, "OUT 0307", false},
    };
    for (const Case &c : cases) {
        s.state.OutputBits = c.before;
        port->writes.clear();
        ToggleOutput(s, c.k);
        EXPECT_EQ(port->writtenLines(), QStringList{c.sent});
        EXPECT_EQ(s.io.pctOutput[c.k].on, c.lamp);
    }
}

// The port is open, but the link is not on line, so no line is sent and the bits and lamp stay as
// they were.
TEST_F(IoWindowTest, OffLineDoubleClickDoesNothing)
{
    s.link.openPort(1, QStringLiteral("9600"));
    ToggleOutput(s, 1);
    EXPECT_TRUE(port->writes.isEmpty());
    EXPECT_EQ(s.state.OutputBits, 0u);
    EXPECT_FALSE(s.io.pctOutput[1].on);
}

TEST_F(IoWindowTest, OneAxisModelHidesTheYLampsAndTwoAxisShowsThemAgain)
{
    // With one axis, only outputs 0 to 2 stay shown and enabled, and CN3 input 2 stays shown while
    // input 3 is hidden.
    IoApplyModel(s, "KLX-1RT", false);
    EXPECT_EQ(s.io.title, "KLX-1RT Input/Output");
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.io.pctOutput[k].visible, k < 3);
        EXPECT_EQ(s.io.lblOutput[k].enabled, k < 3);
    }
    EXPECT_FALSE(s.io.pctYInput[7].visible);
    EXPECT_FALSE(s.io.lblInputY[0].enabled);
    EXPECT_FALSE(s.io.pctCN3Input[3].visible);
    EXPECT_FALSE(s.io.lblInputCN3Y.enabled);
    EXPECT_TRUE(s.io.pctCN3Input[2].visible);
    // Switching to a two-axis model shows the hidden lamps again and enables the labels.
    IoApplyModel(s, "KLX-2RT", true);
    EXPECT_TRUE(s.io.pctOutput[4].visible);
    EXPECT_TRUE(s.io.pctYInput[7].visible);
    EXPECT_TRUE(s.io.lblInputCN3Y.enabled);
}

} // namespace
