#pragma once

#include <QString>

namespace klx {

class Session;

// The operator's main-window choices, kept per model family in the settings store under
// "QT850\MainData" and "QT830\MainData".
QString mainDataSection(const QString &mainDataModel);

void SaveMainData(Session &s);
// Restores the choices of the current model; a stored value that is not a whole number or
// names no list position stops the restore at that key (MainDataLoaded stays as it was).
void LoadMainData(Session &s);
// Saves the previous model's choices (once any were loaded), then loads this model's.
void SaveGetRegistryMainData(Session &s);

} // namespace klx
