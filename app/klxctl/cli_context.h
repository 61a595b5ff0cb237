#pragma once

#include "cli_options.h"
#include "exit_codes.h"

#include <QString>

#include <array>

namespace klx {
class Machine;
}

namespace klxctl {

class StopSignals;
class Terminal;
class TerminalPrompter;

// Everything a command works with during one run.
struct CliContext
{
    const CliOptions &options;
    Terminal &terminal;
    TerminalPrompter &prompter;
    klx::Machine &machine;
    StopSignals &stop;
    QString device; // the device the run is connected to
    // The port-table name the device was chosen by ("COM3", "USB"); empty for a device given
    // by its path or the simulator, which take a COM number of the table only for this run.
    QString portName;
    // The machine holds the controller's pulse scale of the axis (read in this run).
    std::array<bool, 2> scaleKnown{};
};

// Connects as the application does: the port of --device (or the saved one), --speed (or
// the saved speed) first, then the other speeds. Checks first that the device opens at all,
// so a missing device or a refused one is told apart from a silent one.
ExitCode connectController(CliContext &c);
// The port number "COM<n>" or "USB" names; 0 for anything else (a device path).
int namedPort(const QString &device);

ExitCode runInfo(CliContext &c);
ExitCode runUpload(CliContext &c, const QString &fileName);
ExitCode runDownload(CliContext &c, const QString &fileName);
ExitCode runVerify(CliContext &c, const QString &fileName);
// One snapshot (watch false) or one per polling cycle until interrupted or --count.
ExitCode runStatus(CliContext &c, bool watch);
ExitCode runSend(CliContext &c, const QString &line);
// Runs the programs of a data file on a simulated controller of their own; no connection.
ExitCode runDryRunFile(CliContext &c, const QString &fileName);

} // namespace klxctl
