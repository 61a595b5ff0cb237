#pragma once

namespace klx {

class Session;

// The Edit menu of the program edit window: block operations on the grid's selection.
// Each refuses to act while the edit row holds unsaved edits.
void PrgCut(Session &s);
void PrgCopy(Session &s);
void PrgPaste(Session &s);
void PrgDelete(Session &s);
void PrgInsert(Session &s);

struct ProgramEdit;
// Undo (`undo`) or redo of an edit of the journal: the cells it changed take their value
// from before (or after) it; on line the registers concerned are written again with the
// edit message, off line they are marked changed, as the edit itself does.
void PrgApplyEdit(Session &s, const ProgramEdit &edit, bool undo);
// False, with the message the block edits give, while the edit row holds unsaved edits.
bool PrgEditUndoAllowed(Session &s);

} // namespace klx
