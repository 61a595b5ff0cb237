#pragma once

#include "core/axis.h"
#include "dryrun/dry_run.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace klx {

// The dry run of the tables as a download would leave them in the controller: register
// words through the register encoding, the parameter block through the parameter
// encoding. Axes to run: those whose register `fromRegister` holds a command. `problems`
// gets first what the download's own checks find (it would ask before writing those
// tables; the run is of what it writes after Continue), then each parameter that could not
// be written (a position out of range).
DryRunSetup dryRunSetup(const ProgramTable &table, const ParamSet &params, bool twoAxis,
                        int fromRegister, QStringList *problems = nullptr);

// The IJP inputs of the programs, without repeats, in register order (X before Y).
QList<int> dryRunInputs(const ProgramTable &table, bool twoAxis);
// "Strobe" and the like for an IJP input number.
QString dryRunInputName(int input);

} // namespace klx
