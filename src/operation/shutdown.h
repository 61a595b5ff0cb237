#pragma once

#include <QString>

namespace klx {

class Session;

// The close request of the main window: asks about unsaved parameters and programs, offers
// to download them or write them to a data file, then keeps the main-window choices. False
// cancels the close (the changed flags stay, so the next close asks again).
bool CloseRequest(Session &s);

// The version window's texts.
QString versionWindowTitle(const Session &s);
QString firmwareVersionText(const Session &s);
QString appVersionLine();

} // namespace klx
