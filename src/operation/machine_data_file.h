#pragma once

#include <QString>

namespace klx {

class Machine;

// Writes the parameter sets and the program table to `fileName`, beside the target first and
// replacing it only once complete. A write error is told and asked about (the only
// question). True when written; then ParaChanged and PrgChanged of both axes are cleared.
bool SaveDataFile(Machine &m, const QString &fileName);

} // namespace klx
