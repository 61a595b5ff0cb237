#pragma once

#include <QString>

namespace klx {

// The folder the data-file dialog starts in while none is saved: the user's documents
// folder where it exists, else the home folder (the program's own folder is no place for
// the user's files once installed).
QString defaultDataFolder();

} // namespace klx
