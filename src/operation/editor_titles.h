#pragma once

#include <QString>

namespace klx {

class Session;

// The program edit and parameter windows' titles: the window's own title, then the name of
// the data file the tables came from or went to last and the modified placeholder "[*]".
QString EditorWindowTitle(const Session &s, const QString &title);
// Changed and not yet in a data file or the controller: the shut-down's own test, per window.
bool ProgramModified(const Session &s);
bool ParametersModified(const Session &s);

} // namespace klx
