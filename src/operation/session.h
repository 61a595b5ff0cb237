#pragma once

#include "core/view_state.h"
#include "operation/compare_record.h"
#include "operation/data_file_record.h"
#include "operation/dry_run_record.h"
#include "operation/io_record.h"
#include "operation/joy_record.h"
#include "operation/machine.h"
#include "operation/main_record.h"
#include "operation/parameter_record.h"
#include "operation/plot_record.h"
#include "operation/plot_recording.h"
#include "operation/prg_edit_record.h"
#include "operation/prog_bar.h"
#include "operation/prog_bar_record.h"

#include <QString>

#include <functional>

namespace klx {

// Hand-over points: where an earlier subsystem hands work to a later one. Each is optional;
// an empty hook is skipped.
struct Hooks
{
    // Apply the model: titles, main-window choices per model, program grid, one-axis
    // adaptation (ApplyModel). Called by the version reply while ApplyModelOnVer is true.
    std::function<void(const QString &modelName)> applyModel;
    // Upload everything after a successful connection at start-up.
    std::function<void()> uploadAfterConnect;
    // Refresh the program edit window and the parameter window after an upload.
    std::function<void()> refreshEditors;
    // The joystick window's part of JogJoyBtnEnabled: its direction, XY and stop buttons,
    // its lists, and the Close button (enabled whatever the flag on the two-axis model).
    std::function<void(bool chgFlg)> joystickButtonsEnabled;
    // Show (true) or close (false) the connection message window around Connect.
    std::function<void(bool shown)> connectMessage;
    // LoadSettings read JoyStickSetting: set the joystick window's lists from it.
    std::function<void(const QString &joyStickSetting)> joystickSettingLoaded;
    // EnableWindows: the main, program edit, parameter, input/output and joystick windows
    // take input (true) or not (false); around transfers.
    std::function<void(bool enabled)> enableWindows;
    // The active window's name ("frmMain", "frmPrgEdit", ...) before a transfer, and
    // RestoreFocus with it afterwards.
    std::function<QString()> activeWindow;
    std::function<void(const QString &window)> restoreFocus;
};

// The screens' side of a run: the window records, the views, the plot recording and the
// progress window, on the machine it shows. Created by the application and the tests and
// passed by reference; never a global. The controller side is `Machine`, which klxctl, the
// transfers and the benchmarks take alone.
class Session : public Machine
{
public:
    Session(Prompter &prompter, Settings &settings);
    ~Session();

    MainRecord main;
    IoRecord io;
    bool RawCommandWarned = false; // the communication window's raw line: warned once
    ProgBarRecord progBar;
    // The working windows: parameter/mode, program edit with its edit message, joystick.
    ParameterRecord parameter;
    PrgEditRecord prgEdit;
    EditMsgRecord editMsg;
    JoyRecord joy;
    DryRunRecord dryRun;
    CompareRecord compare;
    DataFileRecord dataFile;
    PlotRecord plot;
    PlotRecording plotData; // the poll replies, recorded while shown or not
    ViewNotifier views;
    Hooks hooks;
    // The progress window, where transfers report unless a caller says otherwise.
    ProgBarProgress progBarProgress{*this};

private:
    void wireLink();

    class TransferWindows : public TransferHost
    {
    public:
        explicit TransferWindows(Session &s) : s_(s) {}
        QString activeWindow() override;
        void restoreFocus(const QString &window) override;
        void enableWindows(bool enabled) override;
        void refreshEditors() override;
        Answer askAfterError(int n, const RunError &error) override;
        void touch() override;

    private:
        Session &s_;
    };
    TransferWindows transferWindows_{*this};
};

} // namespace klx
