#pragma once

#include "link/port.h"

#include <QSerialPort>

namespace klx {

// A real serial device on Qt Serial Port. Opening sets the speed, 8 data bits, no parity,
// 1 stop bit and no flow control; scanning only opens and closes the device node.
//
// Qt reports an unplugged device as a stream of ReadError (or ResourceError) while the port
// stays open: the port closes on the first one and reports deviceLost once.
class SerialPort : public Port
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    PortError open(const QString &device, const QString &settings) override;
    void close() override;
    bool isOpen() const override;
    void discardInput() override;
    void discardOutput() override;
    QByteArray readAll() override;
    bool write(const QByteArray &bytes) override;
    bool drain(int msecs) override;
    void pollIncoming() override;
    Presence probe(const QString &device) override;
    qint64 pendingOutput() const override;

private:
    void onError(QSerialPort::SerialPortError error);
    PortError openFailure(const QString &device) const;

    QSerialPort port_;
    QString device_;
};

} // namespace klx
