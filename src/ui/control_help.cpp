/*
 * Gives the controls of the main, program edit and joystick windows screen-reader names and tool
 * tips, found by object name. applyHelp walks a table of ControlHelp rows and calls describe on
 * each control that exists, so a row for a control the window lacks is passed over. Stop buttons
 * are described after the tables so that their tips carry the keyboard note from stopKeyTip.
 * jogAccessibleName and axisItemName turn captions and row labels into spoken names.
 */
#include "ui/control_help.h"

#include <QWidget>

namespace klx {

// The accessible name is always set; an empty tip leaves any existing tool tip in place rather
// than clearing it.
void describe(QWidget *control, const QString &accessible, const QString &tip)
{
    control->setAccessibleName(accessible);
    if (!tip.isEmpty())
        control->setToolTip(tip);
}

void applyHelp(QWidget *window, std::initializer_list<ControlHelp> help)
{
    for (const ControlHelp &h : help) {
        // findChild searches every descendant by object name, so each name must match exactly,
        // including its "(n)" suffix.
        QWidget *w = window->findChild<QWidget *>(QLatin1String(h.name));
        if (!w)
            continue; // a control the model leaves out
        // A null tip becomes an empty QString, which describe takes as no tip; both texts are read
        // as UTF-8.
        describe(w, QString::fromUtf8(h.accessible), h.tip ? QString::fromUtf8(h.tip) : QString());
    }
}

QString jogAccessibleName(const QString &caption)
{
    // Only a two-character caption such as "X-" is converted; any other, including an empty one,
    // comes back unchanged.
    if (caption.size() != 2)
        return caption;
    // Any second character other than '+' reads as minus: "Y-" gives "Y minus jog".
    const QString sign =
        caption.at(1) == QLatin1Char('+') ? QStringLiteral("plus") : QStringLiteral("minus");
    return QStringLiteral("%1 %2 jog").arg(caption.at(0)).arg(sign);
}

// Axis 0 is X and every other value Y; the caption is trimmed and its inner whitespace runs
// collapse to one space: 1 and " Jog  Speed 1 " give "Y Jog Speed 1".
QString axisItemName(int axis, const QString &rowCaption)
{
    return (axis == 0 ? QStringLiteral("X ") : QStringLiteral("Y ")) + rowCaption.simplified();
}

QString stopKeyTip(const QString &tip)
{
    return tip + QStringLiteral(" (Esc or Pause stops every axis from any window)");
}

void describeMainWindow(QWidget *w)
{
    // Rows with no third text, such as the labels and lamps, get an accessible name only. The stop
    // buttons have no rows here; they are described below with keyboard-note tips.
    applyHelp(w, {
                     {"cmdRun(0)", "X minus jog", "Jog X towards minus (hold in Scan mode)"},
                     {"cmdRun(1)", "Y minus jog", "Jog Y towards minus (hold in Scan mode)"},
                     {"cmdRun(2)", "X plus jog", "Jog X towards plus (hold in Scan mode)"},
                     {"cmdRun(3)", "Y plus jog", "Jog Y towards plus (hold in Scan mode)"},
                     {"cmdClear(0)", "Clear X position", "Set the X position to 0"},
                     {"cmdClear(1)", "Clear Y position", "Set the Y position to 0"},
                     {"lblPosition(0)", "X position"},
                     {"lblPosition(1)", "Y position"},
                     {"lblSpeed(0)", "X speed"},
                     {"lblSpeed(1)", "Y speed"},
                     {"txtPulse(0)", "X preset distance", "Distance of a Preset jog of X"},
                     {"txtPulse(1)", "Y preset distance", "Distance of a Preset jog of Y"},
                     {"txtSpeed5(0)", "X speed 5", "Speed 5 of X"},
                     {"txtSpeed5(1)", "Y speed 5", "Speed 5 of Y"},
                     {"upSpeed5(0)", "X speed 5 up and down", "Raise or lower X speed 5"},
                     {"upSpeed5(1)", "Y speed 5 up and down", "Raise or lower Y speed 5"},
                     {"cmbSpeedR(0)", "X speed 5 step", "Step of the X speed 5 arrows"},
                     {"cmbSpeedR(1)", "Y speed 5 step", "Step of the Y speed 5 arrows"},
                     {"pctRun(0)", "X-RUN lamp", "X drive signal: on while X moves"},
                     {"pctRun(1)", "Y-RUN lamp", "Y drive signal: on while Y moves"},
                     {"pctError(0)", "X-ERR lamp", "X error signal"},
                     {"pctError(1)", "Y-ERR lamp", "Y error signal"},
                     {"cmdJOY", "Joystick window", "Open the joystick pad"},
                     {"chkHome(0)", "Home search X"},
                     {"chkHome(1)", "Home search Y"},
                     {"lblHmStatus(0)", "X home search status"},
                     {"lblHmStatus(1)", "Y home search status"},
                     {"cmdHome(0)", "Home search run"},
                     {"txtReg", "Program start register"},
                     {"VScroll1", "Program start register up and down"},
                     {"chkProgram(0)", "Program X"},
                     {"chkProgram(1)", "Program Y"},
                     {"lblPrgStatus(0)", "X program status"},
                     {"lblPrgStatus(1)", "Y program status"},
                     {"lblReg(0)", "X current register"},
                     {"lblReg(1)", "Y current register"},
                     {"cmdProgram(0)", "Program run"},
                     {"cmdProgram(1)", "Program step"},
                     {"cmdPosSet", "ABS. Position Set",
                      "Write the positions shown into register REG as ABS moves (the axes "
                      "ticked under Program, the speed chosen), then step REG on; Undo in "
                      "Program Edit takes it back"},
                     {"lblOnLine", "Link state"},
                     {"lblError(0)", "Error number"},
                     {"lblError(1)", "Error text"},
                 });
    // cmdStop(0) and cmdStop(1): "X stop" with the tip "Stop X" plus the keyboard note, and
    // likewise for Y.
    for (int axis = 0; axis < 2; ++axis) {
        const QString letter = axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        if (auto *stop = w->findChild<QWidget *>(QStringLiteral("cmdStop(%1)").arg(axis)))
            describe(stop, letter + QStringLiteral(" stop"),
                     stopKeyTip(QStringLiteral("Stop ") + letter));
    }
    // cmdHome(1) is named as the home search's stop button here, while cmdHome(0) is the run
    // button from the table.
    if (auto *home = w->findChild<QWidget *>(QStringLiteral("cmdHome(1)")))
        describe(home, QStringLiteral("Home search stop"),
                 stopKeyTip(QStringLiteral("Stop the home search")));
    // cmdProgram(2) follows the table rows for cmdProgram(0) and (1); its tip says a first Stop
    // pauses the program and a second ends it.
    if (auto *stop = w->findChild<QWidget *>(QStringLiteral("cmdProgram(2)")))
        describe(stop, QStringLiteral("Program stop"),
                 stopKeyTip(QStringLiteral("Pause the program; a second Stop ends it")));
}

void describeProgramEditWindow(QWidget *w)
{
    // cmbSet(0) to (3) are X's lists and (5) to (8) Y's, with (4) between them for both axes.
    applyHelp(w, {
                     {"MSFlexGrid1", "Program table"},
                     {"txtReg", "Register", "The register shown in the edit row"},
                     {"VScroll1", "Register up and down"},
                     {"cmbSet(0)", "X command"},
                     {"cmbSet(1)", "X speed"},
                     {"cmbSet(2)", "X timer"},
                     {"cmbSet(3)", "X end pulse"},
                     {"cmbSet(4)", "Both axes", "Run this register on both axes together"},
                     {"cmbSet(5)", "Y command"},
                     {"cmbSet(6)", "Y speed"},
                     {"cmbSet(7)", "Y timer"},
                     {"cmbSet(8)", "Y end pulse"},
                     {"txtData(0)", "X data"},
                     {"txtData(1)", "Y data"},
                     {"txtSubData(0)", "X second data"},
                     {"txtSubData(1)", "Y second data"},
                     {"cmdEdit(0)", "Enter", "Store the edit row into the register"},
                     {"cmdEdit(1)", "Reset", "Take the register's stored values back"},
                 });
}

void describeJoystickWindow(QWidget *w)
{
    // The four diagonal buttons and the direction lists are described here; the five stop buttons
    // follow in their own loop.
    applyHelp(w, {
                     {"cmdRunXY(0)", "Both axes jog, top left", "Jog both axes up and left"},
                     {"cmdRunXY(1)", "Both axes jog, top right", "Jog both axes up and right"},
                     {"cmdRunXY(2)", "Both axes jog, bottom right", "Jog both axes down and right"},
                     {"cmdRunXY(3)", "Both axes jog, bottom left", "Jog both axes down and left"},
                     {"cmbXY", "Axis of the horizontal line",
                      "Which axis the left and right buttons drive"},
                     {"cmbDirection(0)", "Direction of the right button",
                      "Whether the right button counts plus or minus"},
                     {"cmbDirection(1)", "Direction of the bottom button",
                      "Whether the bottom button counts plus or minus"},
                 });
    // One text per stop button by index: 0 and 1 stop the horizontal axis, 2 and 3 the vertical, 4
    // both. Each text serves as the accessible name and as the tip before the keyboard note.
    const char *stops[] = {"Stop the horizontal axis", "Stop the horizontal axis",
                           "Stop the vertical axis", "Stop the vertical axis", "Stop both axes"};
    // The bound 5 matches the number of texts in stops; a missing cmdStop(i) is skipped.
    for (int i = 0; i < 5; ++i) {
        if (auto *stop = w->findChild<QWidget *>(QStringLiteral("cmdStop(%1)").arg(i)))
            describe(stop, QString::fromLatin1(stops[i]), stopKeyTip(QLatin1String(stops[i])));
    }
}

} // namespace klx
