#pragma once

// What the benchmarks that run against klx-sim on a pseudo-terminal have in common.

#include "core/prompter.h"
#include "core/settings.h"
#include "link/serial_port.h"
#include "operation/machine.h"
#include "operation/machine_connect.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace klx::bench {

// A benchmark has no operator: every message is printed and answered OK.
class SilentPrompter : public Prompter
{
public:
    Answer message(const MessageBox &box) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
        return Answer::Ok;
    }
    QString chooseFile(const FileDialogRequest &) override { return {}; }
    int selectModel() override { return 0; }
    int chooseSaveTarget(const QString &) override { return 2; }
    PrgErrorChoice showProgramError(const QString &, bool) override
    {
        return PrgErrorChoice::Continue;
    }
    int choosePort(const QList<PortChoice> &, int) override { return 0; }
};

// CPU seconds of this process; klx-sim is a child and not counted.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Starts klx-sim with `args` and returns the pseudo-terminal it prints; empty on failure.
inline QString startSim(QProcess &sim, const QString &program, const QStringList &args)
{
    sim.start(program, args);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

// Lets the event loop run for `ms`.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The options of the benchmarks that poll klx-sim: the simulator, the line speed and the
// time of each run.
inline QList<QCommandLineOption> simOptions(const QCoreApplication &app, const QString &secondsHelp,
                                            int defaultSeconds)
{
    return {{QStringLiteral("sim"), QStringLiteral("The klx-sim executable."),
             QStringLiteral("path"),
             QDir(app.applicationDirPath()).filePath(QStringLiteral("../sim/klx-sim"))},
            {QStringLiteral("speed"), QStringLiteral("Line speed."), QStringLiteral("baud"),
             QStringLiteral("115200")},
            {QStringLiteral("seconds"), secondsHelp, QStringLiteral("s"),
             QString::number(defaultSeconds)}};
}

// klx-sim on a pseudo-terminal and a context (the machine, or the screens' context on it)
// connected to it at `speed`, with a settings store of its own; `prepare` sets the context
// up before it connects. Both end with it.
template <typename Context> class SimConnection
{
public:
    SimConnection(const QString &simPath, const QString &speed,
                  const std::function<void(Context &)> &prepare = {})
    {
        const QString device = startSim(
            sim_, simPath, {QStringLiteral("--speed"), speed, QStringLiteral("--ignore-eof")});
        if (device.isEmpty()) {
            std::fprintf(stderr, "klx-sim did not start (%s)\n", qPrintable(simPath));
            return;
        }
        settings_ = std::make_unique<Settings>(dir_.path() + QStringLiteral("/settings.ini"));
        settings_->save(Settings::kSection1, QStringLiteral("BPS"), speed);
        context_ = std::make_unique<Context>(prompter_, *settings_);
        Context &s = *context_;
        if (prepare)
            prepare(s);
        s.state.BpsText = speed;
        s.link.setPort(std::make_unique<SerialPort>());
        ApplyDeviceOption(s, device);
        connected_ = ConnectMachine(s);
    }
    ~SimConnection()
    {
        if (context_)
            context_->link.ClosePort();
        sim_.closeWriteChannel();
        sim_.terminate();
        sim_.waitForFinished(5000);
    }
    SimConnection(const SimConnection &) = delete;
    SimConnection &operator=(const SimConnection &) = delete;

    bool connected() const { return connected_; }
    Context &context() { return *context_; }

private:
    QProcess sim_;
    QTemporaryDir dir_;
    SilentPrompter prompter_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Context> context_;
    bool connected_ = false;
};

} // namespace klx::bench
