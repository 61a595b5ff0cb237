/*
 * A self-pipe brings SIGINT, SIGTERM and SIGHUP into the Qt event loop: the handler writes one
 * byte, a socket notifier on the read end drains the pipe and emits stopRequested. The pipe and
 * handlers are shared by the whole process, so the destructor puts back default handling before it
 * closes the pipe.
 */
#include "stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace klxctl {

namespace {

int gPipe[2] = {-1, -1};

extern "C" void onSignal(int)
{
    const char c = 1;
    // write is one of the calls a signal handler may make; with a non-blocking pipe a full pipe
    // drops the byte instead of blocking.
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &c, 1);
}

void install(void (*handler)(int))
{
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // SIGHUP: the terminal or the remote login went away; a transfer ends as on Ctrl-C.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &sa, nullptr);
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::onPipe);
    install(onSignal);
}

StopSignals::~StopSignals()
{
    install(SIG_DFL);
    delete notifier_;
    for (int &fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void StopSignals::onPipe()
{
    char buffer[16];
    while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    requestStop();
}

void StopSignals::requestStop()
{
    received_ = true;
    emit stopRequested();
}

} // namespace klxctl
