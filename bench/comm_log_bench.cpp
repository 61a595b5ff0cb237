// Runs the link against klx-sim on a pseudo-terminal at 115200 bit/s with polling on, the
// wire trace recording as klx keeps it, first with the Communication window closed, then
// with it open and filtering (and, for comparison, with the trace off). Reports for each the poll
// steps per second, the CPU of this process (klx-sim is a child and not counted) and its memory;
// then what a full ring costs.
//
//   klx-comm-log-bench [--sim PATH] [--speed 115200] [--seconds 60] [--interval 25]
#include "bench_support.h"
#include "operation/comm_log_model.h"
#include "operation/connection.h"
#include "operation/session.h"
#include "ui/frmComm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

using namespace klx;
using namespace klx::bench;

namespace {

// Resident memory of this process in MB.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Options
{
    QString sim;
    QString speed;
    int seconds = 60;
    int interval = 25;
};

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Cost of the communication log while polling."));
    p.addHelpOption();
    p.addOptions(simOptions(app, QStringLiteral("Polling time of each run."), 60));
    p.addOptions({{QStringLiteral("interval"),
                   QStringLiteral("PollInterval: 25 ms makes 40 exchanges a "
                                  "second."),
                   QStringLiteral("ms"), QStringLiteral("25")}});
    p.process(app);
    return {p.value(QStringLiteral("sim")), p.value(QStringLiteral("speed")),
            qMax(1, p.value(QStringLiteral("seconds")).toInt()),
            qMax(10, p.value(QStringLiteral("interval")).toInt())};
}

// Polls for `seconds` and prints what it cost.
void measure(Session &s, const char *what, int seconds)
{
    qint64 steps = 0;
    int lastStep = s.state.PollStep;
    const auto counter = QObject::connect(&s.poll.Timer1, &QTimer::timeout, [&] {
        if (s.state.PollStep != lastStep)
            ++steps;
        lastStep = s.state.PollStep;
    });
    const quint64 traced0 = s.link.trace().ring().endSeq();
    const double rss0 = rssMb();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    s.poll.startPolling();
    runFor(seconds * 1000);
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    const double cpu = cpuSeconds() - cpu0;
    const double secs = double(wall.elapsed()) / 1000.0;
    QObject::disconnect(counter);
    std::printf("%s, %.1f s:\n", what, secs);
    std::printf("  poll steps   %.2f per second (at most %.1f)\n", double(steps) / secs,
                1000.0 / s.state.PollInterval);
    std::printf("  CPU          %.3f s (%.2f%% of one core)\n", cpu, 100.0 * cpu / secs);
    std::printf("  lines traced %llu, ring holds %lld of %d\n",
                (unsigned long long)(s.link.trace().ring().endSeq() - traced0),
                (long long)s.link.trace().ring().size(), s.link.trace().ring().capacity());
    std::printf("  memory       RSS %.1f MB (%+.1f MB in this run), NoReplyCount %d, %s\n", rssMb(),
                rssMb() - rss0, s.state.NoReplyCount, s.state.PortOnline ? "on line" : "OFF LINE");
    std::fflush(stdout);
}

// What the ring costs when full: typical lines copied from the trace until it wraps.
void fullRing(Session &s)
{
    WireTrace &t = s.link.trace();
    const double rss0 = rssMb();
    const int added = t.ring().capacity() - int(t.ring().size());
    for (int i = 0; i < t.ring().capacity(); ++i) {
        t.sent(QStringLiteral("POS"), WireMark::Poll);
        t.publish(t.received(QStringLiteral("POS 000027FE,FFFFDDAC"), WireMark::Poll));
    }
    std::printf("ring at capacity (%d lines): RSS %.1f MB, %+.1f MB for its last %d lines\n",
                t.ring().capacity(), rssMb(), rssMb() - rss0, added);
}

int run(const Options &o)
{
    // Recording from the start, as klx keeps it.
    SimConnection<Session> bench(o.sim, o.speed,
                                 [](Session &s) { s.link.trace().setRecording(true); });
    if (!bench.connected())
        return 1;
    Session &s = bench.context();
    s.state.PollInterval = o.interval;
    s.state.RegPolling = {true, true}; // every step of the cycle sends
    std::printf("polling at %s bit/s, PollInterval %d ms, two-axis, all steps on\n",
                qPrintable(o.speed), o.interval);

    s.link.trace().setRecording(false);
    measure(s, "trace off (nobody reads it)", o.seconds);
    s.link.trace().setRecording(true);
    measure(s, "trace recording, window closed", o.seconds);
    frmComm w(s);
    w.findChild<QCheckBox *>(QStringLiteral("chkHidePolling(0)"))->setChecked(true);
    w.findChild<QLineEdit *>(QStringLiteral("txtFind(0)"))->setText(QStringLiteral("X"));
    w.show();
    measure(s, "window open, polling hidden, find \"X\"", o.seconds);
    w.findChild<QCheckBox *>(QStringLiteral("chkHidePolling(0)"))->setChecked(false);
    w.findChild<QLineEdit *>(QStringLiteral("txtFind(0)"))->clear();
    measure(s, "window open, following every line", o.seconds);
    w.hide();
    fullRing(s);
    const bool ok = s.state.PortOnline && s.state.NoReplyCount <= 1;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run(parseOptions(app));
}
