// Start-up: from launch to the main window, on line or off line.
#include "operation/startup.h"

#include "operation/apply_model.h"
#include "support/link_fixture.h"
#include "support/sim_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

// Records the window calls in order. another answers the running-instance check, and onSplash runs
// inside showSplash so a test can make that step fail.
struct RecordingShell : klx::StartupShell
{
    bool another = false;
    QStringList calls;
    std::function<void()> onSplash;

    bool anotherInstanceRunning() override { return another; }
    void showSplash() override
    {
        calls << QStringLiteral("splash");
        if (onSplash)
            onSplash();
    }
    void closeSplash() override { calls << QStringLiteral("closeSplash"); }
    void showMainWindow(bool bottomRight) override
    {
        calls << (bottomRight ? QStringLiteral("main bottom right") : QStringLiteral("main"));
    }
};

// Sets the model hook so that a model named during start-up is applied to the fixture's session.
template <typename F> void applyModelOnVersion(F &f)
{
    f.s.hooks.applyModel = [&f](const QString &m) { klx::ApplyModel(f.s, m); };
}

// With a controller answering, start-up goes on line and titles the window for KLX-2RT. The upload
// brings Y register 0 into grid cell (1,7) as ABS, and polling starts without any box. Polling is
// stopped and the port closed so that nothing runs on after the test.
TEST(StartUp, OnTheControllerConnectsUploadsAndPolls)
{
    SimFixture f;
    applyModelOnVersion(f);
    f.controller.setRegisterValue(klxsim::Axis::Y, 0, 0x010003E8); // ABS 1000 in register 0
    RecordingShell shell;
    ASSERT_TRUE(klx::StartUp(f.s, shell));
    EXPECT_EQ(shell.calls, QStringList({"splash", "closeSplash", "main"}));
    EXPECT_TRUE(f.s.state.PortOnline);
    EXPECT_EQ(f.s.main.lblOnLine.text, QStringLiteral("On Line"));
    EXPECT_EQ(f.s.main.title, QStringLiteral("KLX-2RT 2Axis Mortion Controller"));
    EXPECT_EQ(f.s.program.cell(1, 7), QStringLiteral("ABS")); // the upload reached Y
    EXPECT_TRUE(f.s.poll.isPolling());
    EXPECT_TRUE(f.prompter.shown.isEmpty());
    f.s.poll.stopPolling();
    f.s.link.ClosePort();
}

// Five speeds times three tries make the 15 port opens, and the whole hunt must stay under 5000
// ms. Then come one open-error box and the model selection, where choice 1 gives QT830K and the
// one-axis title.
TEST(StartUp, WithoutAControllerEndsOffLineInTheModelSelectionInTime)
{
    LinkFixture f; // COM1 exists but nothing answers
    applyModelOnVersion(f);
    f.prompter.modelChoices.push_back(1);
    RecordingShell shell;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(klx::StartUp(f.s, shell));
    // Five speeds, three tries of 100 ms each, then the message and the model selection.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(f.port->opens.size(), 15);
    EXPECT_EQ(f.prompter.shownTexts(), QStringList({"Cominucation Open Error."}));
    EXPECT_EQ(f.prompter.modelSelections, 1);
    EXPECT_EQ(f.s.state.ModelName, QStringLiteral("QT830K"));
    EXPECT_EQ(f.s.main.title, QStringLiteral("KLX-1RT 1Axis Mortion Controller"));
    EXPECT_EQ(f.s.main.lblOnLine.text, QStringLiteral("Off Line"));
    EXPECT_FALSE(f.s.poll.isPolling());
    EXPECT_EQ(shell.calls, QStringList({"splash", "closeSplash", "main"}));
}

// With port 1 unassigned the hunt ends at once. Choice -1 closes the selection, so no model name
// is set and the title falls back to QT850K.
TEST(StartUp, ModelSelectionClosedWithoutAChoiceAppliesNoModel)
{
    LinkFixture f;
    f.s.link.ports().unassign(1); // no device at all: the port error ends the hunt at once
    f.prompter.modelChoices.push_back(-1);
    RecordingShell shell;
    ASSERT_TRUE(klx::StartUp(f.s, shell));
    EXPECT_TRUE(f.s.state.ModelName.isEmpty());
    EXPECT_EQ(f.s.main.title, QStringLiteral("QT850K 2Axis Mortion Controller"));
}

// Cancel on the second-instance warning makes start-up return false before the shell is called or
// any port is opened.
TEST(StartUp, SecondInstanceAsksAndCancelEndsBeforeAnyWindow)
{
    LinkFixture f;
    RecordingShell shell;
    shell.another = true;
    f.prompter.answers.push_back(klx::Answer::Cancel);
    EXPECT_FALSE(klx::StartUp(f.s, shell));
    ASSERT_EQ(f.prompter.shown.size(), 1);
    EXPECT_EQ(f.prompter.shown[0].text,
              QStringLiteral("This program already sterted up. Do you need another?"));
    EXPECT_EQ(f.prompter.shown[0].buttons, klx::Buttons::OkCancel);
    EXPECT_EQ(f.prompter.shown[0].icon, klx::Icon::Warning);
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_TRUE(f.port->opens.isEmpty());
}

// When start-up goes on as a second instance, the main window is placed at the bottom right.
TEST(StartUp, SecondInstanceAcceptedSitsAtTheBottomRight)
{
    LinkFixture f;
    f.s.link.ports().unassign(1);
    RecordingShell shell;
    shell.another = true;
    ASSERT_TRUE(klx::StartUp(f.s, shell));
    EXPECT_EQ(shell.calls.last(), QStringLiteral("main bottom right"));
}

// The exception thrown in showSplash is reported in an error box, answered Ok. The stop question
// is then answered Yes, so start-up returns false and no step after the splash runs.
TEST(StartUp, FailureInAStepAsksWhetherToStop)
{
    LinkFixture f;
    f.s.link.ports().unassign(1);
    RecordingShell shell;
    shell.onSplash = [] { throw std::runtime_error("no splash"); };
    f.prompter.answers.push_back(klx::Answer::Ok); // the error box
    f.prompter.answers.push_back(klx::Answer::Yes);
    EXPECT_FALSE(klx::StartUp(f.s, shell));
    EXPECT_EQ(f.prompter.shownTexts().last(),
              QStringLiteral("Error while the System is started. Would you stop the System?"));
    EXPECT_EQ(shell.calls, QStringList({"splash"}));
}

} // namespace
