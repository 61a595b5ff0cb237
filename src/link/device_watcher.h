#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace klx {

// A serial device as the platform names it.
struct SerialDevice
{
    QString node;            // /dev/ttyUSB0
    QString stableName;      // its /dev/serial/by-id name where it has one, else the node
    int preferredNumber = 0; // ttyS<n> prefers COM<n+1>; 0 when no preference
};

// Arrival and removal of serial devices. The link maps them to port numbers through the
// port table; tests inject events through a fake.
class DeviceWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The serial devices present now.
    virtual QList<SerialDevice> enumerate() = 0;

signals:
    void arrived(const klx::SerialDevice &device);
    void removed(const QString &node);
};

// Decides whether a tty device is a serial port and how it is named. `hasParent` is false
// for virtual terminals and pseudo-terminals; `uartType` is the sysfs "type" of a serial
// core port ("0" for a port without a UART behind it; empty when absent); `devlinks` is
// udev's space-separated list of links.
std::optional<SerialDevice> classifyTty(const QString &node, bool hasParent,
                                        const QString &uartType, const QString &devlinks);

// libudev enumeration of the tty subsystem and its monitor, on the Qt event loop. It names
// the machine's own serial ports, which a port scan then probes: runs with --device, tests,
// screenshots and benchmarks must not create it.
class UdevDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    explicit UdevDeviceWatcher(QObject *parent = nullptr);
    ~UdevDeviceWatcher() override;

    QList<SerialDevice> enumerate() override;

private:
    void onMonitorReadable();

    struct udev *udev_ = nullptr;
    struct udev_monitor *monitor_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace klx
