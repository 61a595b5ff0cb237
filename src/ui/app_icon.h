#pragma once

#include <QIcon>

namespace klx {

// The application's icon, built into the program in every size of the desktop's icon theme.
QIcon appIcon();

} // namespace klx
