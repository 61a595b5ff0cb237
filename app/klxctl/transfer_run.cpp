#include "transfer_run.h"

#include "stop_signals.h"
#include "terminal.h"

#include "core/session.h"
#include "transfer/prog_bar.h"
#include "transfer/transfer_common.h"

namespace klxctl {

using namespace klx;

namespace {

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
    t.axis = o.axis.isEmpty() ? bothAxes(c.session) : o.axis;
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
    if (c.stop.received()) {
        c.terminal.message(what + QStringLiteral(" interrupted") + tail);
        return ExitInterrupted;
    }
    c.terminal.message(what + QStringLiteral(" failed: no answer from the controller") + tail);
    return ExitNoAnswer;
}

} // namespace klxctl
