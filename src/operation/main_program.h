#pragma once

#include <QString>

namespace klx {

class Session;

// Home search, program run/step/stop, reset and position clear from the main window.

// The axes chosen by a group's check boxes ("X", "Y", "XY"; empty when none); always "X"
// on the one-axis model.
QString selectedAxes(const Session &s, bool programGroup);

// As CheckDriveNow, but an axis that reports a paused program counts as free.
bool CheckDriveNowPrg(Session &s, const QString &AxisStr);

void HomeSearchRun(Session &s);
void HomeSearchStop(Session &s);
void ProgramRun(Session &s);
void ProgramStep(Session &s);
void ProgramStop(Session &s);
// The Stop button's commands for the axes' programs (pause a running one, else end it), with
// polling already stopped.
void ProgramStopAxes(Session &s, const QString &axes);
void ResetController(Session &s);
void PositionClear(Session &s, int axis);

} // namespace klx
