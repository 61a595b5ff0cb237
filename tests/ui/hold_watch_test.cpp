// The end of a jog press reaches the logic exactly once, however the press ends.
#include "recording_events.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/hold_watch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Owns everything the main window is built from; w is declared last, so it is built after, and
// destroyed before, the record, notifier and event log handed to its constructor.
struct Window
{
    klx::MainRecord record;
    klx::ViewNotifier views;
    RecordingEvents events;
    std::unique_ptr<klx::frmMain> w;

    Window()
    {
        // The window is shown and must become active before a test starts, because the Enter,
        // focus and deactivation cases only behave as they would for a user in an active window.
        w = std::make_unique<klx::frmMain>(record, views, events, QString());
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Looks the button up by object name, so run(2) finds "cmdRun(2)"; a name with no such child
    // gives a null pointer.
    QPushButton *run(int i) const
    {
        return w->findChild<QPushButton *>(QStringLiteral("cmdRun(%1)").arg(i));
    }
    QLineEdit *entry(const char *name) const
    {
        return w->findChild<QLineEdit *>(QLatin1String(name));
    }
    // Counts only entries equal to the whole call text, so "runUp(2)" does not also count
    // "runUp(20)".
    int count(const QString &call) const { return events.calls.count(call); }
    // Lets the queued handlers run.
    void settle() const { runEvents(30); }
};

void pressMouse(QPushButton *b)
{
    QTest::mousePress(b, Qt::LeftButton);
}

// The button takes keyboard focus first, as it would from the Tab key, so a later focus move away
// from it is a real change of focus.
void pressEnter(QPushButton *b)
{
    b->setFocus(Qt::TabFocusReason);
    QTest::keyPress(b, Qt::Key_Return);
}

// One way to start a hold and one way to end it; name labels the instance and its printed
// parameter.
struct EndCase
{
    const char *name;
    std::function<void(QPushButton *)> press;
    std::function<void(Window &, QPushButton *)> end;
};

// Makes a failing instance print the case name rather than the raw bytes of the struct.
void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

class PressEnd : public ::testing::TestWithParam<EndCase>
{};

// Starts a hold on cmdRun(2), ends it one way, then sends every ordinary release as well: the stop
// must be reported exactly once and the button must no longer count as held.
TEST_P(PressEnd, StopsOnceWhateverEndsThePress)
{
    Window win;
    QPushButton *plusX = win.run(2);
    GetParam().press(plusX);
    win.settle();
    // Exactly one start must be logged before the end is tried, so the later runUp count measures
    // only the ending.
    ASSERT_EQ(win.events.actions().filter(QStringLiteral("runDown")).size(), 1);
    GetParam().end(win, plusX);
    win.settle();
    EXPECT_EQ(win.count(QStringLiteral("runUp(2)")), 1) << win.events.calls.join(' ').toStdString();
    // Whatever follows (the real button-up, a key-up elsewhere) must not stop it again.
    QTest::mouseRelease(plusX, Qt::LeftButton);
    // A key release is sent even after a mouse press, and the other way round, so a stray release
    // of the other kind must also be ignored.
    QTest::keyRelease(plusX, Qt::Key_Return);
    win.settle();
    EXPECT_EQ(win.count(QStringLiteral("runUp(2)")), 1) << win.events.calls.join(' ').toStdString();
    EXPECT_FALSE(win.w->holdWatch()->isHeld(2));
}

const EndCase kEnds[] = {
    {"MouseUpOnButton", pressMouse,
     [](Window &, QPushButton *b) { QTest::mouseRelease(b, Qt::LeftButton); }},
    {"MouseUpOutside", pressMouse,
     [](Window &, QPushButton *b) {
         // The release point lies 40 pixels left of the button and 40 pixels below it, outside its
         // rectangle, so the button sees no click.
         QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-40, b->height() + 40));
     }},
    {"EnterUp", pressEnter, [](Window &, QPushButton *b) { QTest::keyRelease(b, Qt::Key_Return); }},
    {"EnterUpAfterFocusMoved", pressEnter,
     [](Window &win, QPushButton *) {
         // Focus leaves the held button before Enter is let go, so the key release reaches another
         // widget.
         QLineEdit *other = win.entry("txtReg");
         other->setFocus(Qt::TabFocusReason);
         QTest::keyRelease(other, Qt::Key_Return);
     }},
    {"ButtonDisabled", pressMouse, [](Window &, QPushButton *b) { b->setEnabled(false); }},
    {"WindowDisabled", pressEnter, [](Window &win, QPushButton *) { win.w->setEnabled(false); }},
    {"ButtonHidden", pressMouse, [](Window &, QPushButton *b) { b->hide(); }},
    {"WindowHidden", pressEnter, [](Window &win, QPushButton *) { win.w->hide(); }},
    {"WindowDeactivated", pressMouse,
     [](Window &win, QPushButton *) {
         // WA_DeleteOnClose makes close() free this window, so the case leaves no stray top-level
         // widget behind.
         auto *other = new QWidget;
         other->setAttribute(Qt::WA_DeleteOnClose);
         other->show();
         other->activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(other));
         EXPECT_FALSE(win.w->isActiveWindow());
         other->close();
     }},
    {"FocusLostWhileMouseHeld", pressMouse,
     [](Window &win, QPushButton *) { win.entry("txtReg")->setFocus(Qt::TabFocusReason); }},
};

// Each instance is named after its case, for example
// Ends/PressEnd.StopsOnceWhateverEndsThePress/MouseUpOutside.
INSTANTIATE_TEST_SUITE_P(Ends, PressEnd, ::testing::ValuesIn(kEnds),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HoldWatch, PressIsReportedBeforeItsRelease)
{
    Window win;
    QTest::mousePress(win.run(1), Qt::LeftButton);
    QTest::mouseRelease(win.run(1), Qt::LeftButton);
    win.settle();
    EXPECT_EQ(win.events.actions(), QStringList({"runDown(1,1)", "runUp(1)"}));
}

// While Enter is held the platform sends auto-repeated release and press pairs; three pairs here
// must give the first start plus three repeated starts and a single stop at the real release.
TEST(HoldWatch, HeldEnterRepeatsTheStartAndStopsOnce)
{
    Window win;
    QPushButton *minusX = win.run(0);
    pressEnter(minusX);
    for (int i = 0; i < 3; ++i) {
        // The final true argument marks the event as auto-repeated, which is what tells it apart
        // from a real key release.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(minusX, &up);
        QApplication::sendEvent(minusX, &down);
    }
    QTest::keyRelease(minusX, Qt::Key_Return);
    win.settle();
    EXPECT_EQ(win.events.actions(), QStringList({"runDown(0,0)", "runDown(0,0)", "runDown(0,0)",
                                                 "runDown(0,0)", "runUp(0)"}));
}

TEST(HoldWatch, DisabledButtonOrOtherMouseButtonStartsNothing)
{
    Window win;
    // Disabling happens in the record, and render() copies it to the widget, so the press below
    // lands on a disabled button.
    win.record.cmdRun[3].enabled = false;
    win.w->render();
    QTest::mousePress(win.run(3), Qt::LeftButton);
    QTest::mouseRelease(win.run(3), Qt::LeftButton);
    // A right-button press and release on an enabled button must start nothing either.
    QTest::mousePress(win.run(2), Qt::RightButton);
    QTest::mouseRelease(win.run(2), Qt::RightButton);
    win.settle();
    EXPECT_TRUE(win.events.actions().isEmpty()) << win.events.calls.join(' ').toStdString();
}

TEST(HoldWatch, DoubleClickIsASecondPress)
{
    Window win;
    // The second press of a double click arrives as a double-click event.
    QTest::mouseClick(win.run(2), Qt::LeftButton);
    QTest::mouseDClick(win.run(2), Qt::LeftButton);
    // After the double click the button must count as held again, so the release below is what
    // ends the second press.
    EXPECT_TRUE(win.w->holdWatch()->isHeld(2));
    QTest::mouseRelease(win.run(2), Qt::LeftButton);
    win.settle();
    EXPECT_EQ(win.events.actions(),
              QStringList({"runDown(2,1)", "runUp(2)", "runDown(2,1)", "runUp(2)"}));
}

} // namespace
