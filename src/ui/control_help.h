#pragma once

#include <QString>

#include <initializer_list>

class QWidget;

namespace klx {

// What a control is for, for the operator who cannot read it off the control: an accessible
// name (what a screen reader says instead of "+" or "■") and a tool tip.
struct ControlHelp
{
    const char *name; // object name in the window
    const char *accessible;
    const char *tip = nullptr;
};

// Gives each named control of `window` its accessible name and tip.
void applyHelp(QWidget *window, std::initializer_list<ControlHelp> help);
void describe(QWidget *control, const QString &accessible, const QString &tip = {});

// "X-" -> "X minus jog", "Y+" -> "Y plus jog": the joystick's buttons change their captions.
QString jogAccessibleName(const QString &caption);

// "X Jog Speed 1": an axis column's box or list in a row named by `rowCaption`.
QString axisItemName(int axis, const QString &rowCaption);

// Added to the tips of the stop buttons: the keyboard stop.
QString stopKeyTip(const QString &tip);

void describeMainWindow(QWidget *window);
void describeJoystickWindow(QWidget *window);
void describeProgramEditWindow(QWidget *window);

} // namespace klx
