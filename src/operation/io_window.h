#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace klx {

class Session;

// Bit of OutputBits for output k (0 Out0 X, 1 X Drive, 2 X Error, 3 Out0 Y, 4 Y Drive,
// 5 Y Error).
inline constexpr std::array<quint32, 6> kOutputBit{0x1, 0x2, 0x4, 0x100, 0x200, 0x400};

// Double click on lblOutput(k) or pctOutput(k): switches output k and sends all six outputs
// with "OUT". Does nothing off line.
void ToggleOutput(Session &s, int k);

// cmdClose and the window's close box: the window is only hidden.
void IoClose(Session &s);
void IoShow(Session &s);

// The input/output window's part of applying the model: its title and the Y lamps.
void IoApplyModel(Session &s, const QString &productName, bool yEnabled);

} // namespace klx
