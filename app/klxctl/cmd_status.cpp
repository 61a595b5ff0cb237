#include "cli_context.h"
#include "status_format.h"
#include "stop_signals.h"
#include "terminal.h"

#include "core/session.h"
#include "core/strings.h"
#include "protocol/poll_cycle.h"

#include <QEventLoop>

namespace klxctl {

using namespace klx;

namespace {

void printSnapshot(CliContext &c, bool watch)
{
    const QList<AxisSnapshot> axes = takeSnapshot(c.session);
    if (c.options.json) {
        c.terminal.out(snapshotJson(axes));
        return;
    }
    QStringList lines;
    for (const AxisSnapshot &a : axes)
        lines.append(snapshotText(a));
    if (watch)
        c.terminal.out(lines.join(QStringLiteral("    ")));
    else
        for (const QString &line : lines)
            c.terminal.out(line);
}

// Runs the polling cycle until `wanted` cycles were printed (0: until interrupted), the link
// is lost or a stop signal arrives.
ExitCode pollAndPrint(CliContext &c, bool watch, int wanted)
{
    Session &s = c.session;
    QEventLoop loop;
    ExitCode result = ExitOk;
    int cycles = -1; // the first start of the cycle has no cycle behind it
    s.hooks.pollCycleStarting = [&] {
        if (++cycles == 0)
            return;
        printSnapshot(c, watch);
        if (wanted > 0 && cycles >= wanted)
            loop.quit();
    };
    QObject::connect(&c.stop, &StopSignals::stopRequested, &loop, [&] {
        result = watch ? ExitOk : ExitInterrupted;
        loop.quit();
    });
    QObject::connect(&s.views, &ViewNotifier::changed, &loop, [&] {
        if (s.state.PortOnline)
            return;
        c.terminal.message(Str(101));
        result = ExitNoAnswer;
        loop.quit();
    });
    GetStatusStart(s);
    if (!c.stop.received())
        loop.exec();
    s.hooks.pollCycleStarting = nullptr;
    return c.stop.received() && !watch ? ExitInterrupted : result;
}

} // namespace

ExitCode runStatus(CliContext &c, bool watch)
{
    // The current register is asked for too, not only while a program runs.
    Session &s = c.session;
    s.state.RegPolling = {true, s.isTwoAxis()};
    return pollAndPrint(c, watch, watch ? c.options.count : 1);
}

} // namespace klxctl
