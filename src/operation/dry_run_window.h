#pragma once

#include <QString>

namespace klx {

class Session;

// The dry run window, opened from the program edit window: runs the program table on a
// simulated controller of its own and shows the result. The table and the controller are
// only read.

// Shows the window for the current table: the register of the edit row as the start, the
// axes with a command there, the inputs of the IJP registers; then runs.
void DryRunShow(Session &s);
// cmdRun: runs with the window's settings; an input set to Ask is asked when reached.
void DryRunRun(Session &s);
// The operator typed in txtFrom, ticked chkAxis(axis) or chose an input's list position.
void DryRunFromEdited(Session &s, const QString &text);
void DryRunAxisChecked(Session &s, int axis, bool checked);
void DryRunInputChosen(Session &s, int index, int choice);
// A click on a segment of the path: selects its register in the program grid.
void DryRunSelectSegment(Session &s, int index);
// A click at `ms` on the position/time picture: the segment moving then, if any.
int DryRunSegmentAt(const Session &s, double ms);
// cmdCsv: writes the path as CSV to a file the operator chooses.
void DryRunSaveCsv(Session &s);
void DryRunClose(Session &s);

} // namespace klx
