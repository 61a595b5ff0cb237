#pragma once

// What the benchmarks that run against klx-sim on a pseudo-terminal have in common.

#include "core/prompter.h"

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>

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

} // namespace klx::bench
