#pragma once

#include "core/prompter.h"
#include "core/settings.h"
#include "core/view_state.h"
#include "link/link.h"
#include "operation/compare_record.h"
#include "operation/connect_attempt.h"
#include "operation/data_file_record.h"
#include "operation/dry_run_record.h"
#include "operation/io_record.h"
#include "operation/joy_record.h"
#include "operation/main_record.h"
#include "operation/parameter_record.h"
#include "operation/plot_record.h"
#include "operation/plot_recording.h"
#include "operation/prg_edit_record.h"
#include "operation/prog_bar.h"
#include "operation/prog_bar_record.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "protocol/controller_state.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/transfer_context.h"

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

// The one object of a run: the machine state, the parameter set, the window records, the
// settings store, the prompter and the link. Created by the application, klxctl and the
// tests and passed by reference; never a global. Other subsystems add their members here.
class Session
{
public:
    Session(Prompter &prompter, Settings &settings);
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    MachineState state;
    ParamSet params;
    MainRecord main;
    IoRecord io;
    ProgramTable program;
    QString mMessageText;          // program error log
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
    ConnectAttempt lastConnect;
    ViewNotifier views;
    Prompter &prompter;
    Settings &settings;
    Hooks hooks;
    // Where transfers report their progress: the progress window unless a caller says.
    ProgBarProgress progBarProgress{*this};
    TransferProgress *progress = &progBarProgress;
    Link link; // built on the members above
    PollCycle poll;
    ControllerState controller;
    // What transfers work on; their window side answered by this session.
    TransferContext transfer;

    bool isTwoAxis() const;
    bool isOneAxis() const;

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
