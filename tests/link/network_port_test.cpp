// The network port against a device server in the test: Com Port Control answered, refused
// or ignored, the connection refused or dropped.
#include "link/network_port.h"
#include "link/telnet_codec.h"
#include "support/qt_print.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <sys/resource.h>

using namespace klx;
using namespace klx::telnet;

namespace {

enum class Behaviour
{
    ComPort, // agrees to Com Port Control and confirms every setting
    Refuse,  // answers DONT COM-PORT-OPTION
    Silent,  // a raw server: passes bytes, never answers
    Busy,    // says its serial port is in use and hangs up, as ser2net does
    Mirror,  // as ComPort, but wants every option on and asks again whatever it is told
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
                if (behaviour == Behaviour::Mirror)
                    c->write(negotiation(kDo, kBinary) + negotiation(kWill, kSuppressGoAhead) +
                             negotiation(kDo, 24) + negotiation(kWill, 1));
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
            if (e.verb != kSb) {
                ++negotiations;
                lastNegotiation.start();
            }
            if (behaviour == Behaviour::Mirror && e.verb != kSb) {
                c->write(negotiation(e.verb == kWill || e.verb == kWont ? kDo : kWill, e.option));
                continue;
            }
            if (e.verb == kWill && e.option == kComPort)
                c->write(negotiation(behaviour == Behaviour::ComPort ? kDo : kDont, kComPort));
            if (e.verb == kSb && e.option == kComPort && !e.payload.isEmpty() &&
                behaviour != Behaviour::Refuse) {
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
    int negotiations = 0; // WILL, WONT, DO and DONT received
    QElapsedTimer lastNegotiation;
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

// AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the resident size
// says nothing of what the port holds there; the codec's own bound is tested without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeTells = false;
#else
constexpr bool kResidentSizeTells = true;
#endif

long maxResidentKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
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

// A server that answers every WILL and WONT with DO and every DO and DONT with WILL, and
// asks for options this side refuses: the answers stay few and stop, and the line still
// works.
TEST(NetworkPort, NegotiationWithAServerThatAlwaysAsksAgainEnds)
{
    FakeServer server(Behaviour::Mirror);
    NetworkPort port;
    QStringList notes;
    QObject::connect(&port, &Port::traceNote,
                     [&](const QString &, const QString &detail) { notes << detail; });
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    EXPECT_TRUE(port.comPortControl());
    EXPECT_EQ(server.speeds, QList<int>{9600});
    // Quiet for half a second: the negotiation is over (a ping-pong never is).
    ASSERT_TRUE(waitFor(
        [&] { return server.lastNegotiation.isValid() && server.lastNegotiation.elapsed() > 500; },
        10000))
        << server.negotiations << " negotiations";
    // The refused terminal type and echo use up their answers; the others take one each.
    EXPECT_LE(server.negotiations, 2 * Options::kAnswersPerOption + 3);
    EXPECT_EQ(notes.size(), 2) << notes.join('\n').toStdString();
    ASSERT_TRUE(port.write("VER\r"));
    ASSERT_TRUE(waitFor([&] { return server.data.endsWith("VER\r"); }));
}

// A subnegotiation that never ends neither fills the memory nor swallows the replies: it is
// dropped at its bound, the trace is told, and the replies behind it are read.
TEST(NetworkPort, EndlessSubnegotiationIsDroppedAndTheRepliesGoOn)
{
    constexpr qint64 kStream = 48 * 1024 * 1024;
    FakeServer server(Behaviour::ComPort);
    NetworkPort port;
    QStringList notes;
    QObject::connect(&port, &Port::traceNote,
                     [&](const QString &, const QString &detail) { notes << detail; });
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    qint64 received = 0;
    QByteArray tail;
    QObject::connect(&port, &Port::commEvent, [&] {
        const QByteArray in = port.readAll();
        received += in.size();
        tail = (tail + in).right(64);
    });
    const long rssBeforeKb = maxResidentKb();
    QTcpSocket *c = server.client;
    c->write(QByteArray("\xFF\xFA\x2C", 3));
    const QByteArray chunk(256 * 1024, 'x');
    qint64 sent = 0;
    const auto more = [&] {
        while (sent < kStream && c->bytesToWrite() < 2 * chunk.size()) {
            c->write(chunk);
            sent += chunk.size();
        }
        if (sent >= kStream && !tail.endsWith("VER QT850KW\r"))
            c->write("\rVER QT850KW\r");
    };
    QObject::connect(c, &QTcpSocket::bytesWritten, more);
    more();
    ASSERT_TRUE(waitFor([&] { return tail.endsWith("VER QT850KW\r"); }, 60000))
        << received << " bytes read";
    EXPECT_GE(received, kStream - Decoder::kMaxSubnegotiation);
    if (kResidentSizeTells) {
        EXPECT_LT(maxResidentKb() - rssBeforeKb, kStream / 1024 / 2);
    }
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("longer than 4096 bytes")) << notes[0].toStdString();
}

// A server that refuses Com Port Control and asks for it later, amid other negotiation,
// without taking its commands: the connection stays raw, so re-opening it (the speed hunt
// and the identification's tries do) does not wait for a speed that is never confirmed.
TEST(NetworkPort, ComPortControlRefusedOnOpenStaysOffWhateverTheServerAsksLater)
{
    FakeServer server(Behaviour::Refuse);
    NetworkPort port;
    Recorder rec(port);
    ASSERT_TRUE(port.open(server.device("rfc2217"), k9600).ok());
    ASSERT_FALSE(port.comPortControl());
    server.client->write(negotiation(kDo, kComPort) + negotiation(kWill, kBinary) + "X");
    ASSERT_TRUE(waitFor([&] { return port.readAll() == "X"; }));
    port.close();
    for (const QString &speed : {k9600, k38400}) {
        const PortError e = port.open(server.device("rfc2217"), speed);
        EXPECT_TRUE(e.ok()) << e.number << " " << e.description.toStdString();
        EXPECT_FALSE(port.comPortControl());
        port.close();
    }
    EXPECT_EQ(server.connections, 1);
    EXPECT_TRUE(server.speeds.isEmpty());
}

} // namespace
