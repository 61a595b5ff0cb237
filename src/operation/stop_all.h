#pragma once

namespace klx {

class Session;

// The keyboard stop: whatever moves stops, with the command its own Stop button uses. A
// program gets the program Stop (pause when running, else end), a home search its stop and
// any other driving axis "STO". Nothing is sent off line or while a transfer holds the link.
// Polling is left as it was found, so a stop from inside a message box does not restart
// polling that the asking operation had stopped.
void StopEverything(Session &s);

} // namespace klx
