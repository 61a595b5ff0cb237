#pragma once

#include <QString>

namespace klx {

class Session;

// "On Line" (true) or "Off Line" (false) on the four on-line labels: main window, parameter
// window, program edit window, input/output window. The windows draw "On Line" on red and
// "Off Line" on blue.
void ShowOnLine(Session &s, bool online);

// Every "VER" line: firmware version, axis and USB codes, model; applies the model while
// ApplyModelOnVer; then VersionReceived and PortOnline.
void HandleVersionReply(Session &s, const QString &line);

} // namespace klx
