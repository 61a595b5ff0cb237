#pragma once

#include "sim/core/controller.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

// A controller on a virtual clock with everything it sends collected.
class SimFixture
{
public:
    explicit SimFixture(klxsim::Model model = klxsim::Model::QT850KW)
        : ctl(std::make_unique<klxsim::Controller>(model, &clock))
    {
        QObject::connect(ctl.get(), &klxsim::Controller::transmit,
                         [this](const QByteArray &b) { sent += b; });
    }

    // Sends one command at 9600 (or baud) and returns the reply lines that come back
    // within waitMs, without their CR.
    QList<QByteArray> ask(const QByteArray &command, qint64 waitMs = 20, int baud = 9600)
    {
        sent.clear();
        ctl->receive(command + '\r', baud);
        clock.advance(waitMs);
        return lines();
    }

    QByteArray askOne(const QByteArray &command)
    {
        const QList<QByteArray> l = ask(command);
        return l.size() == 1 ? l.first() : QByteArray("<" + QByteArray::number(l.size()) + ">");
    }

    void send(const QByteArray &command)
    {
        ctl->receive(command + '\r', 9600);
        clock.advance(1);
    }

    QList<QByteArray> lines() const
    {
        QList<QByteArray> out = sent.split('\r');
        out.removeLast(); // after the last CR
        return out;
    }

    klxsim::VirtualClock clock;
    std::unique_ptr<klxsim::Controller> ctl;
    QByteArray sent;
};
