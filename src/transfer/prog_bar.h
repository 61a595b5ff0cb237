#pragma once

namespace klx {

class Session;

// Shows the progress window with text `messageId`, the bar at 0 of `maximum`.
void ProgBarShow(Session &s, int messageId, int maximum);
// Advances the bar by one register.
void ProgBarStep(Session &s);
void ProgBarClose(Session &s);
// cmdCancel: the running transfer stops at its next register or inside its wait.
void ProgBarCancel(Session &s);

} // namespace klx
