// Model application: titles, the Y controls of the one-axis model and the choices per model.
#include "operation/apply_model.h"

#include "support/link_fixture.h"

#include <gtest/gtest.h>

namespace {

// Sets ModelName first, then passes that same field to ApplyModel as the model.
void apply(LinkFixture &f, const char *model)
{
    f.s.state.ModelName = QLatin1String(model);
    klx::ApplyModel(f.s, f.s.state.ModelName);
}

TEST(ApplyModel, OneAxisModelDisablesYAndTwoAxisModelBringsItBack)
{
    LinkFixture f;
    f.s.joy.windowVisible = true;
    // Joystick window, jog flags and Y program status are set beforehand so the test can show that
    // the one-axis model resets each of them.
    f.s.state.JogRunning = {true, true};
    f.s.main.lblPrgStatus[1].text = QStringLiteral("Run");
    apply(f, "QT830KW");
    const klx::MainRecord &m = f.s.main;
    EXPECT_EQ(f.s.state.ProductName, QStringLiteral("KLX-1RT"));
    EXPECT_EQ(m.title, QStringLiteral("KLX-1RT 1Axis Mortion Controller"));
    EXPECT_FALSE(m.menuPort[17].visible);
    for (const klx::Control *c :
         {&m.lblY, &m.cmdRun[1], &m.cmdRun[3], &m.cmdStop[1], &m.cmdClear[1], &m.txtPulse[1],
          &m.txtSpeed5[1], &m.cmdJOY, &m.chkHome[0], &m.chkProgram[1], &m.menuUpPrg[2],
          &m.menuUpPara[2]})
        EXPECT_FALSE(c->enabled);
    EXPECT_FALSE(m.pctRun[1].enabled);
    // The download menus at index 2 stay enabled while the upload menus at the same index are
    // disabled.
    EXPECT_TRUE(m.menuDownPrg[2].enabled);
    EXPECT_TRUE(m.menuDownPara[2].enabled);
    EXPECT_TRUE(m.cmdRun[0].enabled);
    EXPECT_TRUE(m.chkHome[0].checked);
    EXPECT_FALSE(m.chkHome[1].checked);
    EXPECT_FALSE(f.s.state.JogRunning[0]);
    EXPECT_TRUE(m.lblPrgStatus[1].text.isEmpty());
    EXPECT_FALSE(f.s.io.lblInputY[0].enabled);
    EXPECT_FALSE(f.s.joy.windowVisible) << "the joystick pad closes";

    // The same state is reused with no reset between the two calls, so this shows the two-axis
    // model re-enabling the Y controls the one-axis model turned off.
    apply(f, "QT850KW");
    EXPECT_EQ(f.s.main.title, QStringLiteral("KLX-2RT 2Axis Mortion Controller"));
    for (const klx::Control *c : {&m.lblY, &m.cmdRun[3], &m.cmdJOY, &m.chkHome[1], &m.menuUpPrg[2]})
        EXPECT_TRUE(c->enabled);
    EXPECT_TRUE(m.chkHome[1].checked); // the two-axis choices: both checked by default
    EXPECT_TRUE(f.s.io.lblInputY[0].enabled);
}

} // namespace
