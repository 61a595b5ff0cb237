#pragma once

#include <QString>

namespace klx {

class Session;

inline constexpr int kRecentFiles = 8;

// The data files used last, kept in the settings store ("RecentFiles", File1..File8) and
// shown in the File menu.
void LoadRecentFiles(Session &s);
// A data file was read or written: it becomes the current data file (named in the editors'
// titles) and the first of the recent files.
void RememberDataFile(Session &s, const QString &fileName);
// A recent file chosen in the menu is opened as File > Open opens it; one that no longer
// exists is removed from the list with a message.
void OpenRecentFile(Session &s, int index);

} // namespace klx
