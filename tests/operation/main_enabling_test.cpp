/*
 * Checks the main window's enabling procedures by folding its buttons into six groups. Each
 * procedure is run with false and then with true, and the groups are compared after each run. A
 * parameterised table gives, for each procedure, the model, the groups expected after disabling,
 * and how often the joystick hook is called. LabelResetTest sets every run and report flag and
 * every status label first, so the reach of each reset shows in what it leaves behind.
 */
#include "operation/main_enabling.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace klx;

namespace {

// The enabled state of each group of the main window, in the order of the table of groups.
struct Groups
{
    // The field order matches the table's initialisers: X jog, Y jog, joystick, position set, home
    // search, program.
    bool xJog, yJog, joy, posSet, home, program;
    bool operator==(const Groups &) const = default;
};

Groups groups(const Session &s)
{
    const MainRecord &m = s.main;
    // A group counts as enabled only when all of its buttons are enabled. The X jog rows are
    // cmdRun 0 and 2, and the Y rows are 1 and 3.
    return {
        m.cmdRun[0].enabled && m.cmdRun[2].enabled && m.cmdStop[0].enabled && m.cmdClear[0].enabled,
        m.cmdRun[1].enabled && m.cmdRun[3].enabled && m.cmdStop[1].enabled && m.cmdClear[1].enabled,
        m.cmdJOY.enabled,
        m.cmdPosSet.enabled,
        m.cmdHome[0].enabled && m.cmdHome[1].enabled,
        m.cmdProgram[0].enabled && m.cmdProgram[1].enabled && m.cmdProgram[2].enabled};
}

struct EnablingCase
{
    const char *name;
    std::function<void(Session &, bool)> procedure;
    const char *model;
    // In this field a 1 marks a group that stays enabled.
    Groups disabled; // the groups after the procedure with false; every other stays on
    // This counts the joystickButtonsEnabled hook calls over both runs; 2 means one call per run.
    int joystickCalls;
};

class EnablingTest : public ::testing::TestWithParam<EnablingCase>, public LinkFixture
{};

TEST_P(EnablingTest, SwitchesItsGroupsOnly)
{
    s.state.ModelName = QString::fromLatin1(GetParam().model);
    std::vector<bool> joystick;
    s.hooks.joystickButtonsEnabled = [&](bool on) { joystick.push_back(on); };
    GetParam().procedure(s, false);
    EXPECT_EQ(groups(s), GetParam().disabled);
    GetParam().procedure(s, true);
    // Enabling must restore every group, including those that the false call left alone.
    EXPECT_EQ(groups(s), (Groups{true, true, true, true, true, true}));
    EXPECT_EQ(int(joystick.size()), GetParam().joystickCalls);
}

// JogJoy on the two-axis model turns off both jog groups and the joystick and calls the hook
// twice. On QT830K it turns off X jog only and never calls the hook. JogExec turns off home and
// program and leaves the hook untouched.
INSTANTIATE_TEST_SUITE_P(
    Procedures, EnablingTest,
    ::testing::Values(
        EnablingCase{"JogJoy", JogJoyBtnEnabled, "QT850KW", {0, 0, 0, 1, 1, 1}, 2},
        EnablingCase{"JogJoyOneAxis", JogJoyBtnEnabled, "QT830K", {0, 1, 1, 1, 1, 1}, 0},
        EnablingCase{"MainAll", BtnEnabledMainAll, "QT850KW", {0, 0, 0, 0, 0, 0}, 2},
        EnablingCase{"HomeExec", BtnEnabledHomeExec, "QT850KW", {0, 0, 0, 1, 1, 0}, 2},
        EnablingCase{"PrgExec", BtnEnabledPrgExec, "QT850KW", {0, 0, 0, 0, 0, 1}, 2},
        EnablingCase{"JogExec", BtnEnabledJogExec, "QT850KW", {1, 1, 1, 1, 0, 0}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

class LabelResetTest : public ::testing::Test, public LinkFixture
{
protected:
    void SetUp() override
    {
        s.state.ModelName = QStringLiteral("QT850KW");
        for (int i = 0; i < 2; ++i) {
            s.state.PrgReported[i] = s.state.PrgRunning[i] = s.state.PrgPaused[i] = true;
            s.state.RegPolling[i] = s.state.HomeReported[i] = s.state.HomeRunning[i] = true;
            s.main.lblPrgStatus[i].text = s.main.lblHmStatus[i].text = QStringLiteral("Run");
            s.main.lblReg[i].text = QStringLiteral("7");
        }
    }
};

// PrgLabelReset clears the program flags, register polling and program and register labels, but
// leaves the home search running and its label showing.
TEST_F(LabelResetTest, ProgramResetLeavesTheHomeSearch)
{
    PrgLabelReset(s);
    EXPECT_FALSE(s.state.PrgReported[1] || s.state.PrgRunning[0] || s.state.PrgPaused[1]);
    EXPECT_FALSE(s.state.RegPolling[0] || s.state.RegPolling[1]);
    EXPECT_TRUE(s.main.lblPrgStatus[0].text.isEmpty() && s.main.lblReg[1].text.isEmpty());
    EXPECT_TRUE(s.state.HomeRunning[0]);
    EXPECT_EQ(s.main.lblHmStatus[0].text, QStringLiteral("Run"));
}

TEST_F(LabelResetTest, HomeResetLeavesTheProgram)
{
    HomeLabelReset(s);
    EXPECT_FALSE(s.state.HomeReported[0] || s.state.HomeRunning[1]);
    EXPECT_TRUE(s.main.lblHmStatus[1].text.isEmpty());
    EXPECT_TRUE(s.state.PrgRunning[0]);
}

// SavedPrgCheck {true, false} comes back as program X checked and Y unchecked, and SavedHomeCheck
// as home X unchecked. The disabled program check box is enabled again, and both the program and
// home flags are cleared.
TEST_F(LabelResetTest, MainResetEndsAutomaticStartAndEnablesAll)
{
    s.state.AutoStartActive = true;
    s.state.SavedPrgCheck = {true, false};
    s.state.SavedHomeCheck = {false, true};
    BtnEnabledMainAll(s, false);
    s.main.chkProgram[1].enabled = false;
    MainLabelReset(s);
    EXPECT_FALSE(s.state.AutoStartActive);
    EXPECT_TRUE(s.main.chkProgram[0].checked);
    EXPECT_FALSE(s.main.chkProgram[1].checked);
    EXPECT_FALSE(s.main.chkHome[0].checked);
    EXPECT_TRUE(s.main.chkProgram[1].enabled);
    EXPECT_EQ(groups(s), (Groups{true, true, true, true, true, true}));
    EXPECT_FALSE(s.state.PrgRunning[0] || s.state.HomeReported[1]);
}

} // namespace
