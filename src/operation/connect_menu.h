#pragma once

#include "core/prompter.h"

#include <QList>

namespace klx {

class Session;

// The ports the Option menu offers now (COM1..COM16), each with the device behind it.
QList<PortChoice> PortChoices(Session &s);

// Option > Connect... (or Retry Connection...): the port list, then Connect on the chosen
// port, waiting in the event loop. Once on line the controller's programs and parameters are
// uploaded as at start-up, unless the tool holds changes not yet saved or downloaded, and
// polling starts. On line the same item is Disconnect.
void ConnectMenu(Session &s);

// Option > Disconnect: polling stops, the outstanding poll is settled and the port released.
void Disconnect(Session &s);

} // namespace klx
