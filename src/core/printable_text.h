#pragma once

#include <QString>

namespace klx {

// Text from the controller made safe to print or to store: every control character (C0,
// DEL and C1, which terminals read as escape sequences) becomes "\xHH". Other characters
// stay as they are. Line breaks stay when `keepNewlines` (messages of several lines).
QString escapeControls(const QString &text, bool keepNewlines = false);

} // namespace klx
