#pragma once

namespace klx {

class Session;

// The controller started a program or home search by itself: clear the error line, disable
// the main buttons, remember and clear the check boxes and the run flags of both axes.
void AutoStart_Start(Session &s);

// The last reported run ended: restore the check boxes (two-axis model, while
// AutoStartActive) and enable them; on the one-axis model X checked, Y unchecked, disabled.
// Callers set AutoStartActive false afterwards.
void AutoStart_End(Session &s);

} // namespace klx
