#pragma once

#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QString>

namespace klxctl {

// Reads a data file by name, as the application reads one but without its dialog and
// without the download that follows while on line. `params` and `program` (laid out for
// the model) take what the file holds. On failure returns the reason, naming the file.
QString readDataFile(const QString &fileName, const QString &modelName, klx::ParamSet &params,
                     klx::ProgramTable &program);

} // namespace klxctl
