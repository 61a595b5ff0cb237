#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace klx {

// What the port reports through its one event: characters waiting, or a line error.
enum class CommEvent
{
    Receive,
    Break,
    Overrun,
    Parity,
    SendBufferFull,
    ControlBlock,
};

// Why an open failed. The link ends the identification at once for the first four (retrying
// cannot help) and tries again for `Other`.
enum class OpenFailure
{
    None,
    InvalidSetting,
    InvalidPortNumber, // no such device, or no device assigned to the number
    AlreadyOpen,       // another program holds the device
    NoPermission,      // the user may not open the device
    Other,
};

struct PortError
{
    OpenFailure failure = OpenFailure::None;
    int number = 0;      // shown as "Error No:" + number
    QString description; // names the device and the cause

    bool ok() const { return failure == OpenFailure::None; }
};

// Presence of a device as a scan sees it, without opening it for use.
enum class Presence
{
    Present,
    InUse, // exists, but another program holds it or the user may not open it
    Absent,
};

// Error numbers shown in the open error box.
inline constexpr int kErrInvalidSetting = 380;
inline constexpr int kErrInvalidPortNumber = 8002;
inline constexpr int kErrAlreadyOpen = 8005;
inline constexpr int kErrNoPermission = 8010;
inline constexpr int kErrOther = 8015;

// One serial port: the byte mover under the link. The link owns exactly one and never
// touches a device any other way. Implementations: the Qt serial port, the in-process
// simulated controller and the scripted fake of the tests.
class Port : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens `device` with a settings text such as "9600,n,8,1". Characters waiting raise
    // commEvent(Receive) from then on (a receive threshold of one character).
    virtual PortError open(const QString &device, const QString &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;
    // Everything waiting; empty when nothing is.
    virtual QByteArray readAll() = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    // Hands written bytes to the driver, at most `msecs`; false when they did not leave.
    virtual bool drain(int msecs) = 0;
    // Bytes written but not yet on the line (the driver's queue included).
    virtual qint64 pendingOutput() const { return 0; }
    // Picks up characters that have arrived but not yet been reported (before a deadline).
    virtual void pollIncoming() {}
    // Tests presence without changing the device's line settings and without writing.
    virtual Presence probe(const QString &device) = 0;
    // The round trip to the device measured when it opened: 0 for a local line, the network
    // round trip for a device server.
    virtual int roundTripMs() const { return 0; }
    // Why the line speed cannot be changed from here (a raw network connection keeps the
    // server's speed); empty when it can.
    virtual QString speedChangeRefusal() const { return {}; }

signals:
    void commEvent(klx::CommEvent code);
    // The device vanished under the open port; the port is already closed.
    void deviceLost();
    // Something the user should know that is no failure (a fallback taken on open).
    void notice(const QString &text);
    // Something the device server did that only the wire trace shows (a request left
    // unanswered, a malformed sequence dropped).
    void traceNote(const QString &text, const QString &detail);
};

// "9600,n,8,1" -> 9600; 0 when the text is not a speed followed by ",n,8,1".
int baudFromSettings(const QString &settings);

// The reply waits are tuned for a local line; a device behind a network server gets its
// measured round trip on top, rounded up to the 10 ms tick of the poll reply wait, at most
// kMaxExtraReplyWaitMs. 0 for a local line.
inline constexpr int kMaxExtraReplyWaitMs = 500;
int extraReplyWaitMs(int roundTripMs);

} // namespace klx
