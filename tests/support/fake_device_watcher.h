#pragma once

#include "link/device_watcher.h"

// Device arrival and removal on demand, with a fixed list of present devices.
class FakeDeviceWatcher : public klx::DeviceWatcher
{
public:
    QList<klx::SerialDevice> present;

    QList<klx::SerialDevice> enumerate() override { return present; }
    void arrive(const klx::SerialDevice &d) { emit arrived(d); }
    void remove(const QString &node) { emit removed(node); }
};
