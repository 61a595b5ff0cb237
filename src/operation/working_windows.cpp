#include "operation/working_windows.h"

#include "operation/io_window.h"
#include "operation/joystick_pad.h"
#include "operation/parameter_window.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"

namespace klx {

void AttachWorkingWindows(Session &s)
{
    ParameterWindowCreate(s);
    s.hooks.refreshEditors = [&s] {
        ParameterWindowRefresh(s);
        PrgEditAfterFill(s);
    };
    s.hooks.joystickButtonsEnabled = [&s](bool on) { JoyButtonsEnabled(s, on); };
    s.hooks.joystickSettingLoaded = [&s](const QString &text) { JoyApplySetting(s, text); };
    // The main window's part may be attached before or after this one.
    auto previous = s.hooks.enableWindows;
    s.hooks.enableWindows = [&s, previous](bool on) {
        if (previous)
            previous(on);
        EnableWorkingWindows(s, on);
    };
}

void ApplyModelWorkingWindows(Session &s, const QString &productName, bool yEnabled)
{
    ParameterApplyModel(s, productName, yEnabled);
    PrgEditApplyModel(s, productName, yEnabled);
    IoApplyModel(s, productName, yEnabled);
    // The pad drives Y and both axes: it must not stay open for a one-axis controller, whose
    // JOY button is disabled.
    if (!yEnabled)
        s.joy.windowVisible = false;
    // A dry run of the other model's layout no longer matches the table.
    if (s.dryRun.twoAxis != yEnabled)
        s.dryRun.windowVisible = false;
}

void EnableWorkingWindows(Session &s, bool enabled)
{
    s.prgEdit.enabled = enabled;
    s.parameter.enabled = enabled;
    s.io.enabled = enabled;
    s.joy.enabled = enabled;
    s.dryRun.enabled = enabled;
    s.compare.enabled = enabled;
    s.views.touch();
}

} // namespace klx
