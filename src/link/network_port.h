#pragma once

#include "link/port.h"
#include "link/telnet_codec.h"
#include "link/telnet_options.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace klx {

// A device name that leads to a serial device server: "rfc2217://HOST:PORT" (Telnet Com Port
// Control: the line settings are set on the server) or "tcp://HOST:PORT" (raw bytes at the
// server's own speed).
struct NetworkAddress
{
    bool comPortControl = true;
    QString host;
    quint16 port = 0;
};
bool isNetworkDevice(const QString &device);
std::optional<NetworkAddress> parseNetworkDevice(const QString &device);

// A controller behind a serial device server, over TCP on the event loop. Every wait sleeps in
// the event loop as the link's waits do.
//
// Closing keeps the connection for kLingerMs: the speed hunting and "SCI" close and re-open
// the port at once, and a server frees its serial device only some time after a client has
// gone. A re-open within that time sets the new speed on the same connection.
class NetworkPort : public Port
{
    Q_OBJECT
public:
    static constexpr int kConnectMs = 5000;
    static constexpr int kNegotiateMs = 2000;
    static constexpr int kLingerMs = 1500;

    explicit NetworkPort(QObject *parent = nullptr);
    ~NetworkPort() override;

    PortError open(const QString &device, const QString &settings) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void discardInput() override { received_.clear(); }
    void discardOutput() override {}
    QByteArray readAll() override;
    bool write(const QByteArray &bytes) override;
    bool drain(int msecs) override;
    qint64 pendingOutput() const override;
    // A network device is not looked for on the network: connecting is left to the open.
    Presence probe(const QString &device) override;
    int roundTripMs() const override { return roundTripMs_; }
    QString speedChangeRefusal() const override;

    // Whether the open connection carries the line settings (false after a fallback to raw).
    bool comPortControl() const { return comPort_ == ComPort::Agreed; }

private:
    enum class ComPort
    {
        Asked,
        Agreed,
        Refused,
    };

    PortError connectTo(const NetworkAddress &address);
    void negotiate();
    PortError setLine(int baud);
    bool waitUntil(const std::function<bool()> &done, int ms);
    void dropConnection();
    void onReadyRead();
    void onGone();
    void answer(const telnet::Event &e);
    void negotiation(const telnet::Event &e);
    void noteDroppedSubnegotiations(int before);
    void sample(qint64 ms);
    PortError failure(OpenFailure f, int number, const QString &why) const;

    std::unique_ptr<QTcpSocket> socket_;
    telnet::Decoder decoder_;
    telnet::Options options_{{telnet::kBinary, telnet::kSuppressGoAhead, telnet::kComPort},
                             {telnet::kBinary, telnet::kSuppressGoAhead}};
    QTimer linger_;
    QString device_;
    NetworkAddress address_;
    bool open_ = false;
    bool telnet_ = false;
    ComPort comPort_ = ComPort::Asked;
    std::optional<quint32> baudReply_;
    QByteArray received_;
    int roundTripMs_ = 0;
    QString socketError_;
};

} // namespace klx
