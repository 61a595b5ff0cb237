#pragma once

#include "types.h"

#include <optional>

// Where the simulated machine's sensors are active, and where a move first meets them.
namespace klxsim::sensors {

// Inputs that the machine itself drives; the others are only forced from outside.
bool placed(AxisInput input);

bool active(const MachineLayout &layout, AxisInput input, qint64 machinePos);

// First machine position on the way from (excluded) to to (included) at which the
// input is active, if any.
std::optional<qint64> firstActive(const MachineLayout &layout, AxisInput input, qint64 from,
                                  qint64 to);

} // namespace klxsim::sensors
