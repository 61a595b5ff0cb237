#pragma once

#include "cli_options.h"
#include "exit_codes.h"

#include <QList>
#include <QString>

namespace klxctl {

// One controller of a --devices list.
struct FleetEntry
{
    QString name; // also the data file's name: DIR/NAME.qtd
    QString device;
};

// Reads a --devices list: one "NAME DEVICE" a line, separated by white space; "#" starts a
// comment. On a mistake returns nothing and sets `error` (naming the line).
std::optional<QList<FleetEntry>> readFleetList(const QString &fileName, QString &error);

// Uploads or verifies every controller of the list, each in a klxctl of its own (a bounded
// number at once), and prints a table: name, model, firmware, result, time. The exit code of
// the first controller that failed, 0 when none did.
ExitCode runFleet(const CliOptions &options);

} // namespace klxctl
