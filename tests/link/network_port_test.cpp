// The network port against a device server in the test: Com Port Control answered, refused
// or ignored, the connection refused or dropped.
#include "link/network_port.h"
#include "link/telnet_codec.h"
#include "support/qt_print.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace klx;
using namespace klx::telnet;

namespace {

enum class Behaviour
{
    ComPort, // agrees to Com Port Control and confirms every setting
    Refuse,  // answers DONT COM-PORT-OPTION
    Silent,  // a raw server: passes bytes, never answers
    Busy,    // says its serial port is in use and hangs up, as ser2net does
};

// A device server: records what it receives and answers as `behaviour` says.
class FakeServer : public QObject
{
public:
    explicit FakeServer(Behaviour b) : behaviour(b)
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *c = server.nextPendingConnection()) {
                ++connections;
                if (behaviour == Behaviour::Busy) {
                    c->write("Port already in use\r\n");
                    c->disconnectFromHost();
                    continue;
                }
                client = c;
                connect(c, &QTcpSocket::readyRead, this, [this, c] { take(c); });
            }
        });
    }

    QString device(const char *scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(QLatin1String(scheme))
            .arg(server.serverPort());
    }

    void take(QTcpSocket *c)
    {
        const QByteArray in = c->readAll();
        raw += in;
        if (behaviour == Behaviour::Silent) {
            data += in;
            return;
        }
        QList<Event> events;
        decoder.feed(in, data, events);
        for (const Event &e : events) {
            if (e.verb == kWill && e.option == kComPort)
                c->write(negotiation(behaviour == Behaviour::ComPort ? kDo : kDont, kComPort));
            if (e.verb == kSb && e.option == kComPort && !e.payload.isEmpty()) {
                const auto code = quint8(e.payload[0]);
                if (code == kSetBaudRate)
                    speeds.append(
                        int(comPortValue(QByteArray(1, char(101)) + e.payload.mid(1)).value_or(0)));
                QByteArray reply = e.payload;
                reply[0] = char(code + kServerReply);
                c->write(subnegotiation(kComPort, reply));
            }
        }
    }

    Behaviour behaviour;
    QTcpServer server;
    QTcpSocket *client = nullptr;
    Decoder decoder;
    int connections = 0;
    QByteArray raw;
    QByteArray data;
    QList<int> speeds;
};

struct Recorder
{
    explicit Recorder(NetworkPort &port)
    {
        QObject::connect(&port, &Port::notice, [this](const QString &t) { notices << t; });
        QObject::connect(&port, &Port::deviceLost, [this] { ++lost; });
    }
    QStringList notices;
    int lost = 0;
};

const QString k9600 = QStringLiteral("9600,n,8,1");
const QString k38400 = QStringLiteral("38400,n,8,1");

TEST(NetworkPort, SetsTheLineOnTheServerAndKeepsTheConnectionForTheNextSpeed)
{
    FakeServer server(Behaviour::ComPort);
    NetworkPort port;
    Recorder rec(port);
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    EXPECT_TRUE(port.comPortControl());
    EXPECT_TRUE(port.speedChangeRefusal().isEmpty());
    EXPECT_GE(port.roundTripMs(), 0);
    ASSERT_TRUE(port.write(QByteArray("VER\r") + char(0xFF)));
    ASSERT_TRUE(waitFor([&] { return server.data.endsWith(char(0xFF)); }));
    EXPECT_EQ(server.data, QByteArray("VER\r") + char(0xFF)); // 0xFF travelled doubled

    // The speed hunting closes and re-opens at once: same connection, new speed.
    port.close();
    EXPECT_FALSE(port.isOpen());
    ASSERT_TRUE(port.open(server.device("rfc2217"), k38400).ok());
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(server.speeds, (QList<int>{9600, 38400}));

    server.client->write("VER QT850KW\r");
    ASSERT_TRUE(waitFor([&] { return port.readAll() == "VER QT850KW\r"; }));
    EXPECT_TRUE(rec.notices.isEmpty());
}

TEST(NetworkPort, FallsBackToRawWhenTheServerDoesNotTakeComPortControl)
{
    for (const Behaviour b : {Behaviour::Refuse, Behaviour::Silent}) {
        const bool silent = b == Behaviour::Silent;
        SCOPED_TRACE(silent ? "silent" : "refusing");
        FakeServer server(b);
        NetworkPort port;
        Recorder rec(port);
        ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
        EXPECT_FALSE(port.comPortControl());
        ASSERT_EQ(rec.notices.size(), 1);
        EXPECT_TRUE(rec.notices[0].contains(silent ? "did not answer" : "refused"));
        EXPECT_TRUE(rec.notices[0].contains("raw TCP"));
        EXPECT_TRUE(port.speedChangeRefusal().contains("rfc2217://"));
        EXPECT_TRUE(server.speeds.isEmpty());
        server.data.clear();
        ASSERT_TRUE(port.write(QByteArray("A") + char(0xFF)));
        ASSERT_TRUE(waitFor([&] { return server.data.size() >= 2; }));
        // A raw server gets the bytes as they are; a telnet one still gets IAC doubled.
        EXPECT_EQ(server.data, QByteArray("A") + char(0xFF));
    }
}

TEST(NetworkPort, RawTcpTakesAnySpeedAndRefusesToChangeIt)
{
    FakeServer server(Behaviour::Silent);
    NetworkPort port;
    Recorder rec(port);
    ASSERT_TRUE(port.open(server.device("tcp"), k38400).ok());
    EXPECT_TRUE(rec.notices.isEmpty());
    EXPECT_TRUE(server.raw.isEmpty()); // no negotiation on a raw connection
    EXPECT_TRUE(port.speedChangeRefusal().contains("raw TCP"));
}

TEST(NetworkPort, RefusedConnectionEndsTheOpenWithItsCause)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    NetworkPort port;
    for (const char *scheme : {"rfc2217", "tcp"}) {
        const QString device =
            QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(closedPort);
        const PortError e = port.open(device, k9600);
        EXPECT_EQ(e.failure, OpenFailure::InvalidPortNumber) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(device)) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains("refused", Qt::CaseInsensitive))
            << e.description.toStdString();
        EXPECT_FALSE(port.isOpen());
    }
    const PortError bad = port.open(QStringLiteral("rfc2217://host-without-port"), k9600);
    EXPECT_EQ(bad.failure, OpenFailure::InvalidPortNumber);
}

TEST(NetworkPort, ServerHangingUpAtOnceEndsTheOpenAsADeviceInUse)
{
    FakeServer server(Behaviour::Busy);
    NetworkPort port;
    Recorder rec(port);
    const PortError e = port.open(server.device("rfc2217"), k9600);
    EXPECT_EQ(e.failure, OpenFailure::AlreadyOpen) << e.description.toStdString();
    EXPECT_TRUE(e.description.contains("in use by another client")) << e.description.toStdString();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("VER\r"));
    EXPECT_EQ(rec.lost, 0);
}

TEST(NetworkPort, ServerDroppingTheOpenConnectionIsALostDeviceOnce)
{
    FakeServer server(Behaviour::ComPort);
    NetworkPort port;
    Recorder rec(port);
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    server.client->abort();
    ASSERT_TRUE(waitFor([&] { return rec.lost > 0; }));
    runEvents(100);
    EXPECT_EQ(rec.lost, 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("VER\r"));

    // Dropped while closed (lingering): nothing to report; the next open connects anew.
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    port.close();
    server.client->abort();
    runEvents(100);
    EXPECT_EQ(rec.lost, 1);
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    EXPECT_EQ(server.connections, 3);
}

} // namespace
