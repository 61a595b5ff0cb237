// The keyboard stop in every working window of the application on its simulated controller:
// Esc and Pause stop what moves, with the command its own Stop button sends, wherever the
// focus is, and also while a message box is open; Space starts nothing.
#include "application.h"
#include "core/controller.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmIO.h"
#include "ui/frmJOY.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace klx;

namespace {

Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

struct App
{
    ScriptedPrompter prompter;
    Application app;
    Session &s = app.session();
    klxsim::Controller &sim = *app.simulator();

    explicit App(bool scripted = true) : app(simulatorOptions(), scripted ? &prompter : nullptr) {}

    bool online()
    {
        return app.start() &&
               waitFor([this] { return s.state.OnLine && !s.state.TransferActive; }, 60000);
    }
    QAbstractButton *button(const char *name)
    {
        return app.mainWindow().findChild<QAbstractButton *>(QLatin1String(name));
    }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // On the radio's circle: the middle of a radio may lie past its short caption.
    void chooseJogMode(int mode)
    {
        QAbstractButton *option = button(qPrintable(QStringLiteral("optJog(%1)").arg(mode)));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    bool moving() const
    {
        for (klxsim::Axis a : {klxsim::Axis::X, klxsim::Axis::Y})
            if (sim.isBusy(a) || sim.isHoming(a) ||
                sim.programState(a) == klxsim::ProgramState::Running)
                return true;
        return false;
    }
    // The operator's commands, without the polling requests.
    QStringList commands() const
    {
        static const QStringList polls{"POS",   "SPD",   "IDC X", "IDC Y", "INR X",
                                       "INR Y", "ERD X", "ERD Y", "VER"};
        QStringList out;
        for (const QString &line : sim.receivedLines())
            if (!polls.contains(line))
                out << line;
        return out;
    }
    bool idleAgain()
    {
        return waitFor([this] {
            return !moving() && button("cmdRun(2)")->isEnabled() &&
                   button("cmdHome(0)")->isEnabled() && button("cmdProgram(0)")->isEnabled();
        });
    }
    std::vector<QWidget *> windows()
    {
        return {&app.mainWindow(), &app.programEditWindow(), &app.parameterWindow(),
                &app.ioWindow(), &app.joystickWindow()};
    }
};

// The control a key goes to in `window`: its focused control, else its first that takes the
// focus.
QWidget *keyTarget(QWidget *window)
{
    window->show();
    window->activateWindow();
    if (QWidget *f = window->focusWidget())
        return f;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled())
            return w;
    return window;
}

// Keys go as the keyboard gives them: to the window that has the keyboard, which hands them
// to its focused control, here `target`.
QWindow *focusOn(QWidget *target)
{
    target->setFocus(Qt::OtherFocusReason);
    return target->window()->windowHandle();
}

void clickKey(QWidget *target, Qt::Key key)
{
    QTest::keyClick(focusOn(target), key);
}

void autoRepeat(QWindow *w, Qt::Key key)
{
    QTest::simulateEvent(w, false, key, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(w, true, key, Qt::NoModifier, QString(), true);
}

// One press of the key as an operator makes it. What comes after the press comes while the
// stop still waits for the controller, as a quick tap's release does.
struct Stroke
{
    const char *name;
    std::function<void(QWindow *, Qt::Key)> afterPress;
};

void press(QWidget *target, Qt::Key key, const Stroke &stroke)
{
    QWindow *w = focusOn(target);
    QTimer::singleShot(0, w, [w, key, stroke] { stroke.afterPress(w, key); });
    QTest::keyPress(w, key);
}

const Stroke kTap{"Tap", [](QWindow *w, Qt::Key key) { QTest::keyRelease(w, key); }};
const Stroke kHold{"Hold", [](QWindow *w, Qt::Key key) {
                       for (int i = 0; i < 3; ++i)
                           autoRepeat(w, key);
                       QTest::keyRelease(w, key);
                   }};

struct Motion
{
    const char *name;
    std::function<void(App &)> start;
    QString stopCommand;
};

// A home search towards a home sensor far away, which runs until it is stopped.
void searchHome(App &a)
{
    klxsim::MachineLayout far;
    far.home = -100000000;
    far.limitsFitted = false;
    {
        CommandBracket bracket(a.s.poll);
        for (const auto &[axis, name] : {std::pair{klxsim::Axis::X, QStringLiteral("X")},
                                         std::pair{klxsim::Axis::Y, QStringLiteral("Y")}}) {
            a.sim.setMachineLayout(axis, far);
            bracket.send(QStringLiteral("IHS %1F1,0003").arg(name)); // step 1 towards minus
            bracket.send(QStringLiteral("SET ") + name);
        }
    }
    a.click("cmdHome(0)");
}

// A program on both axes that waits in a loop until it is stopped.
void loadEndlessProgram(klxsim::Controller &sim)
{
    constexpr quint32 kTimer100ms = 0xC8000000u | 100u;
    constexpr quint32 kJumpTo0 = 0xC5000000u;
    for (klxsim::Axis axis : {klxsim::Axis::X, klxsim::Axis::Y}) {
        sim.setRegisterValue(axis, 0, kTimer100ms);
        sim.setRegisterValue(axis, 1, kJumpTo0);
    }
}

class StopKeyMotion : public ::testing::TestWithParam<Motion>
{};

TEST_P(StopKeyMotion, StopsFromEveryWorkingWindowWithEitherKey)
{
    App a;
    ASSERT_TRUE(a.online());
    int n = 0;
    for (QWidget *window : a.windows()) {
        const Qt::Key key = n++ % 2 ? Qt::Key_Pause : Qt::Key_Escape;
        SCOPED_TRACE(window->objectName().toStdString());
        ASSERT_TRUE(a.idleAgain());
        GetParam().start(a);
        ASSERT_TRUE(waitFor([&a] { return a.moving(); }));
        QWidget *target = keyTarget(window);
        a.sim.clearLogs();
        clickKey(target, key);
        EXPECT_TRUE(waitFor([&a] { return !a.moving(); }));
        EXPECT_EQ(a.commands(), QStringList{GetParam().stopCommand});
    }
}

INSTANTIATE_TEST_SUITE_P(Motions, StopKeyMotion,
                         ::testing::Values(Motion{"ContinuousJog",
                                                  [](App &a) {
                                                      a.click("optJog(1)");
                                                      a.click("cmdRun(2)");
                                                  },
                                                  "STO X"},
                                           Motion{"PresetJog",
                                                  [](App &a) {
                                                      a.click("optJog(2)");
                                                      a.click("cmdRun(1)");
                                                  },
                                                  "STO Y"},
                                           Motion{"HomeSearch", [](App &a) { searchHome(a); },
                                                  "OGE XY"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StopKey, AProgramPausesThenEndsAsItsStopButtonDoesFromEveryWindow)
{
    App a;
    ASSERT_TRUE(a.online());
    for (QWidget *window : a.windows()) {
        SCOPED_TRACE(window->objectName().toStdString());
        ASSERT_TRUE(a.idleAgain());
        a.click("cmdProgram(0)");
        ASSERT_TRUE(waitFor([&a] { return a.s.main.lblPrgStatus[0].text == "Run"; }));
        QWidget *target = keyTarget(window);
        a.sim.clearLogs();
        clickKey(target, Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&a] { return a.s.main.lblPrgStatus[1].text == "Pause"; }));
        clickKey(target, Qt::Key_Pause);
        EXPECT_TRUE(waitFor([&a] { return a.s.main.lblPrgStatus[0].text.isEmpty(); }));
        EXPECT_EQ(a.commands(), QStringList({"PSP XY", "EDP XY"}));
        EXPECT_EQ(a.sim.programState(klxsim::Axis::X), klxsim::ProgramState::Idle);
    }
}

// One press of the key is one step of the stop, as one click of the Stop button is, whatever
// comes while the stop waits for the controller: the key's release, the keyboard's repeats.
TEST(StopKey, OnePressIsOneStepOfTheStop)
{
    App a;
    ASSERT_TRUE(a.online());
    loadEndlessProgram(a.sim);
    QWidget *target = keyTarget(&a.app.mainWindow());
    struct Case
    {
        const Stroke &stroke;
        Qt::Key key;
    };
    for (const Case &c : {Case{kTap, Qt::Key_Escape}, Case{kTap, Qt::Key_Pause},
                          Case{kHold, Qt::Key_Escape}, Case{kHold, Qt::Key_Pause}}) {
        SCOPED_TRACE(std::string(c.stroke.name) + (c.key == Qt::Key_Escape ? " Esc" : " Pause"));
        ASSERT_TRUE(a.idleAgain());
        a.click("optJog(1)");
        a.click("cmdRun(2)");
        ASSERT_TRUE(waitFor([&a] { return a.moving(); }));
        a.sim.clearLogs();
        press(target, c.key, c.stroke);
        EXPECT_TRUE(waitFor([&a] { return !a.moving(); }));
        EXPECT_EQ(a.commands(), QStringList{"STO X"});

        ASSERT_TRUE(a.idleAgain());
        a.click("cmdProgram(0)");
        ASSERT_TRUE(waitFor([&a] { return a.s.main.lblPrgStatus[0].text == "Run"; }));
        ASSERT_EQ(a.sim.programState(klxsim::Axis::X), klxsim::ProgramState::Running);
        a.sim.clearLogs();
        press(target, c.key, c.stroke);
        EXPECT_EQ(a.commands(), QStringList{"PSP XY"});
        EXPECT_EQ(a.sim.programState(klxsim::Axis::X), klxsim::ProgramState::Paused);
        EXPECT_EQ(a.s.main.lblPrgStatus[0].text, "Pause");
        clickKey(target, c.key);
        EXPECT_TRUE(waitFor([&a] { return a.s.main.lblPrgStatus[0].text.isEmpty(); }));
    }
}

// "+" clicked once the keyboard stop has gone out, while the stop still waits: the jog it
// starts is a new one and runs until it is stopped.
TEST(StopKey, AJogStartedRightAfterAKeyboardStopRunsUntilStopped)
{
    App a;
    ASSERT_TRUE(a.online());
    a.click("optJog(1)");
    a.click("cmdRun(2)");
    ASSERT_TRUE(waitFor([&a] { return a.moving(); }));
    a.sim.clearLogs();
    QTimer plus;
    QObject::connect(&plus, &QTimer::timeout, [&] {
        if (!a.commands().contains("STO X"))
            return;
        plus.stop();
        a.click("cmdRun(2)");
    });
    plus.start(1);
    press(keyTarget(&a.app.mainWindow()), Qt::Key_Escape, kTap);
    ASSERT_TRUE(waitFor([&a] { return a.commands().contains("JOG X"); }));
    runEvents(500);
    EXPECT_TRUE(a.sim.isBusy(klxsim::Axis::X));
    EXPECT_EQ(a.commands().filter("STO").size(), 1) << a.commands().join(' ').toStdString();
    a.click("cmdStop(0)");
    EXPECT_TRUE(waitFor([&a] { return !a.moving(); }));
}

TEST(StopKey, StopsWhileAMessageBoxOfTheToolIsOpenAndTheBoxStillTakesTheKey)
{
    App a(false);
    ASSERT_TRUE(a.online());
    a.click("optJog(1)");
    a.click("cmdRun(2)");
    ASSERT_TRUE(waitFor([&a] { return a.moving(); }));
    a.sim.clearLogs();
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        waitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); });
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        pressed = true;
        clickKey(target, Qt::Key_Escape);
    });
    const Answer answer = a.s.prompter.message({QStringLiteral("Question"), Buttons::OkCancel});
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, Answer::Cancel);
    EXPECT_TRUE(waitFor([&a] { return !a.moving(); }));
    EXPECT_EQ(a.commands(), QStringList{"STO X"});
}

TEST(StopKey, OffLineAndAtRestItSendsAndAsksNothing)
{
    App a;
    QWidget *target = keyTarget(&a.app.mainWindow());
    clickKey(target, Qt::Key_Escape);
    clickKey(target, Qt::Key_Pause);
    runEvents(100);
    EXPECT_TRUE(a.sim.receivedLines().isEmpty());
    EXPECT_TRUE(a.prompter.shown.isEmpty());

    ASSERT_TRUE(a.online());
    ASSERT_TRUE(a.idleAgain());
    a.sim.clearLogs();
    clickKey(keyTarget(&a.app.mainWindow()), Qt::Key_Escape);
    runEvents(200);
    EXPECT_TRUE(a.commands().isEmpty()) << a.commands().join(' ').toStdString();
}

// Space, Enter and Return on a focused button that starts a jog, a home search or a program
// start nothing, in every jog mode; the other buttons keep them.
TEST(StopKey, SpaceEnterAndReturnOnTheStartButtonsStartNothing)
{
    App a;
    ASSERT_TRUE(a.online());
    ASSERT_TRUE(a.idleAgain());
    a.click("cmdJOY");
    QWidget &joy = a.app.joystickWindow();
    ASSERT_TRUE(waitFor([&joy] { return joy.isVisible(); }));
    std::vector<QWidget *> starts;
    for (const char *name : {"cmdRun(0)", "cmdRun(2)", "cmdRun(1)", "cmdRun(3)", "cmdHome(0)",
                             "cmdProgram(0)", "cmdProgram(1)"})
        starts.push_back(a.button(name));
    for (const char *name : {"cmdRun(0)", "cmdRun(3)", "cmdRunXY(0)", "cmdRunXY(2)"})
        starts.push_back(joy.findChild<QWidget *>(QLatin1String(name)));
    for (int mode = 0; mode < 3; ++mode) {
        a.chooseJogMode(mode);
        ASSERT_TRUE(a.s.main.optJog[mode].checked) << mode;
        a.sim.clearLogs();
        for (QWidget *b : starts)
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(b->window()->objectName().toStdString() + " " +
                             b->objectName().toStdString());
                clickKey(b, key);
            }
        runEvents(300);
        EXPECT_TRUE(a.commands().isEmpty())
            << "optJog(" << mode << "): " << a.commands().join(' ').toStdString();
        EXPECT_FALSE(a.moving());
    }
    // Other buttons keep them: Enter on "Stop" stops a jog, Space opens the input/output window.
    a.chooseJogMode(1);
    a.click("cmdRun(2)");
    ASSERT_TRUE(waitFor([&a] { return a.moving(); }));
    a.sim.clearLogs();
    clickKey(a.button("cmdStop(0)"), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&a] { return !a.moving(); }));
    EXPECT_EQ(a.commands(), QStringList{"STO X"});
    clickKey(a.button("cmdDsp(2)"), Qt::Key_Space);
    EXPECT_TRUE(waitFor([&a] { return a.app.ioWindow().isVisible(); }));
}

} // namespace
