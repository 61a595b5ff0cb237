#pragma once

#include "core/view_state.h"

#include <QString>

namespace klx {

// The progress window of uploads and downloads (frmProgBar), shown while a transfer runs.
// frmProgBar.visible tells whether it is shown.
struct ProgBarRecord
{
    Control frmProgBar{QStringLiteral("Upload/Download"), true, false};
    Control lblMsg;
    int maximum = 0;
    int value = 0; // ProgressBar1
    Control cmdCancel{QStringLiteral("Cancel")};
};

} // namespace klx
