#pragma once

#include "core/view_state.h"

#include <array>

namespace klx {

// The input/output window: CN3 parallel inputs by status bit, the sensor inputs of each axis
// by bit (0 Stop0 .. 7 EMG), and the six outputs (0 Out0 X, 1 X Drive, 2 X Error,
// 3 Out0 Y, 4 Y Drive, 5 Y Error).
struct IoRecord
{
    QString title = QStringLiteral("QT850K Input/Output");
    Control lblOnLine{QStringLiteral("Off Line")};

    std::array<Lamp, 16> pctCN3Input; // bits 6, 7, 14 and 15 are not inputs
    std::array<Lamp, 8> pctXInput;
    std::array<Lamp, 8> pctYInput;
    std::array<Lamp, 6> pctOutput;

    std::array<Control, 6> lblOutput{{{QStringLiteral("Out0")},
                                      {QStringLiteral("X Drive")},
                                      {QStringLiteral("X Error")},
                                      {QStringLiteral("Out0")},
                                      {QStringLiteral("Y Drive")},
                                      {QStringLiteral("Y Error")}}};
    std::array<Control, 8> lblInputY{{{QStringLiteral("Stop0")},
                                      {QStringLiteral("Stop1")},
                                      {QStringLiteral("Stop2")},
                                      {QStringLiteral("Inpos")},
                                      {QStringLiteral("Limit+")},
                                      {QStringLiteral("Limit-")},
                                      {QStringLiteral("Alarm")},
                                      {QStringLiteral("EMG")}}};
    Control lblInputCN3Y{QStringLiteral("Y")};
    bool windowVisible = false;
    bool enabled = true; // the whole window takes input (EnableWindows)
};

} // namespace klx
