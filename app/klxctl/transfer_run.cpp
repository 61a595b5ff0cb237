/*
 * Helpers that the upload and download commands wrap around a transfer. transferScope turns the
 * options into the scope words. runTransfer puts a terminal progress line in the machine's place
 * and ties stop signals to TransferCancel while the transfer runs. transferFailure turns the held
 * error and the signal state into a message and an exit code. scopeText words the scope for
 * messages.
 */
#include "transfer_run.h"

#include "stop_signals.h"
#include "terminal.h"
#include "terminal_prompter.h"

#include "core/strings.h"
#include "operation/machine.h"
#include "transfer/progress.h"
#include "transfer/transfer_common.h"

#include <utility>

namespace klxctl {

using namespace klx;

namespace {

const QString kTypeMismatch = QStringLiteral("Type mismatch: ");

QString withoutPrefix(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

// A transfer's progress as a line on the terminal: the caption the progress window shows,
// the registers done of all, and the percentage. The cancel is TransferCancel.
class TerminalProgress : public TransferProgress
{
public:
    TerminalProgress(Terminal &terminal, const MachineState &state)
        : terminal_(terminal), state_(state)
    {}
    void begin(int messageId, int maximum) override
    {
        caption_ = Str(messageId);
        maximum_ = maximum;
        value_ = 0;
        show();
    }
    void step() override
    {
        // The value is clamped, so extra steps never show more than the maximum.
        if (value_ < maximum_)
            ++value_;
        show();
    }
    void end() override { terminal_.endProgress(); }
    bool cancelled() const override { return state_.TransferCancel; }

private:
    void show()
    {
        // A zero maximum shows 0% instead of dividing by zero; 3 of 8 shows 37% by integer
        // division.
        const int percent = maximum_ > 0 ? value_ * 100 / maximum_ : 0;
        terminal_.progress(
            QStringLiteral("%1 %2/%3 (%4%)").arg(caption_).arg(value_).arg(maximum_).arg(percent));
    }

    Terminal &terminal_;
    const MachineState &state_;
    QString caption_;
    int maximum_ = 0;
    int value_ = 0;
};

} // namespace

std::optional<TransferScope> transferScope(CliContext &c)
{
    const CliOptions &o = c.options;
    TransferScope t;
    // Both flags give All, parameters alone Para, and anything else, including neither flag, Prg.
    t.what = o.parameters && o.programs ? QStringLiteral("All")
             : o.parameters             ? QStringLiteral("Para")
                                        : QStringLiteral("Prg");
    t.axis = o.axis.isEmpty() ? bothAxes(c.machine.transfer) : o.axis;
    if (t.axis == QLatin1String("Y") && !c.machine.isTwoAxis()) {
        c.terminal.message(QStringLiteral("the %1 has no Y axis").arg(c.machine.state.ModelName));
        return std::nullopt;
    }
    return t;
}

bool runTransfer(CliContext &c, const std::function<bool()> &transfer)
{
    Machine &s = c.machine;
    TerminalProgress progress(c.terminal, s.state);
    // The previous progress is put back after the transfer, and the signal connection is undone,
    // so neither outlives this call.
    TransferProgress *const before = std::exchange(s.progress, &progress);
    const QMetaObject::Connection cancel =
        QObject::connect(&c.stop, &StopSignals::stopRequested, &c.stop, [&c, &s] {
            s.state.TransferCancel = true;
            c.terminal.endProgress();
        });
    // A signal that arrived before the start skips the transfer, which then counts as failed.
    const bool ok = !c.stop.received() && transfer();
    QObject::disconnect(cancel);
    s.progress = before;
    c.terminal.endProgress();
    return ok;
}

ExitCode transferFailure(CliContext &c, const QString &what, const QString &consequence)
{
    const QString tail = consequence.isEmpty() ? QString() : QStringLiteral("; ") + consequence;
    const std::optional<HeldError> error = c.prompter.takeHeldError();
    // An interruption outranks any held error; that error is still taken, so it cannot surface
    // later.
    if (c.stop.received()) {
        c.terminal.message(what + QStringLiteral(" interrupted") + tail);
        return ExitInterrupted;
    }
    // Error 13 is reported as a malformed reply, with the "Type mismatch: " prefix removed from
    // its description.
    if (error && error->number == TerminalPrompter::kMalformedReply) {
        c.terminal.message(what +
                           QStringLiteral(" failed: the controller answered with a "
                                          "malformed reply (") +
                           withoutPrefix(error->description, kTypeMismatch) + QLatin1Char(')') +
                           tail);
        return ExitMalformedReply;
    }
    // With no held error, the failure is put down to the controller not answering.
    const QString cause =
        error ? error->description : QStringLiteral("no answer from the controller");
    c.terminal.message(what + QStringLiteral(" failed: ") + cause + tail);
    return ExitNoAnswer;
}

QString scopeText(const CliContext &c, const TransferScope &t)
{
    const QString parts = t.what == QLatin1String("Para")  ? QStringLiteral("the parameters")
                          : t.what == QLatin1String("Prg") ? QStringLiteral("the programs")
                                                           : QStringLiteral("all data");
    QString axes = t.axis;
    // All means X alone on a one-axis model, which gives "axis X" rather than "axes".
    if (t.axis == QLatin1String("All"))
        axes = c.machine.isTwoAxis() ? QStringLiteral("X and Y") : QStringLiteral("X");
    // The size counts characters: "X and Y" takes "axes", and a single letter takes "axis".
    return parts + QStringLiteral(" of ") +
           (axes.size() > 1 ? QStringLiteral("axes ") : QStringLiteral("axis ")) + axes;
}

} // namespace klxctl
