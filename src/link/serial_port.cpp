#include "link/serial_port.h"

#include "link/device_access.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace klx {

SerialPort::SerialPort(QObject *parent) : Port(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit commEvent(CommEvent::Receive); });
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort()
{
    port_.close();
}

static PortError noDevice(const QString &device)
{
    return {OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
            QStringLiteral("No such device: %1").arg(device)};
}

PortError SerialPort::open(const QString &device, const QString &settings)
{
    const int baud = baudFromSettings(settings);
    if (baud == 0) {
        return {OpenFailure::InvalidSetting, kErrInvalidSetting,
                QStringLiteral("Invalid port setting: %1").arg(settings)};
    }
    if (port_.isOpen())
        return {OpenFailure::AlreadyOpen, kErrAlreadyOpen, QStringLiteral("Port already open")};
    if (!QFileInfo::exists(device))
        return noDevice(device);
    // The lock file is named after the device path: a symbolic link (a /dev/serial/by-id
    // name, a link of one's own) would get a lock of its own, and as root the exclusive
    // mode of the first opener does not keep a second one out. The real path locks the
    // device itself.
    const QString real = QFileInfo(device).canonicalFilePath();
    port_.setPortName(real.isEmpty() ? device : real);
    if (!port_.open(QIODevice::ReadWrite))
        return openFailure(device);
    device_ = device;
    const bool set = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
                     port_.setParity(QSerialPort::NoParity) &&
                     port_.setStopBits(QSerialPort::OneStop) &&
                     port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        port_.close();
        return {OpenFailure::InvalidSetting, kErrInvalidSetting,
                QStringLiteral("%1 does not take the setting %2").arg(device, settings)};
    }
    return {};
}

PortError SerialPort::openFailure(const QString &device) const
{
    const QString why = port_.errorString();
    switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
        return noDevice(device);
    case QSerialPort::PermissionError:
        // Qt says PermissionError for a held lock as well; the node's access rights tell.
        if (::access(device.toLocal8Bit().constData(), R_OK | W_OK) != 0)
            return {OpenFailure::NoPermission, kErrNoPermission, noPermissionMessage(device)};
        return {OpenFailure::AlreadyOpen, kErrAlreadyOpen,
                QStringLiteral("%1 is in use by another program").arg(device)};
    case QSerialPort::OpenError:
        return {OpenFailure::AlreadyOpen, kErrAlreadyOpen, QStringLiteral("Port already open")};
    default:
        return {OpenFailure::Other, kErrOther, QStringLiteral("%1: %2").arg(device, why)};
    }
}

void SerialPort::close()
{
    if (port_.isOpen())
        port_.close();
}

bool SerialPort::isOpen() const
{
    return port_.isOpen();
}

void SerialPort::discardInput()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
}

void SerialPort::discardOutput()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
}

QByteArray SerialPort::readAll()
{
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

bool SerialPort::write(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    // A command line goes to the driver at once. Writing the descriptor directly spares
    // Qt's write notifier two wake-ups per command; Qt's buffer takes what does not fit.
    qsizetype done = 0;
    if (port_.bytesToWrite() == 0) {
        const ssize_t n = ::write(port_.handle(), bytes.constData(), size_t(bytes.size()));
        done = n > 0 ? n : 0;
    }
    if (done == bytes.size())
        return true;
    if (port_.write(bytes.constData() + done, bytes.size() - done) != bytes.size() - done)
        return false;
    port_.flush();
    return true;
}

qint64 SerialPort::pendingOutput() const
{
    if (!port_.isOpen())
        return 0;
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return port_.bytesToWrite() + queued;
}

bool SerialPort::drain(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (port_.isOpen() && port_.bytesToWrite() > 0 && !deadline.hasExpired())
        port_.waitForBytesWritten(int(deadline.remainingTime()));
    return port_.bytesToWrite() == 0;
}

void SerialPort::pollIncoming()
{
    if (port_.isOpen())
        port_.waitForReadyRead(0);
}

Presence SerialPort::probe(const QString &device)
{
    // Open and close only: no line settings are touched and nothing is written.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return Presence::Present;
    }
    return errno == EBUSY || errno == EACCES || errno == EPERM ? Presence::InUse : Presence::Absent;
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!port_.isOpen())
        return;
    port_.close();
    emit deviceLost();
}

} // namespace klx
