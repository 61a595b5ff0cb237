#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(klxWire)

namespace klx {

enum class WireDir : quint8
{
    Sent,
    Received,
    Event,
};

// What the link did with a line, or what happened on it.
enum class WireMark : quint8
{
    None,       // a command, or a reply while no poll or register exchange waits
    Poll,       // a poll request, or a reply routed to the poll cycle
    PollCycle,  // the poll cycle came round: its length
    Register,   // a register request, or the answer routed to the register exchange
    Retry,      // a register request sent again
    Speed,      // "SCI": the line speed changes
    Open,       // the port opened
    Closed,     // the port closed
    TooLong,    // a line dropped at 50 characters without its CR
    Incomplete, // a line dropped at its deadline without its CR
    Late,       // a reply that came after its wait gave up
    Unreadable, // a register reply whose value cannot be read
    Timeout,    // a wait for a reply gave up
    PortError,  // the port reported an error, or did not open
    Removed,    // the device vanished under the open link
    Telnet,     // the device server's Telnet sequence dropped or left unanswered
};

// One line on the wire, or one thing the link did.
struct WireEntry
{
    qint64 timeNs = 0; // since the trace began, monotonic
    WireDir dir = WireDir::Event;
    WireMark mark = WireMark::None;
    bool poll = false;       // part of the polling traffic
    int bps = 0;             // the line speed at the time
    qint64 roundTripNs = -1; // a reply: since the last line sent
    QString text;            // the line without CR, or what happened
    QString detail;          // what the mark alone does not say
};

bool isWireError(WireMark mark);
// The note column: the mark in words, the detail and the round trip.
QString wireNote(const WireEntry &e);
// "->", "<-" or "--".
QString wireDirText(WireDir dir);
// Milliseconds with three decimals.
QString wireTimeText(qint64 ns);
// One text line: time, direction, speed, text, note.
QString formatWireLine(const WireEntry &e);

// The last lines of the trace, oldest first, each with a sequence number that keeps
// counting when old lines fall off or the ring is cleared.
class WireRing
{
public:
    explicit WireRing(int capacity);

    void append(WireEntry e);
    void clear() { begin_ = end_; }
    int capacity() const { return capacity_; }
    qsizetype size() const { return qsizetype(end_ - begin_); }
    quint64 beginSeq() const { return begin_; }
    quint64 endSeq() const { return end_; }
    const WireEntry &at(quint64 seq) const { return slots_[seq % capacity_]; }

private:
    int capacity_;
    std::vector<WireEntry> slots_; // grows to capacity_ as lines come
    quint64 begin_ = 0;
    quint64 end_ = 0;
};

// The wire trace of one link: every line sent and received and what the link did, time
// stamped. It goes to the ring (when recording), to the sinks (a trace file) and to the
// klx.wire logging category. With none of them on it builds nothing: callers check active()
// before they make up an entry.
class WireTrace
{
public:
    static constexpr int kRingLines = 100000;
    using Sink = std::function<void(const WireEntry &)>;

    WireTrace();

    bool active() const;
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    WireRing &ring() { return ring_; }
    const WireRing &ring() const { return ring_; }
    int addSink(Sink sink);
    void removeSink(int id);
    void setSpeed(int bps) { bps_ = bps; }
    int speed() const { return bps_; }
    qint64 nowNs() const { return clock_.nsecsElapsed(); }

    void sent(const QString &text, WireMark mark);
    // A received line, stamped now; published once routed.
    WireEntry received(const QString &text, WireMark mark = WireMark::None) const;
    void event(WireMark mark, const QString &text, const QString &detail = {}, bool poll = false);
    void publish(const WireEntry &e);

    // A received line while it is routed: its mark is set by whoever takes it, and it is
    // published at the end, or before anything that its handlers trace, whichever is first.
    struct Routing
    {
        WireEntry entry;
        bool published = false;
        Routing *outer = nullptr;
    };
    void beginRouting(Routing &r, const QString &text);
    void route(WireMark mark, bool poll);
    void endRouting(Routing &r);

private:
    void publishPending();
    void deliver(const WireEntry &e);

    QElapsedTimer clock_;
    Routing *routing_ = nullptr;
    WireRing ring_{kRingLines};
    bool recording_ = false;
    int bps_ = 0;
    qint64 lastSentNs_ = -1;
    int nextSinkId_ = 0;
    std::vector<std::pair<int, Sink>> sinks_;
};

} // namespace klx
