#pragma once

#include <QString>

namespace klx {

struct ControllerWords;
struct TransferContext;

// Uploads "All" (parameters, then programs), "Para" or "Prg" of axis "All" (X, then Y),
// "X" or "Y". True when every requested part was read and applied. Nothing read is applied
// unless everything requested was read: a failed or cancelled upload leaves the parameter
// set, the program table and their changed flags as they were.
// A controller word that the tables cannot hold (a download would write another word) is
// named in a warning.
bool UploadData(TransferContext &t, const QString &what, const QString &axis);
// The same without the warning: `words` receives every word read, for the caller to compare.
bool UploadData(TransferContext &t, const QString &what, const QString &axis,
                ControllerWords &words);

} // namespace klx
