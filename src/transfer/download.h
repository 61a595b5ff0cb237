#pragma once

#include "core/axis.h"

#include <QString>
#include <QStringList>

namespace klx {

class ProgramTable;
struct ParamSet;
struct TransferContext;

// Downloads "All" (parameters, then programs), "Para" or "Prg" of axis "All", "X" or "Y".
// The programs are checked first; on errors the program error window lets the operator
// continue or cancel. True when every requested part was written. ParaChanged and
// PrgChanged are not touched.
bool DownloadData(TransferContext &t, const QString &what, const QString &axis);

// What the checks before a download's first write find, for `what` and `axis` as above:
// parameter values the parameter window would refuse, then the program check's error lines.
// Empty when the download would write without asking.
QStringList DownloadCheckFindings(const ParamSet &params, const ProgramTable &program, bool twoAxis,
                                  const QString &what, const QString &axis);

} // namespace klx
