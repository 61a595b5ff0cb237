/*
 * Tests the joystick pad. A setting string made of an axis letter and up to two signs decides the
 * four button captions and the selections in the axis and direction lists. Choosing in a list
 * rebuilds the captions and stores the new setting under JOYStick, and DriveIndexOf maps a caption
 * to a drive index.
 */
#include "operation/joystick_pad.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

class JoystickPadTest : public ::testing::Test, public LinkFixture
{
protected:
    QStringList captions() const
    {
        QStringList c;
        for (const Control &b : s.joy.cmdRun)
            c.append(b.text);
        return c;
    }
    QString stored() const { return settings.get("Section1", "JOYStick"); }
};

TEST_F(JoystickPadTest, DriveIndexFollowsTheCaption)
{
    // Captions that are not one of the four drive captions, "XY" and the empty string here, fall
    // back to index 0.
    const std::pair<QString, int> cases[] = {{"X-", 0}, {"Y-", 1}, {"X+", 2},
                                             {"Y+", 3}, {"XY", 0}, {"", 0}};
    for (const auto &[caption, index] : cases)
        EXPECT_EQ(DriveIndexOf(caption), index) << caption.toStdString();
}

TEST_F(JoystickPadTest, SettingLabelsThePadAndSelectsTheLists)
{
    struct Case
    {
        QString setting;
        QStringList captions; // left, right, top, bottom
        int xy, dir0, dir1;
    };
    // An empty or short setting takes the defaults "+" and "-" for the missing signs, so "" acts
    // as "X+-" and "Y" as "Y+-". A "-" in a sign place selects entry 1 and swaps that pair of
    // captions; for example "X--" puts X+ on the left.
    const Case cases[] = {
        {"", {"X-", "X+", "Y+", "Y-"}, 0, 0, 1},    {"X+-", {"X-", "X+", "Y+", "Y-"}, 0, 0, 1},
        {"Y+-", {"Y-", "Y+", "X+", "X-"}, 1, 0, 1}, {"X--", {"X+", "X-", "Y+", "Y-"}, 0, 1, 1},
        {"Y-+", {"Y+", "Y-", "X-", "X+"}, 1, 1, 0}, {"Y", {"Y-", "Y+", "X+", "X-"}, 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        JoyApplySetting(s, c.setting);
        EXPECT_EQ(captions(), c.captions);
        EXPECT_EQ(s.joy.cmbXY.selected, c.xy);
        EXPECT_EQ(s.joy.cmbDirection[0].selected, c.dir0);
        EXPECT_EQ(s.joy.cmbDirection[1].selected, c.dir1);
    }
}

// Each list choice keeps the other choices, so the second direction change turns "X--" into "X-+"
// and swaps only the top and bottom captions.
TEST_F(JoystickPadTest, ListChoicesRelabelAndSaveTheSetting)
{
    JoyApplySetting(s, "X+-");
    JoyAxisChosen(s, 1);
    EXPECT_EQ(captions(), (QStringList{"Y-", "Y+", "X+", "X-"}));
    EXPECT_EQ(stored(), "Y+-");
    JoyAxisChosen(s, 0);
    JoyDirectionChosen(s, 0, 1);
    EXPECT_EQ(captions(), (QStringList{"X+", "X-", "Y+", "Y-"}));
    EXPECT_EQ(stored(), "X--");
    JoyDirectionChosen(s, 1, 0);
    EXPECT_EQ(captions(), (QStringList{"X+", "X-", "Y-", "Y+"}));
    EXPECT_EQ(stored(), "X-+");
    EXPECT_EQ(s.state.JoyStickSetting, "X-+");
}

// A list choice clears the error line and releases the hold on it.
TEST_F(JoystickPadTest, ListChoiceClearsTheErrorLine)
{
    s.main.lblError[0].text = "501";
    s.main.lblError[1].text = "X Axis is already driving now.";
    s.state.ErrorLabelHeld = true;
    JoyAxisChosen(s, 0);
    EXPECT_EQ(s.main.lblError[0].text, "");
    EXPECT_FALSE(s.state.ErrorLabelHeld);
}

// Disabling leaves only the close button usable; enabling again restores the run buttons.
TEST_F(JoystickPadTest, EnablingLeavesCloseEnabled)
{
    JoyButtonsEnabled(s, false);
    for (const Control &c : s.joy.cmdRunXY)
        EXPECT_FALSE(c.enabled);
    EXPECT_FALSE(s.joy.cmdStop[4].enabled);
    EXPECT_FALSE(s.joy.cmbDirection[1].enabled);
    EXPECT_FALSE(s.joy.cmbXY.enabled);
    EXPECT_TRUE(s.joy.cmdClose.enabled);
    JoyButtonsEnabled(s, true);
    EXPECT_TRUE(s.joy.cmdRun[3].enabled);
}

} // namespace
