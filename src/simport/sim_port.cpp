/*
 * Stands in for a serial device by passing bytes to a simulated controller in the same process.
 * Writes call the controller's receive with the baud set at open. Its transmit signal fills input_
 * for readAll, and its unplug signal closes the port and reports the device lost.
 */
#include "simport/sim_port.h"

#include "sim/core/controller.h"

namespace klx {

SimPort::SimPort(klxsim::Controller &controller, const QString &deviceName, QObject *parent)
    : Port(parent), controller_(&controller), deviceName_(deviceName)
{
    connect(&controller, &klxsim::Controller::transmit, this, &SimPort::onTransmit);
    connect(&controller, &klxsim::Controller::unplugged, this, &SimPort::onUnplugged);
}

PortError SimPort::open(const QString &device, const QString &settings)
{
    if (open_)
        return {OpenFailure::AlreadyOpen, kErrAlreadyOpen, QStringLiteral("Port already open")};
    if (probe(device) == Presence::Absent) {
        return {OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
                QStringLiteral("No such device: %1").arg(device)};
    }
    // A setting with no usable speed gives 0 and fails the open.
    baud_ = baudFromSettings(settings);
    if (baud_ == 0) {
        return {OpenFailure::InvalidSetting, kErrInvalidSetting,
                QStringLiteral("Invalid port setting: %1").arg(settings)};
    }
    open_ = true;
    input_.clear();
    return {};
}

void SimPort::close()
{
    open_ = false;
    input_.clear();
}

QByteArray SimPort::readAll()
{
    QByteArray b;
    // Swapping hands over the buffered bytes and leaves input_ empty for the next replies.
    b.swap(input_);
    return b;
}

bool SimPort::write(const QByteArray &bytes)
{
    if (!open_ || !controller_)
        return false;
    controller_->receive(bytes, baud_);
    return true;
}

Presence SimPort::probe(const QString &device)
{
    if (device != deviceName_ || !controller_ || controller_->isUnplugged())
        return Presence::Absent;
    return Presence::Present;
}

void SimPort::onTransmit(const QByteArray &bytes)
{
    // Bytes sent while closed are dropped.
    if (!open_)
        return;
    input_ += bytes;
    emit commEvent(CommEvent::Receive);
}

void SimPort::onUnplugged()
{
    if (!open_)
        return;
    // Closing first makes isOpen false before deviceLost is handled.
    close();
    emit deviceLost();
}

} // namespace klx
