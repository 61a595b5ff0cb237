#pragma once

#include "link/port.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// A port for unit tests: feeds input, captures writes, answers written lines through a
// script, refuses opens, stalls the send buffer and raises every event of the port.
class FakePort : public klx::Port
{
public:
    // Devices that exist; a device not listed is absent.
    QHash<QString, klx::Presence> devices;
    // Failures for the next opens, in order; an empty queue opens.
    std::deque<klx::PortError> openFailures;
    // Answers a written line (without CR); the answer arrives through the event loop.
    std::function<QByteArray(const QByteArray &line)> responder;
    bool drainSucceeds = true;
    int roundTrip = 0;    // what roundTripMs() reports
    QString speedRefusal; // what speedChangeRefusal() reports

    QStringList opens;        // "device|settings" of every successful open
    QList<QByteArray> writes; // every write as given
    QStringList probes;       // devices probed
    int closes = 0;
    int drains = 0;
    int discardsIn = 0;

    klx::PortError open(const QString &device, const QString &settings) override
    {
        if (!openFailures.empty()) {
            const klx::PortError e = openFailures.front();
            openFailures.pop_front();
            return e;
        }
        if (devices.value(device, klx::Presence::Absent) == klx::Presence::Absent)
            return {klx::OpenFailure::InvalidPortNumber, klx::kErrInvalidPortNumber,
                    QStringLiteral("No such device: %1").arg(device)};
        opens.append(device + QLatin1Char('|') + settings);
        open_ = true;
        return {};
    }
    void close() override
    {
        if (open_)
            ++closes;
        open_ = false;
        input_.clear();
    }
    bool isOpen() const override { return open_; }
    void discardInput() override
    {
        ++discardsIn;
        input_.clear();
    }
    void discardOutput() override {}
    QByteArray readAll() override
    {
        QByteArray b;
        b.swap(input_);
        return b;
    }
    bool write(const QByteArray &bytes) override
    {
        if (!open_)
            return false;
        writes.append(bytes);
        answer(bytes);
        return true;
    }
    bool drain(int) override
    {
        ++drains;
        return drainSucceeds;
    }
    void pollIncoming() override
    {
        if (late_.isEmpty())
            return;
        input_ += late_;
        late_.clear();
        emit commEvent(klx::CommEvent::Receive);
    }
    klx::Presence probe(const QString &device) override
    {
        probes.append(device);
        return devices.value(device, klx::Presence::Absent);
    }

    int roundTripMs() const override { return roundTrip; }
    QString speedChangeRefusal() const override { return speedRefusal; }

    // Input arriving now: the receive event is raised at once.
    void feedNow(const QByteArray &bytes)
    {
        if (!open_)
            return;
        input_ += bytes;
        emit commEvent(klx::CommEvent::Receive);
    }
    // Input arriving through the event loop, like a real port's.
    void feed(const QByteArray &bytes)
    {
        QTimer::singleShot(0, this, [this, bytes] {
            if (open_)
                feedNow(bytes);
        });
    }
    // Input that has arrived but is reported only when the link polls for it.
    void feedUnreported(const QByteArray &bytes) { late_ += bytes; }
    void raise(klx::CommEvent code) { emit commEvent(code); }
    void unplug()
    {
        close();
        emit deviceLost();
    }

    // The written lines without their CR.
    QStringList writtenLines() const
    {
        QStringList lines;
        for (const QByteArray &w : writes)
            lines.append(QString::fromLatin1(w).remove(QLatin1Char('\r')));
        return lines;
    }

private:
    void answer(const QByteArray &bytes)
    {
        if (!responder)
            return;
        const QByteArray reply = responder(QByteArray(bytes).replace('\r', ""));
        if (!reply.isEmpty())
            feed(reply);
    }

    bool open_ = false;
    QByteArray input_;
    QByteArray late_;
};
