#pragma once

#include "support/fake_port.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <utility>

// The register side of a controller behind a FakePort: 128 32-bit registers per axis,
// written by IXS (whole) and IHS (16-bit halves), read by IXR. A test can silence it, drop
// replies or delay them.
class RegisterFake
{
public:
    quint32 regs[2][128] = {};
    bool silent = false;
    int dropReplies = 0;  // the next n replies are not sent
    int delayMs = 0;      // replies come this late (0: through the event loop at once)
    QStringList commands; // every line received, in order
    // Each reply is held back and comes right after the next line arrives: the answer to a
    // first try then arrives while the second try waits, whatever the machine's load.
    bool answerOnResend = false;

    explicit RegisterFake(FakePort &port) : port_(port)
    {
        for (auto &axis : regs) {
            for (quint32 &r : axis)
                r = 0xFFFFFFFFu;
        }
        port.responder = [this](const QByteArray &line) { return answer(line); };
    }

    QStringList commandsStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : commands) {
            if (c.startsWith(prefix))
                out.append(c);
        }
        return out;
    }

private:
    QByteArray answer(const QByteArray &raw)
    {
        const QString line = QString::fromLatin1(raw);
        commands.append(line);
        const QByteArray reply = handle(line);
        if (reply.isEmpty() || silent)
            return {};
        if (dropReplies > 0) {
            --dropReplies;
            return {};
        }
        if (answerOnResend)
            return std::exchange(held_, reply);
        if (delayMs == 0)
            return reply;
        QTimer::singleShot(delayMs, &port_, [this, reply] { port_.feedNow(reply); });
        return {};
    }

    QByteArray handle(const QString &line)
    {
        static const QRegularExpression cmd(
            QStringLiteral("^(IXS|IHS|IXR) ([XY])([0-9A-F]+)(?:,([0-9A-F]+))?$"));
        const QRegularExpressionMatch m = cmd.match(line);
        if (!m.hasMatch())
            return {};
        const int axis = m.captured(2) == QLatin1String("X") ? 0 : 1;
        const int reg = m.captured(3).toInt(nullptr, 16);
        const quint32 value = m.captured(4).toUInt(nullptr, 16);
        if (m.captured(1) == QLatin1String("IXR"))
            return QStringLiteral("IXR %1%2,%3\r")
                .arg(m.captured(2), m.captured(3))
                .arg(regs[axis][reg & 0x7F], 8, 16, QLatin1Char('0'))
                .toUpper()
                .toLatin1();
        if (m.captured(1) == QLatin1String("IXS"))
            regs[axis][reg & 0x7F] = value;
        else
            writeHalf(axis, reg, quint16(value));
        return (line + QLatin1Char('\r')).toLatin1();
    }

    void writeHalf(int axis, int reg16, quint16 value)
    {
        quint32 &r = regs[axis][(reg16 / 2) & 0x7F];
        r = (reg16 % 2) ? (r & 0xFFFFu) | (quint32(value) << 16) : (r & 0xFFFF0000u) | value;
    }

    FakePort &port_;
    QByteArray held_;
};
