// The main window's own handlers: the Exit button and the window buttons.
#include "operation/main_window_logic.h"

#include "support/link_fixture.h"

#include <gtest/gtest.h>

namespace {

// dspClicked(3) is Exit. With no parameter changes it asks "Finish?" with OK and Cancel, default
// button 1. Cancel leaves requestClose false; the second click, with no queued answer, closes.
TEST(ExitButton, AsksFinishOnlyWithoutUnsavedChanges)
{
    LinkFixture f;
    klx::MainWindowLogic logic(f.s);
    f.prompter.answers.push_back(klx::Answer::Cancel);
    logic.dspClicked(3);
    ASSERT_EQ(f.prompter.shown.size(), 1);
    EXPECT_EQ(f.prompter.shown[0].text, QStringLiteral("Finish?"));
    EXPECT_EQ(f.prompter.shown[0].buttons, klx::Buttons::OkCancel);
    EXPECT_EQ(f.prompter.shown[0].defaultButton, 1);
    EXPECT_FALSE(f.s.main.requestClose);
    logic.dspClicked(3); // OK
    EXPECT_TRUE(f.s.main.requestClose);

    f.s.main.requestClose = false;
    // With an axis's parameters changed, the "Finish?" question is skipped. One further prompt is
    // shown and the close is requested.
    f.s.params.ParaChanged[0] = true;
    logic.dspClicked(3);
    EXPECT_EQ(f.prompter.shown.size(), 2); // no "Finish?": the shut-down asks to save
    EXPECT_TRUE(f.s.main.requestClose);
}

// Button 1 shows the program editor and fills its reference labels, label 3 starting "Speed-Y" on
// the two-axis model. Button 2 shows the I/O window. The held complaint is cleared.
TEST(WindowButtons, ClearTheLineAndShowTheirWindows)
{
    LinkFixture f;
    f.s.state.ModelName = QStringLiteral("QT850KW");
    klx::MainWindowLogic logic(f.s);
    f.s.main.lblError[0].text = QStringLiteral("505");
    f.s.state.ErrorLabelHeld = true;
    logic.dspClicked(1);
    EXPECT_TRUE(f.s.main.lblError[0].text.isEmpty());
    EXPECT_TRUE(f.s.prgEdit.windowVisible);
    EXPECT_TRUE(f.s.prgEdit.refLabel[3].text.startsWith(QStringLiteral("Speed-Y")));
    logic.dspClicked(2);
    EXPECT_TRUE(f.s.io.windowVisible);
    logic.joyClicked();
    EXPECT_TRUE(f.s.joy.windowVisible);
    logic.versionChosen();
    EXPECT_TRUE(f.s.main.requestAbout);
}

// On the one-axis model the X reference label is refilled, but Y label 3 keeps the text set
// beforehand.
TEST(WindowButtons, OneAxisModelKeepsTheOldYReferenceLabels)
{
    LinkFixture f;
    f.s.state.ModelName = QStringLiteral("QT830K");
    f.s.prgEdit.refLabel[3].text = QStringLiteral("Speed-Y\r\n1:  7");
    klx::MainWindowLogic logic(f.s);
    logic.dspClicked(1);
    EXPECT_TRUE(f.s.prgEdit.refLabel[0].text.startsWith(QStringLiteral("Speed-X")));
    EXPECT_EQ(f.s.prgEdit.refLabel[3].text, QStringLiteral("Speed-Y\r\n1:  7"));
}

// A key press or click on the window clears a complaint; an axis error stays on the line.
TEST(WindowKeyAndClick, ClearComplaintsButNotAnAxisError)
{
    // Both the key press and the click are tried. A 506 complaint is cleared, but 213, with
    // ErrorShown[0] set, stays.
    for (bool byKey : {true, false}) {
        LinkFixture f;
        klx::MainWindowLogic logic(f.s);
        f.s.main.lblError[0].text = QStringLiteral("506");
        f.s.state.ErrorLabelHeld = true;
        byKey ? logic.formKeyDown() : logic.formClick();
        EXPECT_TRUE(f.s.main.lblError[0].text.isEmpty()) << byKey;

        f.s.main.lblError[0].text = QStringLiteral("213");
        f.s.state.ErrorShown[0] = true;
        byKey ? logic.formKeyDown() : logic.formClick();
        EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("213")) << byKey;
    }
}

} // namespace
