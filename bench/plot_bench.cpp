// Runs the application side against klx-sim on a pseudo-terminal with both axes jogging and
// reports what the plot costs: CPU of this process (klx-sim is a child and not counted) with
// no plot window, with the window built but hidden, and with it shown, and whether every
// position and speed reply made it into the recording. The window draws on whatever
// platform Qt runs on; QT_QPA_PLATFORM=offscreen draws into memory as a desktop would.
//
//   klx-plot-bench [--sim PATH] [--speed 115200] [--seconds 20]
#include "bench_support.h"
#include "operation/apply_model.h"
#include "operation/connection.h"
#include "operation/main_jog.h"
#include "operation/plot_window.h"
#include "operation/session.h"
#include "ui/frmPlot.h"
#include "ui/plot_chart_view.h"

#include <QApplication>
#include <QCommandLineParser>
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
    int seconds = 20;
};

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("CPU cost of the plot window while both axes jog."));
    p.addHelpOption();
    p.addOptions(simOptions(app, QStringLiteral("Time of each of the three runs."), 20));
    p.process(app);
    return {p.value(QStringLiteral("sim")), p.value(QStringLiteral("speed")),
            qMax(1, p.value(QStringLiteral("seconds")).toInt())};
}

// Counts the pictures' paints.
class PaintCounter : public QObject
{
public:
    qint64 paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Counts
{
    qint64 positionAndSpeedReplies = 0;
};

void jogBoth(Session &s)
{
    for (int i = 0; i < 3; ++i)
        s.main.optJog[i].checked = i == 1; // continuous
    for (int i = 0; i < 5; ++i)
        s.main.optSpeed[i].checked = i == 1;
    DriveStart(s, 2); // X plus
    DriveStart(s, 1); // Y minus
}

// The ring filled to its bound with ten minutes before now, for the widest scroll window.
void fillRing(Session &s)
{
    s.plotData.clear();
    const qsizetype n = PlotRecording::kSampleCapacity - 1000;
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 ms = -600000 + 600000 * i / n;
        s.plotData.addSample({ms, {qint32(i * 10), qint32(-i * 10)}, {1000, 1000}});
    }
    PlotWindowChosen(s, 5);
}

// One run: `window` 0 none, 1 built and hidden, 2 shown, 3 shown over a full ring.
bool measure(Session &s, const Options &o, int window, const Counts &counts)
{
    static const char *const names[] = {"no plot window", "plot window hidden", "plot window shown",
                                        "shown, 10 min full"};
    std::unique_ptr<frmPlot> plot;
    PaintCounter painted;
    if (window > 0) {
        plot = std::make_unique<frmPlot>(s);
        for (int q = 0; q < 2; ++q)
            plot->chart(q)->installEventFilter(&painted);
    }
    if (window == 3)
        fillRing(s);
    if (window >= 2) {
        PlotShow(s);
        runFor(500); // shown and laid out before the count starts
    }
    painted.paints = 0;
    const quint64 taken0 = s.plotData.samplesTaken();
    const qint64 replies0 = counts.positionAndSpeedReplies;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(o.seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double secs = double(wall.elapsed()) / 1000.0;
    const quint64 taken = s.plotData.samplesTaken() - taken0;
    const qint64 replies = counts.positionAndSpeedReplies - replies0;
    std::printf("%-19s %5.1f s  CPU %6.2f%% of one core  POS+SPD replies %5.1f/s  recorded "
                "%lld of %lld  paints %5.1f/s  %s\n",
                names[window], secs, 100.0 * cpu / secs, double(replies) / secs, qint64(taken),
                replies, double(painted.paints) / secs,
                s.state.Driving[0] && s.state.Driving[1] ? "both axes driving" : "AN AXIS STOPPED");
    if (window >= 2)
        PlotClose(s);
    return qint64(taken) == replies;
}

int run(const Options &o)
{
    SimConnection<Session> bench(o.sim, o.speed, [](Session &s) {
        s.hooks.applyModel = [&s](const QString &m) { ApplyModel(s, m); };
    });
    if (!bench.connected())
        return 1;
    Session &s = bench.context();
    Counts counts;
    QObject::connect(&s.controller, &ControllerState::statusReceived, [&](const StatusReport &r) {
        if ((r.kind == StatusKind::Positions && r.positions) ||
            (r.kind == StatusKind::Speeds && r.speeds))
            ++counts.positionAndSpeedReplies;
    });
    s.poll.RestartPollingIfOnLine();
    runFor(1000);
    jogBoth(s);
    runFor(1000);
    std::printf("at %s bit/s, PollInterval %d ms, model %s, both axes jogging; "
                "QPA platform %s\n",
                qPrintable(o.speed), s.state.PollInterval, qPrintable(s.state.ModelName),
                qPrintable(QGuiApplication::platformName()));
    bool kept = true;
    for (int window = 0; window < 4; ++window)
        kept = measure(s, o, window, counts) && kept;
    StopAxis(s, 0);
    StopAxis(s, 1);
    s.poll.stopPolling();
    return kept ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return run(parseOptions(app));
}
