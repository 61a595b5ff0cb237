#pragma once

namespace klx {

class Machine;
class Session;

// The machine's part of LoadSettings: "PORT", "BPS", "DefDataDir" and "JOYStick" into the
// machine state, missing PORT and BPS (and an empty DefDataDir) written back.
void LoadMachineSettings(Machine &m);

// Reads "PORT", "BPS", "DefDataDir" and "JOYStick" of "Section1" into the machine state and
// sets the Option menu marks; missing PORT and BPS (and an empty DefDataDir) are written back.
// A BPS that is none of the standard speeds counts as missing.
void LoadSettings(Session &s);

// The start-up values set before anything else runs: flags cleared, labels reset, the speed
// list and the 9600 bit/s timing (polling not running).
void SetStartUpValues(Session &s);

} // namespace klx
