/*
 * Carries out each main-window event by passing it to the shared operation functions, with the
 * session `s_` as their common state. Many handlers first clear the error line. Those that change
 * the main record directly call `s_.views.touch()` so the window redraws. Closing and showing the
 * version window are raised as flags for the window to act on. Transfers connect first when off
 * line, then hand the focus back to the main window.
 */
#include "operation/main_window_logic.h"

#include "core/strings.h"
#include "operation/compare_controller.h"
#include "operation/connect_menu.h"
#include "operation/connection.h"
#include "operation/file_menu.h"
#include "operation/io_window.h"
#include "operation/joystick_pad.h"
#include "operation/main_complaint.h"
#include "operation/main_entries.h"
#include "operation/main_jog.h"
#include "operation/main_program.h"
#include "operation/parameter_window.h"
#include "operation/plot_window.h"
#include "operation/position_teach.h"
#include "operation/prg_edit_window.h"
#include "operation/recent_files.h"
#include "operation/session.h"
#include "operation/shutdown.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

namespace klx {

namespace {

// Marks option `i` alone as checked; an `i` outside 0..N-1 leaves none checked.
template <std::size_t N> void selectOption(Session &s, std::array<Control, N> &options, int i)
{
    for (std::size_t k = 0; k < N; ++k)
        options[k].checked = static_cast<int>(k) == i;
    s.views.touch();
}

} // namespace

void MainWindowLogic::formClick()
{
    ClearErrorLine(s_);
}

void MainWindowLogic::formKeyDown()
{
    ClearErrorLine(s_);
}

void MainWindowLogic::runDown(int index, bool byMouse)
{
    // Only a mouse press clears the error line; a key press leaves it. Off line the press does
    // nothing else.
    if (byMouse)
        ClearErrorLine(s_);
    if (s_.state.PortOnline)
        DriveStart(s_, index);
}

void MainWindowLogic::runUp(int index)
{
    // Off line the release is ignored, matching runDown.
    if (s_.state.PortOnline)
        DriveEnd(s_, index);
}

void MainWindowLogic::stopDown(int axis)
{
    // Unlike run presses, the stop is passed on whether or not the port is on line.
    StopAxis(s_, axis);
}

void MainWindowLogic::jogModeClicked(int option)
{
    selectOption(s_, s_.main.optJog, option);
    ClearErrorLine(s_);
}

void MainWindowLogic::speedClicked(int option)
{
    selectOption(s_, s_.main.optSpeed, option);
    // The same 0-based option index goes to ChangeSpeed after the group shows it checked.
    ChangeSpeed(s_, option);
}

void MainWindowLogic::speedRateClicked(int axis, int item)
{
    SpeedRateClicked(s_, axis, item);
}

void MainWindowLogic::speed5Stepped(int axis, int steps)
{
    Speed5Step(s_, axis, steps);
}

void MainWindowLogic::speed5Changed(int axis, const QString &text)
{
    Speed5Changed(s_, axis, text);
}

void MainWindowLogic::speed5LostFocus(int axis)
{
    Speed5CleanUp(s_, axis);
}

void MainWindowLogic::speed5EnterOrTab(int axis)
{
    ApplySpeed5(s_, axis);
}

void MainWindowLogic::pulseChanged(int axis, const QString &text)
{
    PresetChanged(s_, axis, text);
}

void MainWindowLogic::pulseLostFocus(int axis)
{
    PresetCleanUp(s_, axis);
}

void MainWindowLogic::entryGotFocus()
{
    ClearErrorLine(s_);
}

void MainWindowLogic::homeClicked(int button)
{
    // Button 0 is Run; every other index stops the search.
    if (button == 0)
        HomeSearchRun(s_);
    else
        HomeSearchStop(s_);
}

void MainWindowLogic::programClicked(int button)
{
    // 0 Run, 1 Step, any other index Stop.
    if (button == 0)
        ProgramRun(s_);
    else if (button == 1)
        ProgramStep(s_);
    else
        ProgramStop(s_);
}

void MainWindowLogic::homeCheckClicked(int axis, bool checked)
{
    // The box state is stored at once, because selectedAxes builds its axis string from these
    // check boxes.
    s_.main.chkHome[axis].checked = checked;
    ClearErrorLine(s_);
    s_.views.touch();
}

void MainWindowLogic::programCheckClicked(int axis, bool checked)
{
    s_.main.chkProgram[axis].checked = checked;
    ClearErrorLine(s_);
    s_.views.touch();
}

void MainWindowLogic::resetDown()
{
    ResetController(s_);
}

void MainWindowLogic::clearClicked(int axis)
{
    PositionClear(s_, axis);
}

void MainWindowLogic::regChanged(const QString &text)
{
    RegChanged(s_, text);
}

void MainWindowLogic::regLostFocus()
{
    RegCleanUp(s_);
}

void MainWindowLogic::regScrolled(int value)
{
    RegScrolled(s_, value);
}

void MainWindowLogic::dspClicked(int button)
{
    ClearErrorLine(s_);
    switch (button) {
    case 0:
        ParameterShow(s_);
        break;
    case 1:
        // Reference labels are refilled each time, before the program edit window is shown.
        FillReferenceLabels(s_);
        PrgEditShow(s_);
        break;
    case 2:
        IoShow(s_);
        break;
    // Index 3, or any other value, acts as the Exit button.
    default:
        exitButton();
        break;
    }
}

void MainWindowLogic::exitButton()
{
    // The OK/Cancel question, with button 1 as the default, is asked only when the session holds
    // no unsaved changes. With unsaved changes the close is requested without it.
    if (!s_.holdsUnsavedChanges()) {
        MessageBox box{Str(145), Buttons::OkCancel, Icon::Question};
        box.defaultButton = 1;
        if (s_.prompter.message(box) == Answer::Cancel)
            return;
    }
    closeWindow();
}

void MainWindowLogic::joyClicked()
{
    ClearErrorLine(s_);
    // The window places the joystick window below its JOY button when it shows it.
    JoyShow(s_);
}

void MainWindowLogic::posSetClicked()
{
    PosSetClick(s_);
}

void MainWindowLogic::fileOpen()
{
    ReadDataFile(s_);
}

void MainWindowLogic::fileDropped(const QString &fileName)
{
    ReadDataFileNamed(s_, fileName);
}

void MainWindowLogic::fileSave()
{
    WriteDataFile(s_);
}

bool MainWindowLogic::connectForTransfer()
{
    // Connect is tried only when off line. A false result makes the caller skip the transfer.
    return s_.state.PortOnline || Connect(s_);
}

QString MainWindowLogic::transferAxis(int item) const
{
    // Menu item 1 is X and 2 is Y. Item 0 "All", or any other value, takes bothAxes of the
    // transfer state.
    if (item == 1)
        return QStringLiteral("X");
    if (item == 2)
        return QStringLiteral("Y");
    return bothAxes(s_.transfer);
}

void MainWindowLogic::upload(const QString &what, int item)
{
    if (!connectForTransfer())
        return;
    UploadData(s_.transfer, what, transferAxis(item));
    // The focus hook may be unset, so it is checked before the main window gets the focus back.
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(QStringLiteral("frmMain"));
}

void MainWindowLogic::download(const QString &what, int item)
{
    if (!connectForTransfer())
        return;
    DownloadAndVerify(s_, what, transferAxis(item));
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(QStringLiteral("frmMain"));
}

void MainWindowLogic::fileExit()
{
    closeWindow();
}

void MainWindowLogic::compareChosen()
{
    CompareMenu(s_);
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(QStringLiteral("frmMain"));
}

void MainWindowLogic::verifyAfterDownloadChosen()
{
    ToggleVerifyAfterDownload(s_);
}

void MainWindowLogic::recentFileChosen(int index)
{
    OpenRecentFile(s_, index);
}

void MainWindowLogic::closeWindow()
{
    // Only a request: the window closes itself on its next render, and that close runs the
    // shut-down.
    s_.main.requestClose = true;
    s_.views.touch();
}

void MainWindowLogic::portChosen(int n)
{
    OnMenuPort(s_, n);
}

void MainWindowLogic::bpsChosen(int i)
{
    OnMenuBps(s_, i);
}

void MainWindowLogic::connectChosen()
{
    ConnectMenu(s_);
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(QStringLiteral("frmMain"));
}

void MainWindowLogic::versionChosen()
{
    s_.main.requestAbout = true;
    s_.views.touch();
}

void MainWindowLogic::plotChosen()
{
    PlotShow(s_);
}

bool MainWindowLogic::closeRequested()
{
    // The window receives CloseRequest's answer unchanged.
    return CloseRequest(s_);
}

} // namespace klx
