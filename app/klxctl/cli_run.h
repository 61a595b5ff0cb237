#pragma once

#include "cli_options.h"
#include "exit_codes.h"

namespace klxctl {

// One run of klxctl: builds the session on a serial device or on the in-process simulated
// controller, connects, and runs the commands in order over the one connection.
ExitCode runCli(const CliOptions &options);

} // namespace klxctl
