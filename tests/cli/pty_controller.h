#pragma once

#include "cli_process.h"

#include "sim/core/controller.h"

#include <QSocketNotifier>

#include <climits>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// The simulated controller in the test process, on a pseudo-terminal that klxctl opens as its
// device. Its replies pass through `reply`, so a test can garble or hold back some; the
// controller itself records every line it heard.
class PtyController
{
public:
    // The reply chunk about to be sent, and the last line the controller heard; returns what
    // is sent instead (empty: nothing).
    using ReplyFilter = std::function<QByteArray(const QByteArray &reply, const QString &heard)>;

    explicit PtyController(klxsim::Model model = klxsim::Model::QT850KW) : controller(model)
    {
        char name[PATH_MAX] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t); // no echo, no CR to LF before klxctl sets the port up
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(slave_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        device = QString::fromLocal8Bit(name);
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &controller,
                         [this] { readHost(); });
        QObject::connect(&controller, &klxsim::Controller::transmit, &controller,
                         [this](const QByteArray &bytes) { toHost(bytes); });
    }

    ~PtyController()
    {
        notifier_.reset();
        for (int fd : {master_, slave_}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    bool ok() const { return !device.isEmpty(); }

    // klxctl on this device, the test serving the controller meanwhile.
    CliResult run(const Klxctl &ctl, const QStringList &args)
    {
        QProcess p;
        ctl.prepare(p, QStringList{QStringLiteral("--device"), device} + args);
        QElapsedTimer clock;
        clock.start();
        p.start();
        p.closeWriteChannel();
        waitFor([&] { return p.state() == QProcess::NotRunning; }, Klxctl::kRunMs);
        return Klxctl::finish(p, clock);
    }

    klxsim::Controller controller;
    ReplyFilter reply;
    QString device;

private:
    void readHost()
    {
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            controller.receive(QByteArray(buffer, int(n)), controller.lineSpeed());
    }

    void toHost(QByteArray bytes)
    {
        if (reply) {
            const QStringList heard = controller.receivedLines();
            bytes = reply(bytes, heard.isEmpty() ? QString() : heard.last());
        }
        if (bytes.isEmpty())
            return;
        [[maybe_unused]] const ssize_t n =
            ::write(master_, bytes.constData(), size_t(bytes.size()));
    }

    int master_ = -1;
    int slave_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
