#include "transfer_run.h"

#include "stop_signals.h"
#include "terminal.h"
#include "terminal_prompter.h"

#include "operation/prog_bar.h"
#include "operation/session.h"
#include "transfer/transfer_common.h"

namespace klxctl {

using namespace klx;

namespace {

const QString kTypeMismatch = QStringLiteral("Type mismatch: ");

QString withoutPrefix(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString progressText(const ProgBarRecord &r)
{
    const int percent = r.maximum > 0 ? r.value * 100 / r.maximum : 0;
    return QStringLiteral("%1 %2/%3 (%4%)")
        .arg(r.lblMsg.text)
        .arg(r.value)
        .arg(r.maximum)
        .arg(percent);
}

} // namespace

std::optional<TransferScope> transferScope(CliContext &c)
{
    const CliOptions &o = c.options;
    TransferScope t;
    t.what = o.parameters && o.programs ? QStringLiteral("All")
             : o.parameters             ? QStringLiteral("Para")
                                        : QStringLiteral("Prg");
    t.axis = o.axis.isEmpty() ? bothAxes(c.session.transfer) : o.axis;
    if (t.axis == QLatin1String("Y") && !c.session.isTwoAxis()) {
        c.terminal.message(QStringLiteral("the %1 has no Y axis").arg(c.session.state.ModelName));
        return std::nullopt;
    }
    return t;
}

bool runTransfer(CliContext &c, const std::function<bool()> &transfer)
{
    Session &s = c.session;
    const QMetaObject::Connection progress =
        QObject::connect(&s.views, &ViewNotifier::changed, &s.views, [&c, &s] {
            if (s.progBar.frmProgBar.visible)
                c.terminal.progress(progressText(s.progBar));
            else
                c.terminal.endProgress();
        });
    const QMetaObject::Connection cancel = QObject::connect(&c.stop, &StopSignals::stopRequested,
                                                            &s.views, [&s] { ProgBarCancel(s); });
    const bool ok = !c.stop.received() && transfer();
    QObject::disconnect(progress);
    QObject::disconnect(cancel);
    c.terminal.endProgress();
    return ok;
}

ExitCode transferFailure(CliContext &c, const QString &what, const QString &consequence)
{
    const QString tail = consequence.isEmpty() ? QString() : QStringLiteral("; ") + consequence;
    const std::optional<HeldError> error = c.prompter.takeHeldError();
    if (c.stop.received()) {
        c.terminal.message(what + QStringLiteral(" interrupted") + tail);
        return ExitInterrupted;
    }
    if (error && error->number == TerminalPrompter::kMalformedReply) {
        c.terminal.message(what +
                           QStringLiteral(" failed: the controller answered with a "
                                          "malformed reply (") +
                           withoutPrefix(error->description, kTypeMismatch) + QLatin1Char(')') +
                           tail);
        return ExitMalformedReply;
    }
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
    if (t.axis == QLatin1String("All"))
        axes = c.session.isTwoAxis() ? QStringLiteral("X and Y") : QStringLiteral("X");
    return parts + QStringLiteral(" of ") +
           (axes.size() > 1 ? QStringLiteral("axes ") : QStringLiteral("axis ")) + axes;
}

} // namespace klxctl
