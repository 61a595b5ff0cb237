#pragma once

#include "cli_process.h"

// klx-sim on a pseudo-terminal: its device path and its control channel on standard input.
// Trace lines (commands it heard) are collected from standard error.
class KlxSim
{
public:
    static constexpr int kStartMs = 30000;
    static constexpr int kReplyMs = 10000;

    static QString program() { return binaryDir() + QStringLiteral("/sim/klx-sim"); }

    bool start(const QStringList &args = {})
    {
        process.setProgram(program());
        process.setArguments(args);
        process.start();
        waitFor([this] { return process.canReadLine() || !running(); }, kStartMs);
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return device.startsWith(QStringLiteral("/dev/"));
    }

    ~KlxSim()
    {
        if (!running())
            return;
        process.write("quit\n");
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }

    bool running() const { return process.state() != QProcess::NotRunning; }

    // A control command; true when klx-sim answered "ok".
    bool control(const QString &command)
    {
        process.write(command.toLocal8Bit() + '\n');
        QString last;
        waitFor(
            [&] {
                while (process.canReadLine()) {
                    last = QString::fromLocal8Bit(process.readLine()).trimmed();
                    if (last == QLatin1String("ok") || last.startsWith(QLatin1String("error")))
                        return true;
                }
                return !running();
            },
            kReplyMs);
        return last == QLatin1String("ok");
    }

    // Standard error so far (with --trace, every command heard).
    QString trace()
    {
        traced += QString::fromLocal8Bit(process.readAllStandardError());
        return traced;
    }

    QProcess process;
    QString device;
    QString traced;
};
