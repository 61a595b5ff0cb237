#pragma once

#include "core/axis.h"

#include <QString>

namespace klx {

struct TransferContext;

// Downloads "All" (parameters, then programs), "Para" or "Prg" of axis "All", "X" or "Y".
// The programs are checked first; on errors the program error window lets the operator
// continue or cancel. True when every requested part was written. ParaChanged and
// PrgChanged are not touched.
bool DownloadData(TransferContext &t, const QString &what, const QString &axis);

} // namespace klx
