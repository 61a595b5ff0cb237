#pragma once

#include <QIcon>

namespace klx {

// The application's icon, drawn here: two crossed axis arrows on a dark blue tile.
QIcon appIcon();

} // namespace klx
