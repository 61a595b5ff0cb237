#pragma once

#include "cli_options.h"
#include "exit_codes.h"
#include "fleet_list.h"

#include <QList>
#include <QString>

namespace klxctl {

// Uploads or verifies every controller of the list, each in a klxctl of its own (a bounded
// number at once), and prints a table: name, model, firmware, result, time. The exit code of
// the first controller that failed, 0 when none did.
ExitCode runFleet(const CliOptions &options);

} // namespace klxctl
