#pragma once

#include <QString>

namespace klx {

class Session;

// Input rules of the main window's entry boxes: the Speed5 and preset boxes of each axis
// row and the register box with its scroll bar. "Changed" runs on every edit and only
// complains; "CleanUp" runs when the box is left and rewrites the text.
inline constexpr int kSpeed5Min = 1;
inline constexpr int kSpeed5Max = 8000;
inline constexpr double kPresetMaxPulses = 268435455.0; // 2^28 - 1
inline constexpr int kRegMax = 63;

void Speed5Changed(Session &s, int row, const QString &text);
void Speed5CleanUp(Session &s, int row);
// One step of the up/down control: the rate of the row's list, kept within 1..8000, then
// sent to a driving axis (ApplySpeed5).
void Speed5Step(Session &s, int row, int steps);
// The rate list: item 0, 1, 2 sets the up/down step to 1, 10, 100.
void SpeedRateClicked(Session &s, int row, int item);

void PresetChanged(Session &s, int row, const QString &text);
void PresetCleanUp(Session &s, int row);

void RegChanged(Session &s, const QString &text);
void RegCleanUp(Session &s);
void RegScrolled(Session &s, int value);
// The register number of txtReg when it is a whole number 0..63.
bool regNumber(const Session &s, int *reg);

} // namespace klx
