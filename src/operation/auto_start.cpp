/*
 * Brackets a run that the controller started by itself. AutoStart_Start saves the check boxes of
 * both axes into MachineState, then clears them, their labels and the run flags. AutoStart_End
 * puts the saved checks back from that same state.
 */
#include "operation/auto_start.h"

#include "operation/error_line.h"
#include "operation/main_enabling.h"
#include "operation/session.h"

namespace klx {

void AutoStart_Start(Session &s)
{
    SetErrorLine(s, QString(), QString());
    BtnEnabledMainAll(s, false);
    MachineState &st = s.state;
    MainRecord &m = s.main;
    for (int i = 0; i < 2; ++i) {
        st.SavedPrgCheck[i] = m.chkProgram[i].checked;
        st.SavedHomeCheck[i] = m.chkHome[i].checked;
        st.PrgRunning[i] = st.HomeRunning[i] = st.JogRunning[i] = st.RegPolling[i] = false;
        m.lblReg[i].text.clear();
        m.lblPrgStatus[i].text.clear();
        m.lblHmStatus[i].text.clear();
        m.chkProgram[i].enabled = m.chkProgram[i].checked = false;
        m.chkHome[i].enabled = m.chkHome[i].checked = false;
    }
    s.views.touch();
}

void AutoStart_End(Session &s)
{
    MainRecord &m = s.main;
    s.views.touch();
    // On the one-axis model the saved checks are not used: X is forced checked and Y unchecked.
    // The enabled flags that AutoStart_Start set false stay false.
    if (s.isOneAxis()) {
        m.chkProgram[0].checked = m.chkHome[0].checked = true;
        m.chkProgram[1].checked = m.chkHome[1].checked = false;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (s.state.AutoStartActive) {
            m.chkProgram[i].checked = s.state.SavedPrgCheck[i];
            m.chkHome[i].checked = s.state.SavedHomeCheck[i];
        }
        m.chkProgram[i].enabled = m.chkHome[i].enabled = true;
    }
}

} // namespace klx
