/*
 * Puts a serial and a network port behind one Port. Both are created up front and their signals
 * are forwarded as this object's own. Each call goes to whichever one the last open picked. The
 * serial port is active until an open names a network device.
 */
#include "link/device_port.h"

#include "link/network_port.h"
#include "link/serial_port.h"

namespace klx {

DevicePort::DevicePort(QObject *parent)
    : Port(parent), serial_(std::make_unique<SerialPort>()),
      network_(std::make_unique<NetworkPort>())
{
    // Forwarding means listeners connected once to this port receive events from either kind.
    adopt(*serial_);
    adopt(*network_);
    active_ = serial_.get();
}

DevicePort::~DevicePort() = default;

void DevicePort::adopt(Port &port)
{
    connect(&port, &Port::commEvent, this, &Port::commEvent);
    connect(&port, &Port::deviceLost, this, &Port::deviceLost);
    connect(&port, &Port::notice, this, &Port::notice);
    connect(&port, &Port::traceNote, this, &Port::traceNote);
}

Port &DevicePort::pick(const QString &device)
{
    return isNetworkDevice(device) ? *network_ : *serial_;
}

PortError DevicePort::open(const QString &device, const QString &settings)
{
    Port &next = pick(device);
    // Switching kinds closes the other one first, so only one of them is ever open. Reopening the
    // same kind is left to that port's own open.
    if (&next != active_)
        active_->close();
    active_ = &next;
    return next.open(device, settings);
}

} // namespace klx
