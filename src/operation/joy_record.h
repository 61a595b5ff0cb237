#pragma once

#include "core/view_state.h"

#include <array>

namespace klx {

// The joystick window. Direction buttons by place: 0 left, 1 right, 2 top, 3 bottom; their
// captions (axis letter and sign) decide what they drive. Corners 0 top left, 1 top right,
// 2 bottom right, 3 bottom left. Stops 0 left, 1 right, 2 top, 3 bottom, 4 centre.
struct JoyRecord
{
    QString title = QStringLiteral("JOY Stick");
    std::array<Control, 4> cmdRun{{{QStringLiteral("X-")},
                                   {QStringLiteral("X+")},
                                   {QStringLiteral("Y+")},
                                   {QStringLiteral("Y-")}}};
    std::array<Control, 4> cmdRunXY{{{QStringLiteral("XY")},
                                     {QStringLiteral("XY")},
                                     {QStringLiteral("XY")},
                                     {QStringLiteral("XY")}}};
    std::array<Control, 5> cmdStop{{{QStringLiteral("■")},
                                    {QStringLiteral("■")},
                                    {QStringLiteral("■")},
                                    {QStringLiteral("■")},
                                    {QStringLiteral("STOP")}}};
    // Items "X", "Y": the axis of the horizontal line.
    Control cmbXY{QString(), true, true, false, 0};
    // Items "+", "-": 0 the sign of the right button, 1 the sign of the bottom button.
    std::array<Control, 2> cmbDirection{
        {{QString(), true, true, false, 0}, {QString(), true, true, false, 0}}};
    Control cmdClose{QStringLiteral("Close")};
    bool windowVisible = false;
    bool enabled = true; // the whole window takes input (EnableWindows)
};

} // namespace klx
