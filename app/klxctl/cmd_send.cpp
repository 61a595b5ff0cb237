#include "cli_context.h"
#include "stop_signals.h"
#include "terminal.h"

#include "operation/machine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace klxctl {

using namespace klx;

namespace {

// The controller answers its queries and register commands; an operator command (a drive,
// stop, program or setting command) gets no reply, and a line the controller ignores none.
bool awaitsReply(const QString &line)
{
    static const QStringList silent = {
        QStringLiteral("JOG"), QStringLiteral("PIC"), QStringLiteral("STO"), QStringLiteral("CLL"),
        QStringLiteral("RST"), QStringLiteral("HOM"), QStringLiteral("OGE"), QStringLiteral("PRG"),
        QStringLiteral("PRS"), QStringLiteral("PST"), QStringLiteral("PSP"), QStringLiteral("EDP"),
        QStringLiteral("OUT"), QStringLiteral("SET"), QStringLiteral("SCI")};
    const QString keyword = line.left(3);
    if (keyword == QLatin1String("SPD"))
        return line == keyword; // "SPD 100," sets a speed
    return !silent.contains(keyword);
}

} // namespace

// Sends the line as it is and prints every reply line that arrives within --timeout. A line
// that awaits a reply (a query, a register command, one the controller does not know) and
// gets none fails with exit 5. The replies still reach the logic (a "VER" reply sets the
// model, "POS" the position). Unless --quiet, standard error shows the exchange with the time
// of each line since the send.
ExitCode runSend(CliContext &c, const QString &line)
{
    Machine &s = c.machine;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&c.stop, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    int replies = 0;
    QElapsedTimer sent;
    const auto shown = [&](const char *dir, const QString &text) {
        c.terminal.note(QStringLiteral("%1 ms %2 %3")
                            .arg(wireTimeText(sent.nsecsElapsed()), 9)
                            .arg(QLatin1String(dir), text));
    };
    QObject::connect(&s.link, &Link::lineReceived, &loop, [&](const QString &reply) {
        shown("<-", reply);
        c.terminal.out(reply);
        ++replies;
    });
    sent.start();
    s.link.SendCommand(line);
    shown("->", line);
    timeout.start(c.options.timeoutMs);
    if (!c.stop.received())
        loop.exec();
    if (c.stop.received())
        return ExitInterrupted;
    if (replies == 0)
        c.terminal.message(
            QStringLiteral("no reply to \"%1\" within %2 ms").arg(line).arg(c.options.timeoutMs));
    const bool unanswered = replies == 0 && awaitsReply(line);
    return unanswered || !s.state.PortOnline ? ExitNoAnswer : ExitOk;
}

} // namespace klxctl
