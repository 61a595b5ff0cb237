// Runs the link against klx-sim on a pseudo-terminal with polling on and reports what the
// application side costs: CPU seconds of this process (klx-sim is a child and not counted)
// and the poll steps completed per second, beside the rate the timing allows.
//
//   klx-link-poll-bench [--sim PATH] [--speed 115200] [--seconds 10]
#include "bench_support.h"
#include "operation/connection.h"
#include "operation/machine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace klx;
using namespace klx::bench;

namespace {

struct Options
{
    QString sim;
    QString speed;
    int seconds = 10;
};

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("CPU cost and step rate of status polling."));
    p.addHelpOption();
    p.addOptions(simOptions(app, QStringLiteral("Polling time."), 10));
    p.process(app);
    return {p.value(QStringLiteral("sim")), p.value(QStringLiteral("speed")),
            qMax(1, p.value(QStringLiteral("seconds")).toInt())};
}

int run(const Options &o)
{
    SimConnection<Machine> bench(o.sim, o.speed);
    if (!bench.connected())
        return 1;
    Machine &s = bench.context();
    s.state.RegPolling = {true, true}; // every step of the cycle sends

    qint64 steps = 0;
    int lastStep = s.state.PollStep;
    QObject::connect(&s.poll.Timer1, &QTimer::timeout, [&] {
        if (s.state.PollStep != lastStep)
            ++steps;
        lastStep = s.state.PollStep;
    });
    qint64 replies = 0;
    QObject::connect(&s.link, &Link::lineReceived, [&] { ++replies; });

    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    s.poll.startPolling();
    runFor(o.seconds * 1000);
    s.poll.stopPolling();
    const double cpu = cpuSeconds() - cpu0;
    const double secs = double(wall.elapsed()) / 1000.0;

    std::printf("polling at %s bit/s for %.1f s (PollInterval %d ms, two-axis, all steps on)\n",
                qPrintable(o.speed), secs, s.state.PollInterval);
    std::printf("  application CPU      %.3f s  (%.2f%% of one core)\n", cpu, 100.0 * cpu / secs);
    std::printf("  poll steps           %.1f per second  (at most %.1f: one per Timer1 tick)\n",
                double(steps) / secs, 1000.0 / s.state.PollInterval);
    std::printf("  replies              %.1f per second, NoReplyCount %d, %s\n",
                double(replies) / secs, s.state.NoReplyCount,
                s.state.PortOnline ? "on line" : "OFF LINE");
    return s.state.NoReplyCount <= 1 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return run(parseOptions(app));
}
