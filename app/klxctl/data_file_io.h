#pragma once

#include "transfer_run.h"

#include "datafile/data_reader.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QString>

namespace klxctl {

// The blocks a transfer of `t` takes from a data file: the axis blocks of its axes (program
// positions are in the units of the axis's pulse scale) and, for programs, the program block.
QList<klx::DataBlock> blocksTransferred(const TransferScope &t);
// The blocks an upload of `t` keeps of an existing file: all but those it replaces whole.
QList<klx::DataBlock> blocksKept(const TransferScope &t, bool twoAxisModel);

// Reads a data file by name, as the application reads one but without its dialog and
// without the download that follows while on line. `params` and `program` (laid out for
// the model) take what the file holds. The file must hold the `needed` blocks whole. On
// failure returns the reason, naming the file.
QString readDataFile(const QString &fileName, const QString &modelName,
                     const QList<klx::DataBlock> &needed, klx::ParamSet &params,
                     klx::ProgramTable &program);

} // namespace klxctl
