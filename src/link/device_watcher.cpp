/*
 * Finds the machine's serial ports through libudev. enumerate scans the tty subsystem, and a
 * netlink monitor watched by a QSocketNotifier reports later arrivals and removals as signals.
 * describe reduces each udev device to its node, a parent flag, the "type" attribute and DEVLINKS.
 * classifyTty decides from these strings alone, so the rules can be exercised without udev. If
 * udev cannot be created, enumerate finds nothing and no events arrive. If only the monitor fails,
 * enumerate still works.
 */
#include "link/device_watcher.h"

#include <QRegularExpression>
#include <QSocketNotifier>

#include <libudev.h>

namespace klx {

std::optional<SerialDevice> classifyTty(const QString &node, bool hasParent,
                                        const QString &uartType, const QString &devlinks)
{
    // Virtual terminals, pseudo-terminals and devices without a node are no serial ports.
    if (node.isEmpty() || !hasParent)
        return std::nullopt;
    static const QRegularExpression legacy(QStringLiteral("^/dev/ttyS(\\d+)$"));
    const QRegularExpressionMatch m = legacy.match(node);
    if (m.hasMatch() && uartType.trimmed() == QLatin1String("0"))
        return std::nullopt; // a serial core port without a UART
    SerialDevice d{node, node, 0};
    // ttyS3 gives preferredNumber 4, that is COM4.
    if (m.hasMatch())
        d.preferredNumber = m.captured(1).toInt() + 1;
    // The first by-id link wins. Without one, stableName stays the node.
    for (const QString &link : devlinks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (link.startsWith(QLatin1String("/dev/serial/by-id/"))) {
            d.stableName = link;
            break;
        }
    }
    return d;
}

static std::optional<SerialDevice> describe(struct udev_device *dev)
{
    const char *node = udev_device_get_devnode(dev);
    const char *type = udev_device_get_sysattr_value(dev, "type");
    // Absent values come back as null pointers and become empty strings, so a ttyS without a
    // "type" attribute is kept.
    const char *links = udev_device_get_property_value(dev, "DEVLINKS");
    return classifyTty(QString::fromLocal8Bit(node), udev_device_get_parent(dev) != nullptr,
                       QString::fromLocal8Bit(type), QString::fromLocal8Bit(links));
}

UdevDeviceWatcher::UdevDeviceWatcher(QObject *parent) : DeviceWatcher(parent)
{
    udev_ = udev_new();
    if (!udev_)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_)
        return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0)
        return;
    // The notifier exists only when every setup step succeeded.
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevDeviceWatcher::onMonitorReadable);
}

UdevDeviceWatcher::~UdevDeviceWatcher()
{
    // The notifier is deleted before the monitor that owns its descriptor is released.
    delete notifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

QList<SerialDevice> UdevDeviceWatcher::enumerate()
{
    QList<SerialDevice> found;
    if (!udev_)
        return found;
    struct udev_enumerate *e = udev_enumerate_new(udev_);
    udev_enumerate_add_match_subsystem(e, "tty");
    udev_enumerate_scan_devices(e);
    struct udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
    {
        struct udev_device *dev =
            udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (!dev)
            continue;
        if (const auto d = describe(dev))
            found.append(*d);
        // Each device object is released after it has been described, and the enumeration is
        // released after the loop.
        udev_device_unref(dev);
    }
    udev_enumerate_unref(e);
    return found;
}

void UdevDeviceWatcher::onMonitorReadable()
{
    struct udev_device *dev = udev_monitor_receive_device(monitor_);
    if (!dev)
        return;
    const QString action = QString::fromLatin1(udev_device_get_action(dev));
    const QString node = QString::fromLocal8Bit(udev_device_get_devnode(dev));
    if (action == QLatin1String("add")) {
        if (const auto d = describe(dev))
            emit arrived(*d);
    } else if (action == QLatin1String("remove") && !node.isEmpty()) {
        emit removed(node);
    }
    udev_device_unref(dev);
}

} // namespace klx
