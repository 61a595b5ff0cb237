#pragma once

#include "protocol/identification.h"

#include <QString>

namespace klx {

class Machine;

// Up to three tries of "VER" at `bps` on port n, 100 ms each. Identified leaves the port
// open and on line, with the port and speed saved and the timing set.
Identify IdentifyOnPort(Machine &m, int n, const QString &bps);

// Looks for the controller on PortName: BpsText first, then the other speeds. A port error
// ends the hunt at once (the other speeds would only repeat the same error). Found, the
// machine is on line (polling may run between operations). Tells nothing: false when
// nothing answered.
bool ConnectMachine(Machine &m);

} // namespace klx
