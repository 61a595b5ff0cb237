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
    bool isOneAxis() const;

    // The windows around transfers; null: none (a transfer's questions still go to the
    // prompter).
    void setTransferHost(TransferHost *host) { windows_ = host; }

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

    // Hands the transfers' window questions to the windows when there are any.
    class HostRelay : public TransferHost
    {
    public:
        explicit HostRelay(Machine &m) : m_(m) {}
        QString activeWindow() override;
        void restoreFocus(const QString &window) override;
        void enableWindows(bool enabled) override;
        void refreshEditors() override;
        Answer askAfterError(int n, const RunError &error) override;
        void touch() override;

    private:
        Machine &m_;
    };

    QuietProgress quietProgress_{state};
    HostRelay relay_{*this};
    TransferHost *windows_ = nullptr;
};

// Message n asked with Yes and No (No the default), after `pending` is told when given.
Answer AskAfterError(Prompter &prompter, int n, const std::optional<RunError> &pending);

// The --device option: `path` is the device of the saved port (PORT, COM1 when none) for
// this run, without touching the stored table. Returns the port number it names.
int ApplyDeviceOption(Machine &m, const QString &path);

} // namespace klx
