#pragma once

#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

// ser2net in the foreground on free localhost ports, bridging one serial device: one port
// speaks Telnet Com Port Control (RFC 2217), the other raw TCP at a fixed line setting.
class Ser2net
{
public:
    static constexpr int kStartMs = 20000;

    static QString program()
    {
        return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                              {QStringLiteral("/usr/sbin"),
                                               QStringLiteral("/usr/local/sbin"),
                                               QStringLiteral("/sbin")});
    }

    ~Ser2net() { stop(); }

    // `setting` such as "9600n81": the line the RFC 2217 port starts at and the raw port keeps.
    bool start(const QString &device, const QString &setting)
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
        if (rfc2217Port == 0 || rawPort == 0 || !f.open(QIODevice::WriteOnly))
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
        // Listening once its ports can no longer be taken.
        return waitFor(
                   [this] {
                       return process.state() == QProcess::NotRunning ||
                              (!canListen(rfc2217Port) && !canListen(rawPort));
                   },
                   kStartMs) &&
               process.state() == QProcess::Running;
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
    static bool canListen(quint16 port)
    {
        QTcpServer s;
        return s.listen(QHostAddress::LocalHost, port);
    }

    QTemporaryDir dir;
    QProcess process;
    quint16 rfc2217Port = 0;
    quint16 rawPort = 0;
};
