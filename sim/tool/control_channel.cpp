/*
 * Turns standard input into line signals and SIGINT or SIGTERM into a Qt signal. Both are driven
 * by socket notifiers in the event loop, so nothing blocks or spins.
 */
#include "control_channel.h"

#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace klxsim::tool {

ControlChannel::ControlChannel(QObject *parent) : QObject(parent)
{
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readInput(); });
}

void ControlChannel::readInput()
{
    char buf[1024];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // End of input or a read error disables the notifier, which would otherwise keep firing, and
    // emits closed.
    if (n <= 0) {
        notifier_->setEnabled(false);
        emit closed();
        return;
    }
    pending_.append(buf, int(n));
    qsizetype end = -1;
    // A trailing partial line stays in pending_ until its newline arrives.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray text = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        emit line(QString::fromLocal8Bit(text));
    }
}

int StopSignals::pipe_[2] = {-1, -1};

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (::pipe(pipe_) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        if (::read(pipe_[0], &c, 1) == 1)
            emit stopRequested();
    });
    struct sigaction sa = {};
    sa.sa_handler = &StopSignals::handle;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

// The handler only writes one byte to the pipe; the notifier's slot reads it later in the event
// loop and emits stopRequested. pipe_ is static because the handler has no object.
void StopSignals::handle(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &c, 1);
}

} // namespace klxsim::tool
