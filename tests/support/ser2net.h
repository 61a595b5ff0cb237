#pragma once

#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

// ser2net in the foreground on free localhost ports, bridging one serial device: one port
// speaks Telnet Com Port Control (RFC 2217), the other raw TCP at a fixed line setting.
class Ser2net
{
public:
    static constexpr int kStartMs = 20000;
    static constexpr int kStartTries = 5;

    static QString program()
    {
        return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                              {QStringLiteral("/usr/sbin"),
                                               QStringLiteral("/usr/local/sbin"),
                                               QStringLiteral("/sbin")});
    }

    ~Ser2net() { stop(); }

    // `setting` such as "9600n81": the line the RFC 2217 port starts at and the raw port keeps.
    // A free port can be taken by another program before ser2net binds it: then again, on
    // other ports.
    bool start(const QString &device, const QString &setting)
    {
        for (int i = 0; i < kStartTries; ++i) {
            if (startOnce(device, setting))
                return true;
            stop();
        }
        return false;
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }

    QString rfc2217() const { return QStringLiteral("rfc2217://localhost:%1").arg(rfc2217Port); }
    QString raw() const { return QStringLiteral("tcp://localhost:%1").arg(rawPort); }

    static quint16 freePort()
    {
        QTcpServer s;
        return s.listen(QHostAddress::LocalHost) ? s.serverPort() : 0;
    }

    QTemporaryDir dir;
    QProcess process;
    QString log; // what ser2net printed
    quint16 rfc2217Port = 0;
    quint16 rawPort = 0;

private:
    bool startOnce(const QString &device, const QString &setting)
    {
        {
            // Both taken at once, so the two ports differ.
            QTcpServer a, b;
            if (!a.listen(QHostAddress::LocalHost) || !b.listen(QHostAddress::LocalHost))
                return false;
            rfc2217Port = a.serverPort();
            rawPort = b.serverPort();
        }
        const QString config = dir.filePath(QStringLiteral("ser2net.yaml"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const QString entry = QStringLiteral("connection: &%1\n"
                                             "  accepter: %2,localhost,%3\n"
                                             "  enable: on\n"
                                             "  connector: serialdev,%4,%5,local\n");
        f.write(entry.arg(QStringLiteral("rfc2217"), QStringLiteral("telnet(rfc2217),tcp"))
                    .arg(rfc2217Port)
                    .arg(device, setting)
                    .toUtf8());
        f.write(entry.arg(QStringLiteral("raw"), QStringLiteral("tcp"))
                    .arg(rawPort)
                    .arg(device, setting)
                    .toUtf8());
        f.close();
        process.setProgram(program());
        process.setArguments({QStringLiteral("-c"), config, QStringLiteral("-n"),
                              QStringLiteral("-d"), QStringLiteral("-P"),
                              dir.filePath(QStringLiteral("ser2net.pid"))});
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        // Listening once ser2net itself holds both ports.
        waitFor(
            [this] {
                log += QString::fromLocal8Bit(process.readAll());
                return process.state() == QProcess::NotRunning ||
                       log.contains(QStringLiteral("Unable to startup")) ||
                       (listens(rfc2217Port) && listens(rawPort));
            },
            kStartMs);
        return process.state() == QProcess::Running && listens(rfc2217Port) && listens(rawPort);
    }

    // Whether the ser2net process holds a listening socket on `port` (from /proc).
    bool listens(quint16 port) const
    {
        QSet<QString> inodes;
        for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            QFile f(QString::fromLatin1(table));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            f.readLine(); // the heading
            while (!f.atEnd()) {
                const QStringList fields =
                    QString::fromLatin1(f.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (fields.size() < 10 || fields[3] != QLatin1String("0A")) // LISTEN
                    continue;
                if (fields[1].section(QLatin1Char(':'), -1).toUInt(nullptr, 16) == port)
                    inodes.insert(QStringLiteral("socket:[%1]").arg(fields[9]));
            }
        }
        if (inodes.isEmpty())
            return false;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process.processId()));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (inodes.contains(fd.symLinkTarget().section(QLatin1Char('/'), -1)))
                return true;
        }
        return false;
    }
};
