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

} // namespace klx
