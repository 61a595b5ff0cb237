#pragma once

#include "core/prompter.h"
#include "core/run_error.h"
#include "core/settings.h"
#include "link/link.h"
#include "operation/connect_attempt.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "protocol/controller_state.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/progress.h"
#include "transfer/transfer_context.h"

#include <QString>

#include <optional>

namespace klx {

// The controller side of a run: its state, parameters and program, the link and its poll
// cycle, the decoded replies, and what transfers work on. It holds no window record, so the
// command-line companion, the benchmarks and tests drive a controller with it alone; the
// screens' context builds on it. Never a global.
class Machine
{
public:
    Machine(Prompter &prompter, Settings &settings);
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    MachineState state;
    ParamSet params;
    ProgramTable program;
    QString mMessageText;       // program error log
    ConnectAttempt lastConnect; // where the last Connect looked, for its failure message
    Prompter &prompter;
    Settings &settings;
    // Where transfers report their progress: nowhere unless a caller says.
    TransferProgress *progress;
    Link link; // built on the members above
    PollCycle poll;
    ControllerState controller;
    // What transfers work on; their window side answered by the host set below.
    TransferContext transfer;

    bool isTwoAxis() const;
    // The tool's parameters or programs were changed since they were last read or saved.
    bool holdsUnsavedChanges() const;
    bool isOneAxis() const;

    // The windows around transfers; null: none (a transfer's questions still go to the
    // prompter).
    void setTransferHost(TransferHost *host) { host_ = host ? host : &noWindows_; }

private:
    // Progress shown nowhere; the cancel is TransferCancel.
    class QuietProgress : public TransferProgress
    {
    public:
        explicit QuietProgress(const MachineState &state) : state_(state) {}
        void begin(int, int) override {}
        void step() override {}
        void end() override {}
        bool cancelled() const override { return state_.TransferCancel; }

    private:
        const MachineState &state_;
    };

    // No windows around a transfer: nothing to disable or refresh; its questions go to the
    // prompter.
    class NoWindows : public TransferHost
    {
    public:
        explicit NoWindows(Prompter &prompter) : prompter_(prompter) {}
        QString activeWindow() override { return {}; }
        void restoreFocus(const QString &) override {}
        void enableWindows(bool) override {}
        void refreshEditors() override {}
        Answer askAfterError(int n, const RunError &error) override;
        void touch() override {}

    private:
        Prompter &prompter_;
    };

    QuietProgress quietProgress_{state};
    NoWindows noWindows_{prompter};
    TransferHost *host_ = &noWindows_;
};

// Message n asked with Yes and No (No the default), after `pending` is told when given.
Answer AskAfterError(Prompter &prompter, int n, const std::optional<RunError> &pending);

// The --device option: `path` is the device of the saved port (PORT, COM1 when none) for
// this run, without touching the stored table. Returns the port number it names.
int ApplyDeviceOption(Machine &m, const QString &path);

} // namespace klx
