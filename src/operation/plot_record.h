#pragma once

#include "core/view_state.h"

#include <QString>
#include <QStringList>

#include <array>

namespace klx {

// The plot window: position and speed of each axis against time from the poll replies, the
// run, error and input events marked on the time axis. The samples are the session's
// PlotRecording; this holds what the window shows of them.
struct PlotRecord
{
    QString title = QStringLiteral("Plot");
    // The scroll window: how much time the pictures span when not zoomed.
    Control cboWindow{{}, true, true, false, 1};
    QStringList windowChoices{QStringLiteral("10 s"),  QStringLiteral("30 s"),
                              QStringLiteral("1 min"), QStringLiteral("2 min"),
                              QStringLiteral("5 min"), QStringLiteral("10 min")};
    Control chkPause{QStringLiteral("Pause")};
    Control optUnits{QStringLiteral("User units"), true, true, true};
    Control optPulses{QStringLiteral("Pulses")};
    Control cmdClear{QStringLiteral("Clear")};
    Control cmdExportCsv{QStringLiteral("Export CSV...")};
    Control cmdExportImage{QStringLiteral("Export Image...")};
    Control cmdClose{QStringLiteral("Close")};
    Control lblCursor;
    Control lblState;

    // The time span shown: it ends at the newest sample, or at `endMs` while paused.
    double spanMs = 30000;
    double endMs = 0;
    double cursorMs = -1; // the read-out's time; below 0 when the mouse is away
    bool twoAxis = true;
    // Values drawn = pulses times this: 1 for pulses, the position boxes' scale otherwise.
    std::array<double, 2> scale{{1.0, 1.0}};
    QString positionTitle = QStringLiteral("Position");
    QString speedTitle = QStringLiteral("Speed (/s)");

    bool windowVisible = false;
    bool enabled = true;
};

} // namespace klx
