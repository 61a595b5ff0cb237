#include "cli_run.h"

#include "cli_context.h"
#include "stop_signals.h"
#include "terminal.h"
#include "terminal_prompter.h"

#include "core/settings.h"
#include "link/device_port.h"
#include "link/wire_trace_file.h"
#include "operation/load_settings.h"
#include "operation/session.h"
#include "sim/core/controller.h"
#include "simport/sim_port.h"

#include <QTemporaryDir>

#include <memory>

namespace klxctl {

using namespace klx;

namespace {

klxsim::Model simulatorModel(const QString &name)
{
    if (name == QLatin1String("QT830K"))
        return klxsim::Model::QT830K;
    if (name == QLatin1String("QT830KW"))
        return klxsim::Model::QT830KW;
    return klxsim::Model::QT850KW;
}

ExitCode runOne(CliContext &c, const Command &command)
{
    switch (command.kind) {
    case CommandKind::Info:
        return runInfo(c);
    case CommandKind::Upload:
        return runUpload(c, command.argument);
    case CommandKind::Download:
        return runDownload(c, command.argument);
    case CommandKind::Verify:
        return runVerify(c, command.argument);
    case CommandKind::Status:
        return runStatus(c, false);
    case CommandKind::Watch:
        return runStatus(c, true);
    case CommandKind::DryRun:
        return runDryRunFile(c, command.argument);
    case CommandKind::Send:
        break;
    }
    return runSend(c, command.argument);
}

// Polling runs only for status and watch; the transfers restart it when they end (as they
// do in the application), so it is stopped after every command.
bool needsController(const CliOptions &o)
{
    for (const Command &command : o.commands) {
        if (command.kind != CommandKind::DryRun)
            return true;
    }
    return false;
}

ExitCode runCommands(CliContext &c)
{
    ExitCode result = needsController(c.options) ? connectController(c) : ExitOk;
    for (qsizetype i = 0; result == ExitOk && i < c.options.commands.size(); ++i) {
        result = c.stop.received() ? ExitInterrupted : runOne(c, c.options.commands.at(i));
        c.machine.poll.stopPolling();
        c.machine.poll.WaitPollSettled();
    }
    return result;
}

// The simulated controller and the settings store of a run: a simulator run keeps its
// settings in a temporary folder, so it never changes the saved port and speed.
struct Backing
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<klxsim::Controller> controller;

    explicit Backing(const CliOptions &o)
    {
        if (!o.simulator) {
            settings = std::make_unique<Settings>();
            return;
        }
        dir = std::make_unique<QTemporaryDir>();
        settings = std::make_unique<Settings>(dir->filePath(QStringLiteral("settings.ini")));
        controller = std::make_unique<klxsim::Controller>(simulatorModel(*o.simulator));
    }
};

void attachPort(Machine &s, Backing &b, Terminal &terminal)
{
    if (!b.controller) {
        auto port = std::make_unique<DevicePort>();
        QObject::connect(port.get(), &Port::notice, port.get(),
                         [&terminal](const QString &text) { terminal.message(text); });
        s.link.setPort(std::move(port));
        return;
    }
    s.link.setPort(std::make_unique<SimPort>(*b.controller));
    s.state.PortName = QStringLiteral("COM%1").arg(ApplyDeviceOption(s, SimPort::kDeviceName));
}

// A trace that can no longer be written ends the run as Ctrl-C would: a transfer is
// cancelled and says what it left behind. Queued: the failure comes from inside the link.
void stopOnTraceFailure(WireTraceFile &trace, Terminal &terminal, StopSignals &stop, bool &told)
{
    QObject::connect(
        &trace, &WireTraceFile::failed, &stop,
        [&terminal, &stop, &told](const QString &error) {
            terminal.message(error);
            told = true;
            stop.requestStop();
        },
        Qt::QueuedConnection);
}

} // namespace

ExitCode runCli(const CliOptions &options)
{
    Terminal terminal(options.quiet);
    TerminalPrompter prompter(terminal, options.force);
    StopSignals stop;
    Backing backing(options);
    // The commands take the machine alone. It is built with its screens' context only because
    // the status presenter still decides from the controller's program and home reports
    // which registers the poll cycle asks.
    Session s(prompter, *backing.settings);
    LoadMachineSettings(s);
    attachPort(s, backing, terminal);
    std::unique_ptr<WireTraceFile> trace;
    bool traceFailureTold = false;
    if (!options.trace.isEmpty()) {
        trace = std::make_unique<WireTraceFile>(s.link.trace(), options.trace);
        if (!trace->isOpen()) {
            terminal.message(trace->error());
            return ExitFileError;
        }
        stopOnTraceFailure(*trace, terminal, stop, traceFailureTold);
    }
    CliContext c{options, terminal, prompter, s, stop, {}, {}};
    ExitCode result = runCommands(c);
    if (const std::optional<HeldError> e = prompter.takeHeldError())
        terminal.message(QStringLiteral("error %1: %2").arg(e->number).arg(e->description));
    s.poll.stopPolling();
    s.link.ClosePort();
    if (trace && !trace->isOpen()) {
        if (!traceFailureTold) // failed after the last command
            terminal.message(trace->error());
        if (result == ExitOk)
            result = ExitInterrupted;
    }
    return result;
}

} // namespace klxctl
