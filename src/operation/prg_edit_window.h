#pragma once

#include <QString>

namespace klx {

class Session;

// The program edit window: grid set-up, register selection, Enter and Reset.

// Sets the table and grid up for the current model and resets the edit row.
void GridSetUp(Session &s);
// The program edit window's part of applying the model; ends with GridSetUp.
void PrgEditApplyModel(Session &s, const QString &productName, bool yEnabled);

// Register change: false when n is already the edit row's register. Unsaved edits are
// stored (Yes) or dropped (No) first.
bool ChangeEditReg(Session &s, int n);

// The operator typed in txtReg (each keystroke), left it or pressed Return in it.
void PrgRegEdited(Session &s, const QString &text);
void PrgRegLeft(Session &s);
// VScroll1 took a new value (by the operator or by the rules above).
void PrgScrollChanged(Session &s, int value);
// The grid's current cell moved to `row`, `col`; the selection's other corner is
// (rowSel, colSel).
void PrgGridSelected(Session &s, int row, int col, int rowSel, int colSel);
// The grid-cell rule for the grid's current row.
void PrgGridCellRule(Session &s);
// The operator scrolled the grid.
void PrgGridScrolled(Session &s, int topRow);

// cmdEdit(0) Enter and cmdEdit(1) Reset.
void PrgEnter(Session &s);
void PrgReset(Session &s);

// Shows the table's top: register 0 in the edit row, grid row 1 selected (after an upload
// or a data file filled the table).
void PrgEditAfterFill(Session &s);

// File menu: "Open(&O)..." reads a data file and gives the focus back to this window;
// "Save(&S)..." writes one.
void PrgFileOpen(Session &s);
void PrgFileSave(Session &s);

// The six reference labels (drive speeds, post timers, end pulse width of each axis), from
// the parameter set as it is now: filled when the window opens and again whenever the
// parameters change (upload, data file, parameter window, model).
void FillReferenceLabels(Session &s);
void PrgEditShow(Session &s);
void PrgEditClose(Session &s);

} // namespace klx
