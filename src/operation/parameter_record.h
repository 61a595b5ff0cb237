#pragma once

#include "core/view_state.h"
#include "parameter/param_set.h"

#include <array>

namespace klx {

// Row labels lblHead(0..26) of the mode and home-search pages.
inline constexpr int kParamHeadLabels = 27;

// An entry box of the parameter page: axis 0 X, 1 Y; row 0..18.
struct ParamBox
{
    int axis = -1;
    int row = -1;
    bool valid() const { return axis >= 0 && row >= 0; }
};

// The parameter/mode window. SSTab1.selected is the page: 0 "Mode", 1 "Parameter",
// 2 "Home Search Mode".
struct ParameterRecord
{
    ParameterRecord();

    QString title = QStringLiteral("QT850K Parameter/Mode");
    Control SSTab1{QString(), true, true, false, 0};

    Control lblModeX{QStringLiteral("Xaxis")};
    Control lblModeY{QStringLiteral("Yaxis")};
    std::array<Control, kParamHeadLabels> lblHead;
    std::array<Control, kModeItems> cmbModeXaxis;
    std::array<Control, kModeItems> cmbModeYaxis;

    Control lblParaX{QStringLiteral("Xaxis")};
    Control lblParaY{QStringLiteral("Yaxis")};
    std::array<Control, kParamRows + 1> lblParaHead; // 19 is the empty head cell
    std::array<Control, kParamRows> txtParaXaxis;
    std::array<Control, kParamRows> txtParaYaxis;
    Control lblRang{QStringLiteral("1 - 500")};

    Control lblHomeX{QStringLiteral("Xaxis")};
    Control lblHomeY{QStringLiteral("Yaxis")};
    std::array<Control, kHomeItems> cmbHomeXaxis;
    std::array<Control, kHomeItems> cmbHomeYaxis;

    Control lblOnLine{QStringLiteral("Off Line")};
    Control cmdClose{QStringLiteral("Close")};

    // The row's text was changed by the operator and not yet validated and applied.
    std::array<bool, kParamRows> RowEdited{};

    // The window moves the focus to `focusBox` whenever `focusSerial` changes.
    ParamBox focusBox;
    int focusSerial = 0;
    bool windowVisible = false;
    bool enabled = true; // the whole window takes input (EnableWindows)

    std::array<Control, kParamRows> &boxes(int axis)
    {
        return axis == 0 ? txtParaXaxis : txtParaYaxis;
    }
    const std::array<Control, kParamRows> &boxes(int axis) const
    {
        return axis == 0 ? txtParaXaxis : txtParaYaxis;
    }
    std::array<Control, kModeItems> &modeLists(int axis)
    {
        return axis == 0 ? cmbModeXaxis : cmbModeYaxis;
    }
    std::array<Control, kHomeItems> &homeLists(int axis)
    {
        return axis == 0 ? cmbHomeXaxis : cmbHomeYaxis;
    }
};

// The row label of a mode item (0..8, then 12 and 26) and of a home item (13..15 above
// 0..12: labels 9..11, then 13..25).
int modeHeadIndex(int item);
int homeHeadIndex(int item);

} // namespace klx
