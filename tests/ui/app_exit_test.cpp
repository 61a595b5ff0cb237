// Exit ends klx whatever windows are open: its run ends within a bound and the serial port
// is free again for another program (klxctl, a second klx). The application runs on klx-sim
// over a pseudo-terminal, as on a serial device.
#include "application.h"
#include "integration/sim_process.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmDryRun.h"
#include "ui/frmIO.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Time the event loop may still run after Exit is posted; the watchdog timer fires then.
constexpr int kExitBoundMs = 20000;
// Exit code the watchdog passes to QCoreApplication::exit, so a run that Exit did not end makes
// exec return 99 rather than 0.
constexpr int kStillRunning = 99;

// One case: how to open the windows and which way to exit, with a name for the test.
struct Case
{
    const char *name;
    // Opens the working windows through their own buttons and menus; the windows it opened.
    std::function<std::vector<QWidget *>(Application &)> open;
    // Performs the exit through the application's own controls; the prompter is passed so the exit
    // can queue the answer to the box it raises.
    std::function<void(Application &, ScriptedPrompter &)> exit;
};

// Lets gtest print a case by its name in messages instead of as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

void clickMain(Application &app, const char *name)
{
    // Looks the button up by object name among the main window's children and clicks it with the
    // left mouse button.
    QTest::mouseClick(app.mainWindow().findChild<QAbstractButton *>(QLatin1String(name)),
                      Qt::LeftButton);
}

std::vector<QWidget *> openNone(Application &app)
{
    return {&app.mainWindow()};
}

std::vector<QWidget *> openParameter(Application &app)
{
    clickMain(app, "cmdDsp(0)");
    return {&app.parameterWindow()};
}

std::vector<QWidget *> openProgramEdit(Application &app)
{
    clickMain(app, "cmdDsp(1)");
    return {&app.programEditWindow()};
}

std::vector<QWidget *> openInputOutput(Application &app)
{
    clickMain(app, "cmdDsp(2)");
    return {&app.ioWindow()};
}

std::vector<QWidget *> openDryRun(Application &app)
{
    // The dry run window comes from the program edit window's menuDryRun action, so the program
    // edit window must be visible before that action is triggered.
    openProgramEdit(app);
    waitFor([&app] { return app.programEditWindow().isVisible(); });
    app.programEditWindow().findChild<QAction *>(QStringLiteral("menuDryRun"))->trigger();
    return {&app.programEditWindow(), &app.dryRunWindow()};
}

std::vector<QWidget *> openAll(Application &app)
{
    std::vector<QWidget *> all = openDryRun(app);
    // Each of these returns one window, so only its front is kept; the list ends as program edit,
    // dry run, parameter, input/output.
    for (auto *open : {openParameter, openInputOutput})
        all.push_back(open(app).front());
    return all;
}

// The Exit button, answered OK at "Finish?".
void exitButton(Application &app, ScriptedPrompter &prompter)
{
    // Queued before the click, so the "Finish?" box finds its answer already waiting.
    prompter.answers.push_back(klx::Answer::Ok);
    clickMain(app, "cmdDsp(3)");
}

// File > Exit, which Ctrl+Q also triggers where the desktop binds it (the platform without
// a display binds no key to quitting).
void exitMenu(Application &app, ScriptedPrompter &)
{
    app.mainWindow().findChild<QAction *>(QStringLiteral("menuExit"))->trigger();
}

class AppExit : public ::testing::TestWithParam<Case>
{};

TEST_P(AppExit, EndsTheRunAndFreesThePort)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    Options options;
    options.device = sim.device;
    ScriptedPrompter prompter;
    auto app = std::make_unique<Application>(options, &prompter);
    klx::Session &s = app->session();
    ASSERT_TRUE(app->start());
    // Waits until start-up is on line and no transfer runs, so the exit never meets the start-up
    // transfer.
    ASSERT_TRUE(waitFor([&s] { return s.state.OnLine && !s.state.TransferActive; }, 60000));
    const std::vector<QWidget *> windows = GetParam().open(*app);
    ASSERT_TRUE(waitFor([&windows] {
        for (QWidget *w : windows)
            if (!w->isVisible())
                return false;
        return true;
    }));
    // While klx runs, the test's own attempt to open the port must fail.
    EXPECT_FALSE(sim.openPort()) << "klx holds the port while it runs";

    // Both timers are queued on the application's loop: the exit runs as soon as exec starts, and
    // the watchdog ends the loop with 99 if Exit has not ended it by the bound.
    QTimer::singleShot(0, app.get(), [&] { GetParam().exit(*app, prompter); });
    QTimer::singleShot(kExitBoundMs, app.get(), [] { QCoreApplication::exit(kStillRunning); });
    EXPECT_EQ(QApplication::exec(), 0) << "klx still runs " << kExitBoundMs << " ms after Exit";
    // The application is destroyed before the port is tried again, so the check covers both its
    // exit and its teardown.
    app.reset();
    EXPECT_TRUE(sim.openPort()) << sim.port.errorString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AppExit,
    ::testing::Values(Case{"MainWindowOnly", openNone, exitButton},
                      Case{"ProgramEditExitButton", openProgramEdit, exitButton},
                      Case{"ProgramEditExitMenu", openProgramEdit, exitMenu},
                      Case{"ParameterExitButton", openParameter, exitButton},
                      Case{"ParameterExitMenu", openParameter, exitMenu},
                      Case{"InputOutputExitButton", openInputOutput, exitButton},
                      Case{"InputOutputExitMenu", openInputOutput, exitMenu},
                      Case{"DryRunExitButton", openDryRun, exitButton},
                      Case{"DryRunExitMenu", openDryRun, exitMenu},
                      Case{"EveryWindowExitButton", openAll, exitButton}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
