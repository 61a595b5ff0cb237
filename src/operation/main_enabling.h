#pragma once

namespace klx {

class Session;

// Enabling of the main window's button groups; chgFlg true enables, false disables.
// The Y jog row, the JOY button and the joystick window are touched on the two-axis model only.
void JogJoyBtnEnabled(Session &s, bool chgFlg);
void BtnEnabledMainAll(Session &s, bool chgFlg);
void BtnEnabledHomeExec(Session &s, bool chgFlg);
void BtnEnabledPrgExec(Session &s, bool chgFlg);
void BtnEnabledJogExec(Session &s, bool chgFlg);

// Label resets: program flags and labels, home-search flags and labels, and everything after
// a reset (automatic-start mode ended, all buttons enabled).
void PrgLabelReset(Session &s);
void HomeLabelReset(Session &s);
void MainLabelReset(Session &s);

} // namespace klx
