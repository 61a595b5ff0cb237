#pragma once

#include "link/port.h"

#include <QPointer>

namespace klxsim {
class Controller;
}

namespace klx {

// The in-process simulated controller as a port. Written bytes reach the controller at the
// speed the port was opened with (a controller at another speed hears only noise); its
// replies arrive later through the event loop, like a device's. The controller belongs to
// the caller and must outlive the port's use of it.
class SimPort : public Port
{
    Q_OBJECT
public:
    static inline const QString kDeviceName = QStringLiteral("sim:controller");

    explicit SimPort(klxsim::Controller &controller, const QString &deviceName = kDeviceName,
                     QObject *parent = nullptr);

    PortError open(const QString &device, const QString &settings) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void discardInput() override { input_.clear(); }
    void discardOutput() override {}
    QByteArray readAll() override;
    bool write(const QByteArray &bytes) override;
    bool drain(int) override { return true; }
    Presence probe(const QString &device) override;

private:
    void onTransmit(const QByteArray &bytes);
    void onUnplugged();

    QPointer<klxsim::Controller> controller_;
    QString deviceName_;
    bool open_ = false;
    int baud_ = 0;
    QByteArray input_;
};

} // namespace klx
