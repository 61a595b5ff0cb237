/*
 * Turns one axis status report into main-window and input/output-window state. presentAxisStatus
 * takes the status and report words and runs them, in order, through the drive state, pause flag,
 * input lamps, outputs, CN3 lamps and run reports. setLamp keeps a shown flag per lamp, so views
 * are touched only when a lamp changes. Runs the operator started (PrgRunning, HomeRunning) are
 * tracked apart from runs the controller reports (PrgReported, HomeReported). The reported runs
 * move the session into and out of auto start.
 */
#include "operation/auto_start.h"
#include "operation/main_enabling.h"
#include "operation/session.h"
#include "operation/status_presenter.h"

namespace klx {

namespace {

// The main buttons come back only once neither axis runs a program or a home search; while a home
// search goes on, the program buttons stay disabled instead.
void programRunEnded(Session &s, int i)
{
    MachineState &st = s.state;
    s.main.lblPrgStatus[i].text.clear();
    st.PrgRunning[i] = false;
    if (st.PrgRunning[0] || st.PrgRunning[1])
        return;
    if (!st.HomeRunning[0] && !st.HomeRunning[1])
        return BtnEnabledMainAll(s, true);
    for (Control &c : s.main.cmdProgram)
        c.enabled = false;
}

void homeRunEnded(Session &s, int i)
{
    MachineState &st = s.state;
    s.main.lblHmStatus[i].text.clear();
    st.HomeRunning[i] = false;
    if (st.HomeRunning[0] || st.HomeRunning[1])
        return;
    if (!st.PrgRunning[0] && !st.PrgRunning[1])
        return BtnEnabledMainAll(s, true);
    s.main.cmdHome[0].enabled = s.main.cmdHome[1].enabled = false;
}

// Runs on each report whose drive bit is clear. Operator program and home runs end here only
// outside auto start, because reports() handles them during it. ProgramRunFlag drops only once
// both axes have stopped.
void axisStopped(Session &s, int i)
{
    MachineState &st = s.state;
    st.Driving[i] = false;
    if (!st.AutoStartActive) {
        if (st.PrgRunning[i])
            programRunEnded(s, i);
        if (st.HomeRunning[i])
            homeRunEnded(s, i);
    }
    if (st.JogRunning[i]) {
        st.JogRunning[i] = false;
        if (!st.JogRunning[0] && !st.JogRunning[1])
            BtnEnabledJogExec(s, true);
    }
    if (!st.Driving[0] && !st.Driving[1])
        st.ProgramRunFlag = false;
}

void driveState(Session &s, int i, quint32 w1)
{
    const bool driving = w1 & kDriveBit;
    if (driving)
        s.state.Driving[i] = true;
    else
        axisStopped(s, i);
    setLamp(s, s.main.pctRun[i], s.state.RunLampShown[i], driving);
}

void inputLamps(Session &s, int i, quint32 w1)
{
    auto &lamps = i == 0 ? s.io.pctXInput : s.io.pctYInput;
    auto &shown = i == 0 ? s.state.XInputShown : s.state.YInputShown;
    const quint8 active = activeInputs(s.params, i, w1);
    for (int j = 0; j < 8; ++j)
        setLamp(s, lamps[j], shown[j], active & (1u << j));
}

// Status bits 13 to 15 are the three outputs of the axis. They map to OutputBits 0-2 for X and
// 8-10 for Y, and to output lamps 0-2 or 3-5. Example: Y with bit 14 set gives outBit 1u<<9 and
// lamp 4.
void outputs(Session &s, int i, quint32 w1)
{
    for (int k = 0; k < 3; ++k) {
        const quint32 outBit = 1u << (i == 0 ? k : 8 + k);
        const bool on = w1 & (1u << (13 + k));
        if (on == bool(s.state.OutputBits & outBit))
            continue;
        s.state.OutputBits = on ? s.state.OutputBits | outBit : s.state.OutputBits & ~outBit;
        s.io.pctOutput[i == 0 ? k : 3 + k].on = on;
        s.views.touch();
    }
}

// A CN3 lamp is lit when its report-word bit is clear; bits 6, 7, 14 and 15 are left untouched
// here.
void cn3Lamps(Session &s, quint32 w2)
{
    for (int b = 0; b < 16; ++b) {
        if (b == 6 || b == 7 || b == 14 || b == 15)
            continue;
        setLamp(s, s.io.pctCN3Input[b], s.state.Cn3InputShown[b], !(w2 & (1u << b)));
    }
}

// AutoStart_Start runs only once per auto-start period, on the first report from either axis;
// later reports only update flags.
void enterAutoStart(Session &s)
{
    if (s.state.AutoStartActive)
        return;
    s.state.AutoStartActive = true;
    AutoStart_Start(s);
}

void leaveAutoStart(Session &s)
{
    AutoStart_End(s);
    BtnEnabledMainAll(s, true);
    s.state.AutoStartActive = false;
}

void programReported(Session &s, int i)
{
    MachineState &st = s.state;
    MainRecord &m = s.main;
    enterAutoStart(s);
    if (!st.PrgReported[i]) {
        m.cmdProgram[0].enabled = m.cmdProgram[2].enabled = true;
        m.cmdProgram[1].enabled = false;
        st.PrgReported[i] = st.RegPolling[i] = true;
        m.chkProgram[i].checked = true;
        m.lblPrgStatus[i].text = QStringLiteral("Run");
        st.ProgramRunFlag = true;
        s.poll.GetStatusStart();
    }
    // A label left at "Pause" goes back to "Run" once the pause flag is clear; presentAxisStatus
    // stores that flag before it calls reports().
    if (m.lblPrgStatus[i].text == QLatin1String("Pause") && !st.PrgPaused[i])
        m.lblPrgStatus[i].text = QStringLiteral("Run");
}

void programReportEnded(Session &s, int i)
{
    MachineState &st = s.state;
    st.PrgReported[i] = false;
    s.main.chkProgram[i].checked = false;
    s.main.lblPrgStatus[i].text.clear();
    if (st.PrgReported[0] || st.PrgReported[1])
        return;
    if (!st.HomeReported[0] && !st.HomeReported[1])
        return leaveAutoStart(s);
    for (Control &c : s.main.cmdProgram)
        c.enabled = false;
}

void homeReported(Session &s, int i)
{
    MachineState &st = s.state;
    enterAutoStart(s);
    if (st.HomeReported[i])
        return;
    st.HomeReported[i] = true;
    s.main.chkHome[i].checked = true;
    s.main.lblHmStatus[i].text = QStringLiteral("Run");
    s.main.cmdHome[0].enabled = s.main.cmdHome[1].enabled = true;
    s.poll.GetStatusStart();
}

void homeReportEnded(Session &s, int i)
{
    MachineState &st = s.state;
    st.HomeReported[i] = false;
    s.main.chkHome[i].checked = false;
    s.main.lblHmStatus[i].text.clear();
    if (st.HomeReported[0] || st.HomeReported[1])
        return;
    if (!st.PrgReported[0] && !st.PrgReported[1])
        return leaveAutoStart(s);
    s.main.cmdHome[0].enabled = s.main.cmdHome[1].enabled = false;
}

void reports(Session &s, int i, quint32 w2)
{
    if (w2 & kProgramReport)
        programReported(s, i);
    else if (s.state.PrgReported[i])
        programReportEnded(s, i);
    if (w2 & kHomeReport)
        homeReported(s, i);
    else if (s.state.HomeReported[i])
        homeReportEnded(s, i);
}

} // namespace

// Each of bits 0 to 6 is active when BitActive judges its status bit against the level set for it
// (home items 13-15, then mode items 3, 1, 1, 5). Bit 7 is active when status bit 0x80 is clear.
quint8 activeInputs(const ParamSet &params, int axis, quint32 statusWord)
{
    const int *mode = params.ModeItem[axis];
    const int *home = params.HomeItem[axis];
    const int levels[7] = {home[13], home[14], home[15], mode[3], mode[1], mode[1], mode[5]};
    quint8 active = 0;
    for (int j = 0; j < 7; ++j) {
        if (BitActive(statusWord, levels[j], 1u << j))
            active |= 1u << j;
    }
    if (!(statusWord & 0x80))
        active |= 0x80;
    return active;
}

void setLamp(Session &s, Lamp &lamp, bool &shown, bool on)
{
    if (shown == on)
        return;
    shown = on;
    lamp.on = on;
    s.views.touch();
}

void presentAxisStatus(Session &s, const StatusReport &report)
{
    // A report with no axis is applied to index 1 and leaves InrPending as it is.
    const int i = report.axis.value_or(1);
    const quint32 w1 = report.statusWord;
    const quint32 w2 = report.reportWord;
    driveState(s, i, w1);
    s.state.PrgPaused[i] = w1 & kPauseBit;
    inputLamps(s, i, w1);
    outputs(s, i, w1);
    cn3Lamps(s, w2);
    reports(s, i, w2);
    if (report.axis)
        s.state.InrPending[i] = false;
    s.views.touch();
}

} // namespace klx
