#include "link/wire_trace_file.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klx {

namespace {

QString reason(const QString &path, int error)
{
    // A FIFO opened without blocking has no reader: say so in words.
    struct stat node = {};
    if (error == ENXIO && ::stat(path.toLocal8Bit().constData(), &node) == 0 &&
        S_ISFIFO(node.st_mode))
        return QStringLiteral("no program reads from the pipe");
    return QString::fromLocal8Bit(std::strerror(error));
}

// write() with SIGPIPE held back: a pipe whose reader went away gives EPIPE to this call
// instead of ending the program. A SIGPIPE raised here is taken back; one that was already
// pending (from elsewhere) is left.
ssize_t writeWithoutSigpipe(int fd, const char *data, size_t size)
{
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    sigset_t pending;
    ::sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n = 0;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        const timespec none{};
        while (::sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

} // namespace

WireTraceFile::WireTraceFile(WireTrace &trace, const QString &path, QObject *parent)
    : QObject(parent), trace_(trace), path_(path)
{
    if (!open(path))
        return;
    // The first line says what wrote the trace; a target that takes nothing fails here,
    // before anything has gone over the wire.
    WireEntry first;
    first.timeNs = trace_.nowNs();
    first.bps = trace_.speed();
    first.text = QStringLiteral("trace begins");
    first.detail = (QCoreApplication::applicationName() + QLatin1Char(' ') +
                    QCoreApplication::applicationVersion())
                       .trimmed();
    if (!writeLine(first)) {
        stop(errno);
        return;
    }
    sink_ = trace_.addSink([this](const WireEntry &e) { write(e); });
}

WireTraceFile::~WireTraceFile()
{
    if (sink_)
        trace_.removeSink(sink_);
    if (ownsFd_ && fd_ >= 0)
        ::close(fd_);
}

bool WireTraceFile::open(const QString &path)
{
    if (path == QLatin1String("-")) {
        fd_ = STDERR_FILENO;
        return true;
    }
    // Without blocking: opening a FIFO that no program reads fails at once (ENXIO) instead
    // of waiting for a reader. Writes then block again, as a pipe's writer should.
    fd_ = ::open(path.toLocal8Bit().constData(),
                 O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) {
        stop(errno);
        return false;
    }
    ownsFd_ = true;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool WireTraceFile::writeLine(const WireEntry &e)
{
    const QByteArray bytes = (formatWireLine(e) + QLatin1Char('\n')).toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            writeWithoutSigpipe(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

void WireTraceFile::write(const WireEntry &e)
{
    if (fd_ < 0 || writeLine(e))
        return;
    stop(errno);
    emit failed(error_);
}

void WireTraceFile::stop(int error)
{
    error_ = QStringLiteral("cannot write the trace to %1: %2").arg(path_, reason(path_, error));
    if (ownsFd_ && fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
}

} // namespace klx
