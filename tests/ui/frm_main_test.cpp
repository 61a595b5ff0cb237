// The main window shows its record and forwards the operator's actions, nothing more.
#include "recording_events.h"
#include "support/wait_for.h"
#include "ui/frmMain.h"
#include "ui/lamp_label.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Each test gets a fresh frmMain built over its own MainRecord, ViewNotifier and RecordingEvents.
// Those three are declared before w, so they are constructed before the window and destroyed after
// it.
class MainWindow : public ::testing::Test
{
protected:
    // This is the state the window draws. Tests write its fields directly and then go through
    // views to have the widgets updated.
    klx::MainRecord record;
    // Tests signal record changes here, either with touch() followed by settle() or with flush()
    // checked straight away.
    klx::ViewNotifier views;
    // Collects the window's outgoing calls as strings. calls keeps every call in order, while
    // actions() is a subset that leaves out at least entryGotFocus and formKeyDown. allowClose is
    // the answer given when the window asks whether it may close.
    RecordingEvents events;
    // Held in a unique_ptr so the window is built in SetUp, after the members it is handed, and
    // torn down with the fixture.
    std::unique_ptr<klx::frmMain> w;

    void SetUp() override
    {
        w = std::make_unique<klx::frmMain>(record, views, events, QString());
        // Focus and key tests need an active window. If activation never comes, the fatal
        // assertion stops the setup, so no test runs against an inactive window.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Finds a child by object name. A miss is reported with the name as a non-fatal failure, and
    // the null pointer is still returned to the caller.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *found = w->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Lets queued events run so that deferred renders and forwarded calls have landed before the
    // assertions.
    void settle() { runEvents(30); }
};

// Every control and menu item is addressed by an indexed object name "name(i)", and the other
// tests rely on those names. This checks that each one exists.
TEST_F(MainWindow, EveryControlCarriesItsName)
{
    QStringList names = {"lblOnLine", "lblX",     "lblY",   "cmdJOY",   "lblYrun",
                         "lblYerr",   "cmdReset", "txtReg", "VScroll1", "cmdPosSet"};
    // Each of the 17 per-axis names appears once per axis, giving 34 names such as "cmdClear(0)"
    // and "cmdClear(1)".
    for (int i = 0; i < 2; ++i)
        for (const char *n :
             {"cmdClear", "lblPosition", "lblSpeed", "cmdStop", "txtPulse", "txtSpeed5", "upSpeed5",
              "cmbSpeedR", "pctRun", "pctError", "chkHome", "lblHmStatus", "cmdHome", "chkProgram",
              "lblPrgStatus", "lblReg", "lblError"})
            names << QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i);
    for (int i = 0; i < 3; ++i)
        names << QStringLiteral("optJog(%1)").arg(i) << QStringLiteral("cmdProgram(%1)").arg(i);
    for (int i = 0; i < 4; ++i)
        names << QStringLiteral("cmdRun(%1)").arg(i) << QStringLiteral("cmdDsp(%1)").arg(i);
    for (int i = 0; i < 5; ++i)
        names << QStringLiteral("optSpeed(%1)").arg(i);
    for (const QString &n : names)
        EXPECT_NE(w->findChild<QWidget *>(n), nullptr) << n.toStdString();

    // Menu items are QActions, not QWidgets, so they are collected and looked up separately.
    QStringList actions = {"menuOpen",    "menuSave", "menuUpAll",
                           "menuDownAll", "menuExit", "menuVersion"};
    for (int i = 0; i < 3; ++i)
        for (const char *n : {"menuUpPrg", "menuUpPara", "menuDownPrg", "menuDownPara"})
            actions << QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i);
    // Port items are numbered 1 to 17, unlike the zero-based names elsewhere. Rate items run 0 to
    // 5.
    for (int n = 1; n <= 17; ++n)
        actions << QStringLiteral("menuPort(%1)").arg(n);
    for (int i = 0; i <= 5; ++i)
        actions << QStringLiteral("menuBps(%1)").arg(i);
    for (const QString &n : actions)
        EXPECT_NE(w->findChild<QAction *>(n), nullptr) << n.toStdString();
}

// Pins the state before any record change. Examples: jog choice 2, speed choice 4 and rate item 5
// are checked, and the three entry boxes are limited to 16, 5 and 2 characters.
TEST_F(MainWindow, StartsWithTheInitialCaptionsAndChoices)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QT850K 2Axis Mortion Controller"));
    EXPECT_EQ(find<QLabel>("lblOnLine")->text(), QStringLiteral("Off Line"));
    EXPECT_TRUE(find<QAbstractButton>("optJog(2)")->isChecked());
    EXPECT_TRUE(find<QAbstractButton>("optSpeed(4)")->isChecked());
    EXPECT_EQ(find<QLineEdit>("txtPulse(1)")->text(), QStringLiteral("1,000"));
    EXPECT_EQ(find<QLineEdit>("txtSpeed5(0)")->text(), QStringLiteral("100"));
    EXPECT_EQ(find<QComboBox>("cmbSpeedR(0)")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(find<QAbstractButton>("cmdStop(0)")->text(), QStringLiteral("■"));
    EXPECT_TRUE(find<QCheckBox>("chkProgram(1)")->isChecked());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("menuBps(5)"))->isChecked());
    EXPECT_EQ(find<QLineEdit>("txtPulse(0)")->maxLength(), 16);
    EXPECT_EQ(find<QLineEdit>("txtSpeed5(0)")->maxLength(), 5);
    EXPECT_EQ(find<QLineEdit>("txtReg")->maxLength(), 2);
}

// Many record fields are changed and the notifier is touched only once. After settling, every
// widget must show its new value, and none of these programmatic changes may come back as an
// operator action.
TEST_F(MainWindow, RendersRecordChangesWithoutReportingThemAsActions)
{
    record.title = QStringLiteral("KLX-1RT 1Axis Mortion Controller");
    record.lblOnLine.text = QStringLiteral("On Line");
    record.cmdRun[3].enabled = false;
    record.optJog[2].checked = false;
    record.optJog[0].checked = true;
    record.txtPulse[0].text = QStringLiteral("2.5");
    record.cmbSpeedR[1].selected = 2;
    // The register scroll bar's value follows the record's selected index, here 17.
    record.VScroll1.selected = 17;
    record.lblError[0].text = QStringLiteral("501");
    // Index 17 is the last port item, so this hides the final entry of the port list.
    record.menuPort[17].visible = false;
    record.menuUpPrg[2].enabled = false;
    views.touch();
    settle();
    EXPECT_EQ(w->windowTitle(), record.title);
    auto *online = find<QLabel>("lblOnLine");
    EXPECT_EQ(online->text(), QStringLiteral("On Line"));
    // Going on line also turns the status label's background red and its text white.
    EXPECT_EQ(online->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(online->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(find<QWidget>("cmdRun(3)")->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>("optJog(0)")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("optJog(2)")->isChecked());
    EXPECT_EQ(find<QLineEdit>("txtPulse(0)")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(find<QComboBox>("cmbSpeedR(1)")->currentIndex(), 2);
    EXPECT_EQ(find<QScrollBar>("VScroll1")->value(), 17);
    EXPECT_EQ(find<QLabel>("lblError(0)")->text(), QStringLiteral("501"));
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("menuPort(17)"))->isVisible());
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("menuUpPrg(2)"))->isEnabled());
    // Setting checked states, texts and indices from the record must fire no forwarded call at
    // all. On failure, the joined call list is printed.
    EXPECT_TRUE(events.calls.isEmpty()) << events.calls.join(' ').toStdString();
}

TEST_F(MainWindow, ForwardsEntryEditsFocusAndKeys)
{
    QLineEdit *pulseX = find<QLineEdit>("txtPulse(0)");
    pulseX->setFocus(Qt::MouseFocusReason);
    pulseX->selectAll();
    // keyClicks types one character at a time, so the window reports the box twice, first as "1"
    // and then as "12".
    QTest::keyClicks(pulseX, QStringLiteral("12"));
    // Return commits the entry: it is reported as pulseLostFocus(0) even though the focus stays in
    // the box.
    QTest::keyClick(pulseX, Qt::Key_Return);
    // Down moves from the X row (index 0) to the Y row (index 1), and Up moves back.
    QTest::keyClick(pulseX, Qt::Key_Down);
    EXPECT_TRUE(find<QLineEdit>("txtPulse(1)")->hasFocus());
    QTest::keyClick(find<QLineEdit>("txtPulse(1)"), Qt::Key_Up);
    EXPECT_TRUE(pulseX->hasFocus());
    find<QLineEdit>("txtSpeed5(1)")->setFocus(Qt::TabFocusReason);
    settle();
    // Each key reaches the form-level handler first, which is why formKeyDown comes before the
    // entry's own report for that key.
    EXPECT_EQ(
        events.calls.mid(0, 8),
        QStringList({"entryGotFocus", "formKeyDown", "pulseChanged(0,1)", "formKeyDown",
                     "pulseChanged(0,12)", "formKeyDown", "pulseLostFocus(0)", "formKeyDown"}));
    // Each departure from a pulse box gives one pulseLostFocus with that box's axis. The six
    // entries are two edits, then Return, Down, Up and the final Tab-focus move.
    EXPECT_EQ(events.actions(),
              QStringList({"pulseChanged(0,1)", "pulseChanged(0,12)", "pulseLostFocus(0)",
                           "pulseLostFocus(0)", "pulseLostFocus(1)", "pulseLostFocus(0)"}));
}

// With the Y speed box disabled, Down from the X box has no enabled target, so the focus stays
// where it was.
TEST_F(MainWindow, DownArrowSkipsADisabledYRow)
{
    record.txtSpeed5[1].enabled = false;
    // The window is rendered directly, so the disabled state is already on the widget before the
    // key is sent.
    w->render();
    QLineEdit *speedX = find<QLineEdit>("txtSpeed5(0)");
    speedX->setFocus(Qt::TabFocusReason);
    QTest::keyClick(speedX, Qt::Key_Down);
    EXPECT_TRUE(speedX->hasFocus());
}

// The expected order is not the order the controls were used. The check box, scroll bar, list and
// client-area click come first, and the button events follow, so this pins the window's reporting
// order.
TEST_F(MainWindow, ForwardsButtonsListsAndScrollBar)
{
    // Stop is reported when the button goes down, as stopDown. That is why press and release are
    // sent separately, and only one stopDown is expected for the pair.
    QTest::mousePress(find<QWidget>("cmdStop(1)"), Qt::LeftButton);
    QTest::mouseRelease(find<QWidget>("cmdStop(1)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("cmdHome(0)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("cmdProgram(2)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("cmdClear(1)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("chkHome(1)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("optSpeed(2)"), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>("cmdDsp(2)"), Qt::LeftButton);
    find<QWidget>("cmdReset")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QWidget>("cmdReset"), Qt::Key_Return);
    find<QScrollBar>("VScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal is
    // emitted directly with index 1.
    emit find<QComboBox>("cmbSpeedR(0)")->activated(1);
    // A click at (2, 2) on the client area itself is forwarded as formClick.
    QTest::mouseClick(find<QWidget>("client"), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_EQ(events.actions(),
              QStringList({"homeCheckClicked(1,0)", "regScrolled(1)", "speedRateClicked(0,1)",
                           "formClick", "stopDown(1)", "homeClicked(0)", "programClicked(2)",
                           "clearClicked(1)", "speedClicked(2)", "dspClicked(2)", "resetDown"}));
}

// Each menu call carries its group and index, for example download(Para,1) from menuDownPara(1).
// The All item reports index 0, as in upload(All,0).
TEST_F(MainWindow, ForwardsMenus)
{
    w->findChild<QAction *>(QStringLiteral("menuDownPara(1)"))->trigger();
    w->findChild<QAction *>(QStringLiteral("menuUpAll"))->trigger();
    w->findChild<QAction *>(QStringLiteral("menuPort(4)"))->trigger();
    w->findChild<QAction *>(QStringLiteral("menuBps(3)"))->trigger();
    w->findChild<QAction *>(QStringLiteral("menuVersion"))->trigger();
    settle();
    EXPECT_EQ(events.actions(), QStringList({"download(Para,1)", "upload(All,0)", "portChosen(4)",
                                             "bpsChosen(3)", "versionChosen"}));
}

// A tip set in the record appears as both the tool tip and the status tip of its port item. The
// option menu must also be set to show tool tips.
TEST_F(MainWindow, PortItemsShowTheirDeviceAsATip)
{
    record.menuPort[3].tip = QStringLiteral("/dev/serial/by-id/usb-FTDI_A1 (/dev/ttyUSB0)");
    views.flush();
    auto *item = find<QAction>(QStringLiteral("menuPort(3)"));
    EXPECT_EQ(item->toolTip(), record.menuPort[3].tip);
    EXPECT_EQ(item->statusTip(), record.menuPort[3].tip);
    EXPECT_TRUE(find<QMenu>(QStringLiteral("menuOption"))->toolTipsVisible());
}

// Each close() asks the logic, so closeRequested is counted twice. The first attempt is refused:
// the window stays visible and shutDown is not emitted. Only the granted attempt hides the window
// and emits shutDown once.
TEST_F(MainWindow, CloseAsksTheLogicAndEndsOnlyWhenGranted)
{
    QSignalSpy shutDown(w.get(), &klx::frmMain::shutDown);
    events.allowClose = false;
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shutDown.count(), 0);
    events.allowClose = true;
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(shutDown.count(), 1);
    EXPECT_EQ(events.calls.count(QStringLiteral("closeRequested")), 2);
}

// The expected position is the frame's top-left plus cmdJOY's offset, pushed down by 33 pixels.
// For example, with the frame at (100, 50) and cmdJOY at (10, 20), the result is (110, 103).
TEST_F(MainWindow, JoystickWindowGoesBelowTheJoyButton)
{
    w->move(100, 50);
    settle();
    const QWidget *joy = find<QWidget>("cmdJOY");
    const QRect frame = w->frameGeometry();
    EXPECT_EQ(w->joystickWindowPos(),
              QPoint(frame.left() + joy->x(), frame.top() + joy->y() + 33)); // 500 twips
}

// Every caption fits its control at the usual desktop font sizes; the window keeps its
// 9600 x 7200 twips client area, grown evenly when the font needs it.
TEST_F(MainWindow, NoCaptionIsClippedAtUsualFontSizes)
{
    // The application font is saved and restored at the end so later tests see the usual font. The
    // checks in the loop are non-fatal, so the restore always runs.
    const QFont original = QApplication::font();
    for (int points : {8, 9, 10, 11, 12, 14}) {
        QFont f(QStringLiteral("DejaVu Sans"), points);
        QApplication::setFont(f);
        settle();
        // The 9-point font is the base size, where the scale factor must be exactly 1.0.
        const double factor = w->twips().factor();
        if (points == 9) {
            EXPECT_DOUBLE_EQ(factor, 1.0);
        }
        // The client area scales with the factor. For example, a factor of 1.25 gives qRound(640 ×
        // 1.25) by qRound(480 × 1.25), that is 800 × 600.
        EXPECT_EQ(w->centralWidget()->size(), QSize(qRound(640 * factor), qRound(480 * factor)));
        for (QWidget *c : w->findChildren<QWidget *>()) {
            // Controls without a caption report an empty need and are skipped.
            const QSize need = w->twips().captionNeed(c);
            if (need.isEmpty())
                continue;
            EXPECT_LE(need.width(), c->width()) << points << "pt " << c->objectName().toStdString();
            EXPECT_LE(need.height(), c->height())
                << points << "pt " << c->objectName().toStdString();
        }
    }
    QApplication::setFont(original);
}

// A data file dragged onto the window opens as File > Open would open it; anything else is
// refused, so the desktop shows that it cannot be dropped.
TEST_F(MainWindow, TakesADroppedDataFileAndRefusesOtherDrops)
{
    struct Case
    {
        const char *name;
        QList<QUrl> urls;
        bool accepted;
    };
    const QString dir = QStringLiteral("/home/op/jobs/");
    // Only a single local file whose suffix is qtd in any letter case is taken. A file merely
    // named "qtd", two files, a remote URL and plain text are all refused.
    const Case cases[] = {
        {"a data file", {QUrl::fromLocalFile(dir + "table.qtd")}, true},
        {"upper-case suffix", {QUrl::fromLocalFile(dir + "OLD.QTD")}, true},
        {"a text file", {QUrl::fromLocalFile(dir + "notes.txt")}, false},
        {"no suffix", {QUrl::fromLocalFile(dir + "qtd")}, false},
        {"two data files",
         {QUrl::fromLocalFile(dir + "a.qtd"), QUrl::fromLocalFile(dir + "b.qtd")},
         false},
        {"a remote file", {QUrl(QStringLiteral("https://example.org/a.qtd"))}, false},
        {"no file at all", {}, false},
    };
    // The window must accept drops at all, or no drag-enter event would be worth testing.
    EXPECT_TRUE(w->acceptDrops());
    const QPoint inside(w->width() / 2, w->height() / 2);
    for (const Case &c : cases) {
        // Calls are cleared for each case so that each expectation sees only that case's forwarded
        // actions.
        events.calls.clear();
        QMimeData mime;
        // With no URLs, the drag carries only text naming a data file, which must still be
        // refused.
        if (c.urls.isEmpty())
            mime.setText(QStringLiteral("table.qtd"));
        else
            mime.setUrls(c.urls);
        // Whether the enter event is accepted is what tells the desktop the drop is refused. The
        // drop is sent either way, to prove that a refused drag produces no action.
        QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.name;
        QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        settle();
        // An accepted case has exactly one URL, so exactly one fileDropped call is expected,
        // carrying that URL's local path.
        const QStringList expected =
            c.accepted ? QStringList{"fileDropped(" + c.urls[0].toLocalFile() + ")"}
                       : QStringList{};
        EXPECT_EQ(events.actions(), expected) << c.name;
    }
}

} // namespace
