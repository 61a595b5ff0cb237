/*
 * Carries a controller's serial byte stream over TCP to a device server, either raw or as Telnet
 * with Com Port Control. open parses the device name, connects or reuses a connection still
 * lingering for the same device, negotiates Com Port Control for rfc2217 names, then sends the
 * line settings and checks the speed the server confirms. Socket data passes through the Telnet
 * decoder; option events are answered, and plain data collects in received_ and raises
 * commEvent(Receive). close only starts the linger timer; dropConnection releases the socket.
 * Every wait spins the event loop, so socket signals are handled while open blocks.
 */
#include "link/network_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace klx {

namespace {

const QString kRfc2217 = QStringLiteral("rfc2217://");
const QString kTcp = QStringLiteral("tcp://");

} // namespace

bool isNetworkDevice(const QString &device)
{
    return device.startsWith(kRfc2217, Qt::CaseInsensitive) ||
           device.startsWith(kTcp, Qt::CaseInsensitive);
}

std::optional<NetworkAddress> parseNetworkDevice(const QString &device)
{
    static const QRegularExpression form(
        QStringLiteral("^(rfc2217|tcp)://(\\[[^\\]]+\\]|[^:/\\[\\]]+):([0-9]{1,5})/?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(device);
    if (!m.hasMatch())
        return std::nullopt;
    // Five digits can reach 99999, so the range is checked apart from the pattern, and 0 is
    // refused too.
    const int port = m.captured(3).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    QString host = m.captured(2);
    // Strips the brackets, so "[::1]" becomes "::1".
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    return NetworkAddress{m.captured(1).compare(QLatin1String("rfc2217"), Qt::CaseInsensitive) == 0,
                          host, quint16(port)};
}

NetworkPort::NetworkPort(QObject *parent) : Port(parent)
{
    linger_.setSingleShot(true);
    connect(&linger_, &QTimer::timeout, this, &NetworkPort::dropConnection);
}

NetworkPort::~NetworkPort()
{
    // Cutting the connections to this port first keeps signals raised by abort from reaching
    // onGone during destruction.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

PortError NetworkPort::failure(OpenFailure f, int number, const QString &why) const
{
    return {f, number, QStringLiteral("%1: %2").arg(device_, why)};
}

PortError NetworkPort::open(const QString &device, const QString &settings)
{
    // The settings are checked first, so a bad settings text fails even on a port that is already
    // open.
    const int baud = baudFromSettings(settings);
    if (baud == 0) {
        return {OpenFailure::InvalidSetting, kErrInvalidSetting,
                QStringLiteral("Invalid port setting: %1").arg(settings)};
    }
    if (open_)
        return {OpenFailure::AlreadyOpen, kErrAlreadyOpen, QStringLiteral("Port already open")};
    const std::optional<NetworkAddress> address = parseNetworkDevice(device);
    if (!address) {
        return {OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
                QStringLiteral("Not a network device (rfc2217://HOST:PORT or tcp://HOST:PORT): %1")
                    .arg(device)};
    }
    // A pending linger must not drop the connection this open is about to reuse or replace.
    linger_.stop();
    // Reuse needs the identical device text and a live connection; the Telnet and Com Port state
    // of the earlier open then carries over.
    const bool reuse =
        socket_ && device == device_ && socket_->state() == QAbstractSocket::ConnectedState;
    if (!reuse) {
        dropConnection();
        device_ = device;
        address_ = *address;
        if (PortError e = connectTo(*address); !e.ok())
            return e;
        if (address->comPortControl)
            negotiate();
        // A server that disconnects during negotiate leaves socket_ empty through onGone and
        // dropConnection.
        if (!socket_) {
            // ser2net closes at once when its serial device is held by another client.
            return failure(OpenFailure::AlreadyOpen, kErrAlreadyOpen,
                           QStringLiteral("the server closed the connection at once (is its "
                                          "serial port in use by another client?)"));
        }
    }
    // Only an agreed Com Port Control sends the speed; on a raw connection the requested speed is
    // neither sent nor checked.
    if (comPortControl()) {
        if (PortError e = setLine(baud); !e.ok()) {
            // A refused or unconfirmed speed drops the connection, so the next open connects
            // afresh.
            dropConnection();
            return e;
        }
    }
    received_.clear();
    open_ = true;
    return {};
}

PortError NetworkPort::connectTo(const NetworkAddress &address)
{
    // A fresh socket gets fresh decoder and option state, so nothing negotiated with an earlier
    // server carries over.
    socket_ = std::make_unique<QTcpSocket>();
    decoder_.reset();
    options_.reset();
    telnet_ = address.comPortControl;
    comPort_ = ComPort::Asked;
    roundTripMs_ = 0;
    socketError_.clear();
    QTcpSocket *socket = socket_.get();
    connect(socket, &QTcpSocket::readyRead, this, &NetworkPort::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &NetworkPort::onGone);
    // An error while connecting, or one that ends the connection, counts as the socket going; on a
    // connected socket it is only recorded.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        socketError_ = socket->errorString();
        if (socket->state() != QAbstractSocket::ConnectedState)
            onGone();
    });
    QElapsedTimer clock;
    clock.start();
    socket->connectToHost(address.host, address.port);
    const auto connected = [this] {
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    };
    // The wait also ends once onGone has released the socket, so a refused connection does not
    // wait out kConnectMs.
    waitUntil([&] { return connected() || !socket_; }, kConnectMs);
    if (!connected()) {
        // With no socket error after 5000 ms the reason reads "no connection within 5 s".
        const QString why = socketError_.isEmpty()
                                ? QStringLiteral("no connection within %1 s").arg(kConnectMs / 1000)
                                : socketError_;
        dropConnection();
        // Another speed or another try would meet the same server: the hunt ends here.
        return failure(OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
                       QStringLiteral("cannot connect: %1").arg(why));
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The connect time is the first round-trip sample.
    sample(clock.elapsed());
    return {};
}

void NetworkPort::negotiate()
{
    // The answer arrives through negotiation, which moves comPort_ away from Asked.
    socket_->write(options_.offer(telnet::kComPort));
    waitUntil([this] { return comPort_ != ComPort::Asked || !socket_; }, kNegotiateMs);
    // Decided for this connection: a server that asks again later (a storm of negotiation)
    // must not switch Com Port Control back on, where the next open would wait in vain for
    // the speed to be confirmed.
    options_.stopAccepting(telnet::kComPort);
    if (!socket_ || comPort_ == ComPort::Agreed)
        return;
    // A server without Com Port Control still passes data: use it as a raw connection.
    const bool silent = comPort_ == ComPort::Asked;
    comPort_ = ComPort::Refused;
    telnet_ = silent ? false : telnet_;
    emit notice(
        QStringLiteral("%1: the server %2 the RFC 2217 negotiation; using the connection as raw "
                       "TCP at the server's line speed")
            .arg(device_, silent ? QStringLiteral("did not answer") : QStringLiteral("refused")));
}

PortError NetworkPort::setLine(int baud)
{
    // Clears an earlier reply, so only an answer to this request ends the wait.
    baudReply_.reset();
    QElapsedTimer clock;
    clock.start();
    using namespace telnet;
    // All five settings go out in one write; only the speed's reply is awaited.
    socket_->write(comPortCommand(kSetBaudRate, quint32(baud)) + comPortCommand(kSetDataSize, 8) +
                   comPortCommand(kSetParity, kParityNone) +
                   comPortCommand(kSetStopSize, kStopOne) +
                   comPortCommand(kSetControl, kNoFlowControl));
    waitUntil([this] { return baudReply_.has_value() || !socket_; }, kNegotiateMs);
    if (!socket_) {
        return failure(OpenFailure::Other, kErrOther,
                       QStringLiteral("the server closed the connection"));
    }
    if (!baudReply_) {
        return failure(OpenFailure::Other, kErrOther,
                       QStringLiteral("the server did not confirm the line speed %1").arg(baud));
    }
    // Asking 19200 and getting 9600 fails with "does not take the speed 19200 (it set 9600)",
    // rather than running at the wrong speed.
    if (*baudReply_ != quint32(baud)) {
        return failure(OpenFailure::InvalidSetting, kErrInvalidSetting,
                       QStringLiteral("the server does not take the speed %1 (it set %2)")
                           .arg(baud)
                           .arg(*baudReply_));
    }
    sample(clock.elapsed());
    return {};
}

void NetworkPort::sample(qint64 ms)
{
    // Keeps the largest sample, capped at 60000 ms before the cast to int. A 12 ms connect and a
    // 35 ms speed reply give 35.
    roundTripMs_ = std::max(roundTripMs_, int(std::min<qint64>(ms, 60000)));
}

// done is tested before each sleep, so a condition that already holds returns at once.
// WaitForMoreEvents sleeps until some event arrives, the timer's timeout included, so the loop
// wakes at the deadline at the latest.
bool NetworkPort::waitUntil(const std::function<bool()> &done, int ms)
{
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &timer, [&fired] { fired = true; });
    timer.start(ms);
    while (!done()) {
        if (fired)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void NetworkPort::close()
{
    // The socket stays connected for kLingerMs so that a re-open of the same device can reuse it.
    open_ = false;
    received_.clear();
    if (socket_)
        linger_.start(kLingerMs);
}

void NetworkPort::dropConnection()
{
    linger_.stop();
    if (!socket_)
        return;
    // Deleted later: this may run inside one of the socket's own signals. As a child it goes
    // with the port should no event loop run again.
    QTcpSocket *socket = socket_.release();
    socket->disconnect(this);
    socket->abort();
    socket->setParent(this);
    socket->deleteLater();
}

QByteArray NetworkPort::readAll()
{
    return std::exchange(received_, {});
}

bool NetworkPort::write(const QByteArray &bytes)
{
    if (!open_ || !socket_)
        return false;
    // In Telnet mode the data bytes are escaped for the Telnet stream; success means the socket
    // took every byte.
    const QByteArray out = telnet_ ? telnet::escape(bytes) : bytes;
    return socket_->write(out) == out.size();
}

// The time limit is unused: flush passes on what the socket can take now, and the result is true
// only when nothing remains queued.
bool NetworkPort::drain(int)
{
    if (!socket_)
        return false;
    socket_->flush();
    return socket_->bytesToWrite() == 0;
}

qint64 NetworkPort::pendingOutput() const
{
    // 0 while closed, even when a lingering socket still queues bytes.
    return socket_ && open_ ? socket_->bytesToWrite() : 0;
}

Presence NetworkPort::probe(const QString &device)
{
    // Only the form of the name decides; nothing is contacted.
    return parseNetworkDevice(device) ? Presence::Present : Presence::Absent;
}

QString NetworkPort::speedChangeRefusal() const
{
    // Empty while Com Port Control is agreed, and when there is no connection.
    if (!socket_ || comPortControl())
        return {};
    return QStringLiteral("%1 is a raw TCP connection: its line speed is set on the device "
                          "server. Use rfc2217://%2:%3 to set the speed from here.")
        .arg(device_, address_.host)
        .arg(address_.port);
}

void NetworkPort::onReadyRead()
{
    if (!socket_)
        return;
    const QByteArray bytes = socket_->readAll();
    QByteArray data;
    if (telnet_) {
        QList<telnet::Event> events;
        // The count is read before feeding, so only drops caused by these bytes are noted.
        const int dropped = decoder_.droppedSubnegotiations();
        decoder_.feed(bytes, data, events);
        noteDroppedSubnegotiations(dropped);
        for (const telnet::Event &e : events) {
            // The socket can be released while events are answered, so each answer checks it
            // first.
            if (!socket_)
                return;
            answer(e);
        }
    } else {
        data = bytes;
    }
    // A lingering connection still has its negotiation answered, but its data is discarded.
    if (!open_ || data.isEmpty())
        return;
    received_.append(data);
    emit commEvent(CommEvent::Receive);
}

void NetworkPort::answer(const telnet::Event &e)
{
    using namespace telnet;
    if (e.verb != kSb) {
        negotiation(e);
        return;
    }
    // Only the server's reply to the set-speed command is kept; other subnegotiations are ignored.
    if (e.option == kComPort && !e.payload.isEmpty() &&
        quint8(e.payload[0]) == kServerReply + kSetBaudRate)
        baudReply_ = comPortValue(e.payload);
}

void NetworkPort::negotiation(const telnet::Event &e)
{
    using namespace telnet;
    const QByteArray reply = options_.receive(e.verb, e.option);
    if (!reply.isEmpty())
        socket_->write(reply);
    // The note is raised when the ignored count is 1, so it appears once, at the first request
    // left unanswered.
    if (options_.ignored(e.option) == 1) {
        emit traceNote(QStringLiteral("IAC %1 %2").arg(e.verb).arg(e.option),
                       QStringLiteral("option %1 asked more than %2 times: not answered any more")
                           .arg(e.option)
                           .arg(Options::kAnswersPerOption));
    }
    // A DO or DONT for Com Port settles the local side; comPort_ follows the state options_ now
    // holds.
    if (e.option == kComPort && (e.verb == kDo || e.verb == kDont)) {
        if (options_.local(kComPort) == Options::State::Yes)
            comPort_ = ComPort::Agreed;
        else if (options_.local(kComPort) == Options::State::No)
            comPort_ = ComPort::Refused;
    }
}

void NetworkPort::noteDroppedSubnegotiations(int before)
{
    const int now = decoder_.droppedSubnegotiations();
    if (now == before)
        return;
    emit traceNote(QStringLiteral("IAC SB"),
                   QStringLiteral("subnegotiation longer than %1 bytes dropped (%2 so far)")
                       .arg(telnet::Decoder::kMaxSubnegotiation)
                       .arg(now));
}

void NetworkPort::onGone()
{
    const bool wasOpen = open_;
    open_ = false;
    received_.clear();
    dropConnection();
    // Only an open port reports deviceLost; losing a lingering connection stays silent.
    if (wasOpen)
        emit deviceLost();
}

} // namespace klx
