#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

#include <functional>

// Waits in the event loop until cond holds or timeoutMs passed; never spins.
inline bool waitUntil(const std::function<bool()> &cond, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!cond()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// klx-sim as a child process: its device path, its control channel, and a serial port
// opened on the device like the application opens one.
class SimProcess
{
public:
    static constexpr int kStartMs = 20000;
    static constexpr int kReplyMs = 3000;

    // The build's klx-sim: under KLX_BINARY_DIR, else beside the tests' own folder.
    static QString program()
    {
        QString dir = qEnvironmentVariable("KLX_BINARY_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        return dir + QStringLiteral("/sim/klx-sim");
    }

    bool start(const QStringList &args = {})
    {
        process.setProgram(program());
        process.setArguments(args);
        process.setReadChannel(QProcess::StandardOutput);
        process.start();
        if (!waitUntil(
                [this] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
                kStartMs))
            return false;
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return device.startsWith(QStringLiteral("/dev/"));
    }

    ~SimProcess()
    {
        port.close();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
            process.waitForFinished(5000);
        }
    }

    // A control command; returns the lines it printed, the last being "ok" or "error: ...".
    QStringList control(const QString &command)
    {
        process.write(command.toLocal8Bit() + '\n');
        QStringList lines;
        waitUntil(
            [&] {
                while (process.canReadLine()) {
                    lines.append(QString::fromLocal8Bit(process.readLine()).trimmed());
                    if (lines.last() == QLatin1String("ok") ||
                        lines.last().startsWith(QLatin1String("error")))
                        return true;
                }
                return process.state() == QProcess::NotRunning;
            },
            kReplyMs);
        return lines;
    }

    bool openPort(int baud = 9600)
    {
        port.close();
        port.setPortName(device);
        port.setBaudRate(baud);
        return port.open(QIODevice::ReadWrite);
    }

    // Sends a command line and returns the first reply line (without CR), or empty.
    QByteArray ask(const QByteArray &command, int timeoutMs = 500)
    {
        port.clear();
        port.readAll();
        buffer.clear();
        port.write(command + '\r');
        waitUntil(
            [&] {
                buffer += port.readAll();
                return buffer.contains('\r');
            },
            timeoutMs);
        const qsizetype cr = buffer.indexOf('\r');
        return cr < 0 ? QByteArray() : buffer.left(cr);
    }

    QProcess process;
    QString device;
    QSerialPort port;
    QByteArray buffer;
};
