/*
 * Loads the saved port, speed, data folder and joystick setting into the machine state, writing
 * defaults back where values are missing, then mirrors them onto the Option menu and the joystick
 * hook; SetStartUpValues resets run flags and timing before anything else runs.
 */
#include "operation/load_settings.h"

#include "core/data_folder.h"
#include "operation/connection.h"
#include "operation/main_enabling.h"
#include "operation/session.h"

namespace klx {

namespace {

// The stored text, or `fallback` written back when the key is missing or empty.
QString getOrStore(Settings &settings, const QString &key, const QString &fallback)
{
    const QString v = settings.get(Settings::kSection1, key);
    if (!v.isEmpty())
        return v;
    settings.save(Settings::kSection1, key, fallback);
    return fallback;
}

} // namespace

void LoadMachineSettings(Machine &m)
{
    MachineState &st = m.state;
    st.PortName = getOrStore(m.settings, QStringLiteral("PORT"), QStringLiteral("COM1"));
    st.BpsText = getOrStore(m.settings, QStringLiteral("BPS"), QStringLiteral("9600"));
    // A speed the port cannot take would end the connection before the other speeds are
    // tried: such a value counts as missing.
    if (!MachineState().BpsList.contains(st.BpsText)) {
        st.BpsText = QStringLiteral("9600");
        m.settings.save(Settings::kSection1, QStringLiteral("BPS"), st.BpsText);
    }

    const QString folder = defaultDataFolder();
    const QString dataKey = QStringLiteral("DefDataDir");
    st.DefDataDir = m.settings.get(Settings::kSection1, dataKey, folder);
    if (st.DefDataDir.isEmpty()) {
        st.DefDataDir = folder;
        m.settings.save(Settings::kSection1, dataKey, folder);
    }

    // A missing JOYStick falls back to X+- in memory only; unlike PORT and BPS it is not written
    // back.
    st.JoyStickSetting = m.settings.get(Settings::kSection1, QStringLiteral("JOYStick"));
    if (st.JoyStickSetting.isEmpty())
        st.JoyStickSetting = QStringLiteral("X+-");
}

void LoadSettings(Session &s)
{
    LoadMachineSettings(s);
    // Ports 1 to the USB entry are marked by comparing their menu text with PortName, so an entry
    // is checked only when its text matches.
    for (int k = 1; k <= PortTable::kUsb; ++k)
        s.main.menuPort[k].checked = s.main.menuPort[k].text == s.state.PortName;
    MenuBPSChange(s, s.state.BpsText);
    // The hook is optional; without it the joystick captions are left as they are.
    if (s.hooks.joystickSettingLoaded)
        s.hooks.joystickSettingLoaded(s.state.JoyStickSetting);
    s.views.touch();
}

void SetStartUpValues(Session &s)
{
    MachineState &st = s.state;
    st.ReplyPending = false;
    st.AutoStartActive = false;
    PrgLabelReset(s);
    HomeLabelReset(s);
    st.JogRunning = {false, false};
    st.DriveStarting = false;
    st.DriveStopRequested = false;
    st.DriveIdle = true;
    st.ApplyModelOnVer = true;
    st.MainDataLoaded = false;
    for (bool &changed : s.params.ScaleChanged)
        changed = false;
    // BpsList returns to the default list taken from a fresh MachineState.
    st.BpsList = MachineState().BpsList;
    // The interval is set in the state and in the poll cycle alike so the two agree.
    st.PollInterval = 50;
    s.poll.setPollInterval(50);
    st.CommandWait = 55;
}

} // namespace klx
