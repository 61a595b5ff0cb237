#pragma once

#include "link/port.h"

#include <memory>

namespace klx {

// The port of klx and klxctl: a serial device for a path, a device server for
// "rfc2217://HOST:PORT" and "tcp://HOST:PORT". Each open picks the kind by the device name,
// so a network device can stand in the port table like any path.
class DevicePort : public Port
{
    Q_OBJECT
public:
    explicit DevicePort(QObject *parent = nullptr);
    ~DevicePort() override;

    PortError open(const QString &device, const QString &settings) override;
    void close() override { active().close(); }
    bool isOpen() const override { return active().isOpen(); }
    void discardInput() override { active().discardInput(); }
    void discardOutput() override { active().discardOutput(); }
    QByteArray readAll() override { return active().readAll(); }
    bool write(const QByteArray &bytes) override { return active().write(bytes); }
    bool drain(int msecs) override { return active().drain(msecs); }
    qint64 pendingOutput() const override { return active().pendingOutput(); }
    void pollIncoming() override { active().pollIncoming(); }
    Presence probe(const QString &device) override { return pick(device).probe(device); }
    int roundTripMs() const override { return active().roundTripMs(); }
    QString speedChangeRefusal() const override { return active().speedChangeRefusal(); }

private:
    Port &pick(const QString &device);
    Port &active() const { return *active_; }
    void adopt(Port &port);

    std::unique_ptr<Port> serial_;
    std::unique_ptr<Port> network_;
    Port *active_ = nullptr;
};

} // namespace klx
