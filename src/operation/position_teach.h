#pragma once

namespace klx {

class Session;

// "ABS. Position Set" (cmdPosSet): the positions shown now become an ABS register at the
// main window's REG number for the selected axes, written to the controller when on line;
// REG then moves on to the next register.
void PosSetClick(Session &s);

} // namespace klx
