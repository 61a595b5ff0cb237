/*
 * Switches groups of main-window buttons on or off, and resets the home and program status labels
 * together with their flags. JogJoyBtnEnabled is the base; each per-operation variant skips the
 * button group of the operation it is named for. Home execution leaves the home buttons as they
 * are, program execution leaves the program buttons, and jog execution leaves the jog row. The
 * label resets finish with every button enabled.
 */
#include "operation/main_enabling.h"

#include "operation/auto_start.h"
#include "operation/session.h"

namespace klx {

namespace {

void enableHome(Session &s, bool on)
{
    s.main.cmdHome[0].enabled = on;
    s.main.cmdHome[1].enabled = on;
}

void enableProgram(Session &s, bool on)
{
    for (Control &c : s.main.cmdProgram)
        c.enabled = on;
}

} // namespace

void JogJoyBtnEnabled(Session &s, bool chgFlg)
{
    MainRecord &m = s.main;
    // Indices 0 and 2 are the X minus and plus buttons. Indices 1 and 3 (Y) are set only on the
    // two-axis model.
    m.cmdRun[0].enabled = m.cmdRun[2].enabled = chgFlg;
    m.cmdStop[0].enabled = m.cmdClear[0].enabled = chgFlg;
    if (s.isTwoAxis()) {
        m.cmdRun[1].enabled = m.cmdRun[3].enabled = chgFlg;
        m.cmdStop[1].enabled = m.cmdClear[1].enabled = chgFlg;
        m.cmdJOY.enabled = chgFlg;
        // The joystick hook is optional; when it is unset, the call is skipped.
        if (s.hooks.joystickButtonsEnabled)
            s.hooks.joystickButtonsEnabled(chgFlg);
    }
    s.views.touch();
}

void BtnEnabledMainAll(Session &s, bool chgFlg)
{
    JogJoyBtnEnabled(s, chgFlg);
    s.main.cmdPosSet.enabled = chgFlg;
    enableHome(s, chgFlg);
    enableProgram(s, chgFlg);
}

void BtnEnabledHomeExec(Session &s, bool chgFlg)
{
    JogJoyBtnEnabled(s, chgFlg);
    enableProgram(s, chgFlg);
}

void BtnEnabledPrgExec(Session &s, bool chgFlg)
{
    JogJoyBtnEnabled(s, chgFlg);
    s.main.cmdPosSet.enabled = chgFlg;
    enableHome(s, chgFlg);
}

void BtnEnabledJogExec(Session &s, bool chgFlg)
{
    enableHome(s, chgFlg);
    enableProgram(s, chgFlg);
    s.views.touch();
}

void PrgLabelReset(Session &s)
{
    MachineState &st = s.state;
    for (int i = 0; i < 2; ++i) {
        st.PrgReported[i] = st.PrgRunning[i] = st.PrgPaused[i] = st.RegPolling[i] = false;
        s.main.lblPrgStatus[i].text.clear();
        s.main.lblReg[i].text.clear();
    }
    s.views.touch();
}

void HomeLabelReset(Session &s)
{
    for (int i = 0; i < 2; ++i) {
        s.state.HomeReported[i] = s.state.HomeRunning[i] = false;
        s.main.lblHmStatus[i].text.clear();
    }
    s.views.touch();
}

void MainLabelReset(Session &s)
{
    // Automatic start is ended before the flags and labels are cleared, and the buttons are
    // enabled last.
    AutoStart_End(s);
    s.state.AutoStartActive = false;
    PrgLabelReset(s);
    HomeLabelReset(s);
    BtnEnabledMainAll(s, true);
}

} // namespace klx
