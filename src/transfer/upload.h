#pragma once

#include <QString>

namespace klx {

struct TransferContext;

// Uploads "All" (parameters, then programs), "Para" or "Prg" of axis "All" (X, then Y),
// "X" or "Y". True when every requested part was read and applied. Nothing read is applied
// unless everything requested was read: a failed or cancelled upload leaves the parameter
// set, the program table and their changed flags as they were.
bool UploadData(TransferContext &t, const QString &what, const QString &axis);

} // namespace klx
