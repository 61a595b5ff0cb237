// Tool tips and accessible names: a screen reader says "X plus jog", not "+", and every
// control whose caption does not say what it does has a tip.
#include "application.h"
#include "operation/joystick_pad.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "support/wait_for.h"
#include "ui/frmIO.h"
#include "ui/frmJOY.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPrgEdit.h"
#include "ui/lamp_label.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

using namespace klx;

namespace {

// Makes Application run against its simulated controller of this model.
Options simulatorOptions()
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    return o;
}

// Holds the application whose windows the tests inspect. The prompter is declared first because
// the application keeps its address.
struct Windows
{
    ScriptedPrompter prompter;
    Application app{simulatorOptions(), &prompter};
    // A hidden window catches up with its record when shown.
    Windows()
    {
        // The joystick window is shown and the pending view updates are flushed, so its captions
        // and names exist before any test reads them.
        JoyShow(app.session());
        app.session().views.flush();
    }
    // These three windows carry the jog, stop and clear buttons that the first test counts.
    std::vector<QWidget *> all()
    {
        return {&app.mainWindow(), &app.joystickWindow(), &app.ioWindow()};
    }
};

std::string name(const QWidget *w)
{
    return w->objectName().toStdString();
}

TEST(ControlHelp, ButtonsWhoseCaptionIsASignHaveATipAndASpokenName)
{
    Windows t;
    // These are captions that say nothing to a screen reader on their own: signs, axis letters and
    // "STOP".
    const QStringList cryptic{"■", "+", "-", "C", "XY", "X+", "X-", "Y+", "Y-", "STOP"};
    int seen = 0;
    for (QWidget *window : t.all()) {
        for (auto *b : window->findChildren<QAbstractButton *>()) {
            if (!cryptic.contains(b->text()))
                continue;
            ++seen;
            EXPECT_FALSE(b->toolTip().isEmpty()) << name(b);
            EXPECT_FALSE(b->accessibleName().isEmpty()) << name(b);
            // A spoken name equal to the caption would still only say the sign, so it must differ
            // from it.
            EXPECT_NE(b->accessibleName(), b->text()) << name(b);
        }
    }
    // The bound keeps the loop from passing while it finds no buttons at all.
    EXPECT_GE(seen, 20) << "the jog, stop and clear buttons of three windows";
}

TEST(ControlHelp, EveryEntryListScrollBarAndLampHasAnAccessibleName)
{
    Windows t;
    std::vector<QWidget *> windows = t.all();
    windows.push_back(&t.app.programEditWindow());
    windows.push_back(&t.app.parameterWindow());
    for (QWidget *window : windows) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Only these kinds of control need a name. The program editor and parameter windows
            // are added for them, but not for the button test.
            const bool needsName = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                                   qobject_cast<QScrollBar *>(w) || qobject_cast<LampLabel *>(w);
            // Unnamed children are the inner parts of other widgets.
            if (!needsName || w->objectName().isEmpty())
                continue; // parts of other controls (a list's own line edit, a view's bars)
            EXPECT_FALSE(w->accessibleName().isEmpty()) << name(w);
        }
    }
}

TEST(ControlHelp, NamesSayWhatTheControlDoes)
{
    Windows t;
    auto named = [&t](QWidget *window, const char *object) {
        return window->findChild<QWidget *>(QLatin1String(object));
    };
    QWidget *main = &t.app.mainWindow();
    EXPECT_EQ(named(main, "cmdRun(2)")->accessibleName(), "X plus jog");
    EXPECT_EQ(named(main, "cmdRun(1)")->accessibleName(), "Y minus jog");
    EXPECT_TRUE(named(main, "cmdStop(0)")->toolTip().contains("Esc or Pause"));
    EXPECT_TRUE(named(main, "cmdProgram(2)")->toolTip().contains("Esc or Pause"));
    EXPECT_EQ(named(main, "pctError(1)")->toolTip(), "Y error signal");
    // The expected name is built from the parameter window's own column header with its whitespace
    // simplified, so a header wording change does not break the test.
    EXPECT_EQ(named(&t.app.parameterWindow(), "txtParaYaxis(0)")->accessibleName(),
              "Y " + t.app.session().parameter.lblParaHead[0].text.simplified());
    EXPECT_EQ(named(&t.app.programEditWindow(), "cmbSet(5)")->accessibleName(), "Y command");
    QWidget *io = &t.app.ioWindow();
    EXPECT_TRUE(named(io, "lblOutput(4)")->toolTip().contains("double-click"));
    EXPECT_EQ(named(io, "pctXInput(4)")->accessibleName(), "X input Limit+ lamp");
    // The joystick's buttons follow the axis and direction its lists choose.
    QWidget *joy = &t.app.joystickWindow();
    EXPECT_EQ(named(joy, "cmdRun(1)")->accessibleName(), "X plus jog");
    // Choosing list entry 1 and flushing relabels the pad, so the same button now speaks of Y
    // instead of X.
    JoyAxisChosen(t.app.session(), 1);
    t.app.session().views.flush();
    EXPECT_EQ(named(joy, "cmdRun(1)")->accessibleName(), "Y plus jog");
}

} // namespace
