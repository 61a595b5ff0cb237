#pragma once

#include <QPalette>

namespace klx {

// A dark desktop's colours, as the dark themes of the common desktops give them: light text
// on dark grey. The screenshots and the tests show the windows with it.
QPalette darkDesktopPalette();

} // namespace klx
