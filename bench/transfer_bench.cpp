// Times a full two-axis download and upload against klx-sim on a pseudo-terminal, with
// line-speed pacing, and compares each with the least time the exchange can take: the
// bytes on the wire at the line speed plus the simulator's turnaround per reply.
//
//   klx-transfer-bench [--sim PATH] [--speeds 9600,115200] [--turnaround MS] [--runs N]
#include "bench_support.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "link/serial_port.h"
#include "operation/machine.h"
#include "transfer/download.h"
#include "transfer/upload.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace klx;
using klx::bench::startSim;

namespace {

// Answers every question with its default (a benchmark has no operator) and keeps the texts.
class SilentPrompter : public Prompter
{
public:
    // Text of every message box shown; runSpeed prints these after the results.
    QStringList messages;
    // Yes/No questions get No and any other box gets Ok, so no run waits on a person.
    Answer message(const MessageBox &box) override
    {
        messages.append(box.text);
        return box.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    // File dialogs give no path and the other choices return fixed values, so no question can
    // block a run.
    QString chooseFile(const FileDialogRequest &) override { return {}; }
    int selectModel() override { return 0; }
    int chooseSaveTarget(const QString &) override { return 2; }
    PrgErrorChoice showProgramError(const QString &, bool) override
    {
        return PrgErrorChoice::Continue;
    }
    int choosePort(const QList<PortChoice> &, int) override { return 0; }
};

// The real serial port, counting what crosses it.
class CountingPort : public Port
{
public:
    // Bytes written and read since measure last reset them. Their sum is the byte count used in
    // the wire bound.
    qint64 written = 0;
    qint64 read = 0;
    // measure restarts this clock, so write times and reply times share one origin.
    QElapsedTimer clock;
    QList<qint64> writeTimesUs;
    QList<QByteArray> lines; // every write

    CountingPort()
    {
        // Forwards the inner port's signals, so the link sees them as coming from this wrapper.
        connect(&inner_, &Port::commEvent, this, &Port::commEvent);
        connect(&inner_, &Port::deviceLost, this, &Port::deviceLost);
    }
    PortError open(const QString &device, const QString &settings) override
    {
        return inner_.open(device, settings);
    }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void discardInput() override { inner_.discardInput(); }
    void discardOutput() override { inner_.discardOutput(); }
    QByteArray readAll() override
    {
        const QByteArray b = inner_.readAll();
        read += b.size();
        return b;
    }
    bool write(const QByteArray &bytes) override
    {
        // Counts and timestamps the bytes before handing them on, so the time marks when the
        // command was asked for.
        written += bytes.size();
        writeTimesUs.append(clock.nsecsElapsed() / 1000);
        lines.append(bytes);
        return inner_.write(bytes);
    }
    bool drain(int msecs) override { return inner_.drain(msecs); }
    qint64 pendingOutput() const override { return inner_.pendingOutput(); }
    void pollIncoming() override { inner_.pollIncoming(); }
    Presence probe(const QString &device) override { return inner_.probe(device); }

private:
    SerialPort inner_;
};

struct Options
{
    QString sim;
    QList<int> speeds;
    int turnaroundMs = 2;
    int runs = 3;
};

// Always returns a value. A speed that is not a number becomes 0 through toInt, and runs is at
// least 1.
std::optional<Options> parseOptions(const QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times uploads and downloads against klx-sim."));
    p.addHelpOption();
    p.addOptions(
        {{QStringLiteral("sim"), QStringLiteral("The klx-sim executable."), QStringLiteral("path"),
          QDir(app.applicationDirPath()).filePath(QStringLiteral("../sim/klx-sim"))},
         {QStringLiteral("speeds"), QStringLiteral("Line speeds, comma separated."),
          QStringLiteral("list"), QStringLiteral("9600,115200")},
         {QStringLiteral("turnaround"), QStringLiteral("Simulator turnaround in ms."),
          QStringLiteral("ms"), QStringLiteral("2")},
         {QStringLiteral("runs"), QStringLiteral("Runs per speed (best is shown)."),
          QStringLiteral("n"), QStringLiteral("3")}});
    p.process(app);
    Options o;
    o.sim = p.value(QStringLiteral("sim"));
    for (const QString &s : p.value(QStringLiteral("speeds")).split(QLatin1Char(',')))
        o.speeds.append(s.toInt());
    o.turnaroundMs = p.value(QStringLiteral("turnaround")).toInt();
    o.runs = qMax(1, p.value(QStringLiteral("runs")).toInt());
    return o;
}

// Every register of both axes holds a command, so nothing is shorter than a full program.
void fillProgram(ProgramTable &t)
{
    // The data runs upward from -30000 by 1000 a register, e.g. register 3 holds -27000.
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        const QString data = QString::number(reg * 1000 - 30000);
        t.setRegisterFields(AxisX, reg, {{"ABS", data, "2", "1", "0", "0"}});
        t.setRegisterFields(AxisY, reg, {{"INC", data, "3", "0", "1"}});
    }
}

struct Measure
{
    QList<QByteArray> lines;
    double rawMs = 0; // the same lines exchanged by a bare client
    double ownMs = 0; // the tool's time between a reply and its next command, summed
    qint64 elapsedMs = 0;
    qint64 bytes = 0;
    int replies = 0;
    bool ok = false;
};

// Least time on the wire: 10 bits per character at the line speed, plus the turnaround.
double boundMs(const Measure &m, int speed, int turnaroundMs)
{
    // Example: 1000 bytes at 9600 bit/s take 1000 * 10000 / 9600 = 1041.7 ms; 50 replies at 2 ms
    // add 100, giving 1141.7 ms.
    return double(m.bytes) * 10000.0 / speed + double(m.replies) * turnaroundMs;
}

// The tool's own share: from each reply line to the next command written.
double ownTimeMs(const QList<qint64> &writesUs, const QList<qint64> &repliesUs)
{
    // Both lists ascend in time, so w only moves forward over the writes. Writes at 0, 500 and
    // 1200 us with replies at 400 and 1100 us give 100 + 100 = 200 us, or 0.2 ms. A reply with no
    // later write adds nothing.
    qint64 own = 0;
    qsizetype w = 0;
    for (qint64 reply : repliesUs) {
        while (w < writesUs.size() && writesUs[w] < reply)
            ++w;
        if (w < writesUs.size())
            own += writesUs[w] - reply;
    }
    return double(own) / 1000.0;
}

template <typename Transfer> Measure measure(Machine &s, CountingPort &port, Transfer transfer)
{
    QList<qint64> repliesUs;
    // The clock, lines and counters are reset so this measure holds only its own transfer.
    port.clock.start();
    port.writeTimesUs.clear();
    port.lines.clear();
    port.written = port.read = 0;
    // Each received line is timed on the port's clock, the same one write uses, so ownTimeMs can
    // pair them.
    auto c = QObject::connect(&s.link, &Link::lineReceived,
                              [&] { repliesUs.append(port.clock.nsecsElapsed() / 1000); });
    QElapsedTimer t;
    t.start();
    Measure m;
    m.ok = transfer();
    m.elapsedMs = t.elapsed();
    QObject::disconnect(c);
    // Both directions count toward the least wire time.
    m.bytes = port.written + port.read;
    m.lines = port.lines;
    m.replies = int(repliesUs.size());
    m.ownMs = ownTimeMs(port.writeTimesUs, repliesUs);
    return m;
}

speed_t termiosSpeed(int speed)
{
    // Any speed not listed, e.g. 4800, is set to 9600.
    return speed == 115200  ? B115200
           : speed == 57600 ? B57600
           : speed == 38400 ? B38400
           : speed == 19200 ? B19200
                            : B9600;
}

// Reads up to the reply's CR; false after a second of silence.
bool readReply(int fd)
{
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        // poll returns 0 after a second of silence and a negative value on error; either ends the
        // wait with false.
        if (poll(&p, 1, 1000) <= 0)
            return false;
        if (read(fd, &c, 1) == 1 && c == '\r')
            return true;
    }
}

// The same command lines through a bare blocking client: what the simulator itself needs.
double replayRaw(const QString &device, int speed, const QList<QByteArray> &lines)
{
    // runOnce closes the link's own port before this opens the same device. A failed open returns
    // -1 as the time.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios t{};
    tcgetattr(fd, &t);
    // Raw mode passes every byte unchanged, so the CR arrives as sent.
    cfmakeraw(&t);
    cfsetspeed(&t, termiosSpeed(speed));
    tcsetattr(fd, TCSANOW, &t);
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &line : lines) {
        if (write(fd, line.constData(), size_t(line.size())) != line.size())
            break;
        // Lines starting with SET wait for no reply. Any other line waits for a CR or a second of
        // silence, so a missing reply adds up to one second to the time.
        if (!line.startsWith("SET"))
            readReply(fd);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ::close(fd);
    return ms;
}

void report(const char *what, int speed, const Measure &m, const Options &o, int pausesMs)
{
    const double bound = boundMs(m, speed, o.turnaroundMs);
    // Example: elapsed 1300 ms against a bound of 1141.7 ms with 100 ms of pauses adds 158.3 ms,
    // which is +13.9%, and +5.1% beyond the pauses.
    const double added = double(m.elapsedMs) - bound;
    std::printf("%s at %d bit/s: %s\n", what, speed, m.ok ? "ok" : "FAILED");
    std::printf("  taken                %8lld ms\n", static_cast<long long>(m.elapsedMs));
    std::printf("  wire + turnaround    %8.1f ms  (%lld bytes at 10 bits, %d replies x %d ms)\n",
                bound, static_cast<long long>(m.bytes), m.replies, o.turnaroundMs);
    std::printf("  fixed pauses         %8d ms  (asked for by the protocol)\n", pausesMs);
    std::printf("  tool's own time      %8.1f ms  (%.0f us per reply, reply to next command)\n",
                m.ownMs, 1000.0 * m.ownMs / qMax(1, m.replies));
    std::printf("  bare client          %8.1f ms  (the same lines, blocking reads)\n", m.rawMs);
    std::printf("  added to the bound   %+7.1f%%  (%+.1f%% beyond the pauses; tool's own "
                "share %+.1f%%; bare client %+.1f%%)\n",
                100.0 * added / bound, 100.0 * (added - pausesMs) / bound, 100.0 * m.ownMs / bound,
                100.0 * (m.rawMs - bound) / bound);
}

void keepBest(Measure &best, const Measure &m, int run)
{
    // The old rawMs is saved first, because best may be overwritten by m just below.
    const double raw = best.rawMs;
    // The best run is picked by elapsedMs alone. rawMs keeps the smallest positive bare-client
    // time of any run, so the two can come from different runs; at run 0 both come from m.
    if (run == 0 || m.elapsedMs < best.elapsedMs)
        best = m;
    best.rawMs = (run == 0 || (m.rawMs > 0 && m.rawMs < raw)) ? m.rawMs : raw;
}

// One run: the tool's download and upload, then the same lines from a bare client.
void runOnce(Machine &s, CountingPort &port, const QString &device, int speed, Measure &down,
             Measure &up)
{
    // The port is marked on line by hand before the transfers, with no other step to bring it on
    // line.
    s.link.openPort(1, QString::number(speed));
    s.state.PortOnline = true;
    down = measure(s, port, [&] { return DownloadData(s.transfer, "All", "All"); });
    up = measure(s, port, [&] { return UploadData(s.transfer, "All", "All"); });
    // The port is closed before the replays, which open the same device themselves.
    s.link.ClosePort();
    down.rawMs = replayRaw(device, speed, down.lines);
    up.rawMs = replayRaw(device, speed, up.lines);
}

bool runSpeed(const Options &o, int speed)
{
    QProcess sim;
    const QString device =
        startSim(sim, o.sim,
                 {QStringLiteral("--speed"), QString::number(speed), QStringLiteral("--turnaround"),
                  QString::number(o.turnaroundMs), QStringLiteral("--pacing")});
    // An empty device name means the simulator did not start.
    if (device.isEmpty()) {
        std::fprintf(stderr, "klx-sim did not start: %s\n", qPrintable(o.sim));
        return false;
    }
    QTemporaryDir dir;
    // The settings file sits in a temporary folder, so every run starts from fresh settings.
    Settings settings(dir.path() + QStringLiteral("/settings.ini"));
    SilentPrompter prompter;
    Machine s(prompter, settings);
    auto owned = std::make_unique<CountingPort>();
    CountingPort &port = *owned;
    // The link takes ownership; port stays a reference to the same object so its counters can be
    // read.
    s.link.setPort(std::move(owned));
    // Points the link's port list at the simulator's device before any run opens port 1.
    s.link.ports().assign(1, device);
    s.state.ModelName = QStringLiteral("QT850KW");
    s.program.setUp(true);
    fillProgram(s.program);

    Measure bestDown, bestUp;
    for (int run = 0; run < o.runs; ++run) {
        Measure down, up;
        runOnce(s, port, device, speed, down, up);
        keepBest(bestDown, down, run);
        keepBest(bestUp, up, run);
    }
    // The waits the protocol asks for: CommandWait after each "SET", ShortWait in an upload.
    report("download", speed, bestDown, o, 2 * s.state.CommandWait);
    report("upload", speed, bestUp, o, Link::kShortWaitMs);
    // Messages from every run are printed after both reports.
    for (const QString &m : prompter.messages)
        std::printf("  message: %s\n", qPrintable(m));
    // Closes the simulator's input, asks it to end, and waits up to three seconds.
    sim.closeWriteChannel();
    sim.terminate();
    sim.waitForFinished(3000);
    return bestDown.ok && bestUp.ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> o = parseOptions(app);
    bool ok = true;
    for (int speed : o->speeds)
        ok = runSpeed(*o, speed) && ok;
    return ok ? 0 : 1;
}
