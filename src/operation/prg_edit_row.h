#pragma once

#include <QString>

namespace klx {

class Session;

// The edit row of the program edit window: one register of both axes in lists and boxes.

// Loads the table's cells of register regNo into the edit row (not while the table is being
// filled). The edit row then belongs to regNo.
void EditPrgRow(Session &s, int regNo);

// A list entry chosen in cmbSet(list) by the operator; position -1 is no selection.
void PrgListChosen(Session &s, int list, int position);
// The operator changed txtData(k) or txtSubData(k).
void PrgDataEdited(Session &s, int k, const QString &text);
void PrgSubDataEdited(Session &s, int k, const QString &text);

// Applies the layout of axis k's selected command without touching values or flags.
void ApplyCommandLayout(Session &s, int k);

// Validates the edit row; stores it into the table and, on line, writes the register.
bool EnterPrgRow(Session &s);
// Stores the edit row into the table row of mEditRegNo.
void SetPrgRow(Session &s);

// The text of list cmbSet(list), empty without a selection.
QString PrgListText(const Session &s, int list);

} // namespace klx
