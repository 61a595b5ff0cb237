/*
 * Turns sent lines, received lines and events into WireEntry records. Each one is delivered to
 * registered sinks, to the klx.wire debug log, and to a fixed-size ring while recording. Entries
 * are built only while active() holds, except that sent() always stamps the send time used for
 * round trips. A received line waits in a Routing frame between beginRouting and endRouting, so
 * its handlers can still change its mark. It goes out before the first entry those handlers
 * publish, or at endRouting if they publish none, and frames nest through their outer pointer.
 */
#include "link/wire_trace.h"

#include "core/printable_text.h"

#include <algorithm>

// Off unless asked for (QT_LOGGING_RULES="klx.wire.debug=true"): the trace is debug output.
Q_LOGGING_CATEGORY(klxWire, "klx.wire", QtInfoMsg)

namespace klx {

namespace {

QString markText(WireMark mark)
{
    switch (mark) {
    case WireMark::None:
        return {};
    case WireMark::Poll:
        return QStringLiteral("poll");
    case WireMark::PollCycle:
        return QStringLiteral("poll cycle");
    case WireMark::Register:
        return QStringLiteral("register");
    case WireMark::Retry:
        return QStringLiteral("register, sent again");
    case WireMark::Speed:
        return QStringLiteral("line speed change");
    case WireMark::Open:
        return QStringLiteral("open");
    case WireMark::Closed:
        return QStringLiteral("closed");
    case WireMark::TooLong:
        return QStringLiteral("dropped: too long");
    case WireMark::Incomplete:
        return QStringLiteral("dropped: no CR in time");
    case WireMark::Late:
        return QStringLiteral("late");
    case WireMark::Unreadable:
        return QStringLiteral("register, unreadable");
    case WireMark::Timeout:
        return QStringLiteral("timeout");
    case WireMark::PortError:
        return QStringLiteral("port error");
    case WireMark::Removed:
        return QStringLiteral("device removed");
    case WireMark::Telnet:
        return QStringLiteral("telnet");
    }
    return {};
}

} // namespace

bool isWireError(WireMark mark)
{
    switch (mark) {
    case WireMark::TooLong:
    case WireMark::Incomplete:
    case WireMark::Late:
    case WireMark::Unreadable:
    case WireMark::Timeout:
    case WireMark::PortError:
    case WireMark::Removed:
    case WireMark::Telnet:
        return true;
    default:
        return false;
    }
}

QString wireTimeText(qint64 ns)
{
    // Nanoseconds are shown as milliseconds with three decimals; for example, 1234567 ns gives
    // "1.235".
    return QString::number(double(ns) / 1e6, 'f', 3);
}

QString wireDirText(WireDir dir)
{
    switch (dir) {
    case WireDir::Sent:
        return QStringLiteral("->");
    case WireDir::Received:
        return QStringLiteral("<-");
    case WireDir::Event:
        break;
    }
    return QStringLiteral("--");
}

QString wireNote(const WireEntry &e)
{
    QStringList parts;
    if (const QString m = markText(e.mark); !m.isEmpty())
        parts << m;
    if (!e.detail.isEmpty())
        parts << e.detail;
    // A negative round trip means none was measured, so the note omits it.
    if (e.roundTripNs >= 0)
        parts << wireTimeText(e.roundTripNs) + QStringLiteral(" ms");
    return parts.join(QStringLiteral(", "));
}

QString formatWireLine(const WireEntry &e)
{
    // The line is the controller's: shown escaped, it cannot drive a terminal that shows
    // the trace, and a stray CR cannot hide what came before it.
    const QString text = escapeControls(e.text);
    // The time is right-aligned in 12 columns and the speed in 6.
    QString line = QStringLiteral("%1 %2 %3 %4")
                       .arg(wireTimeText(e.timeNs), 12)
                       .arg(wireDirText(e.dir))
                       .arg(e.bps, 6)
                       .arg(text);
    const QString note = wireNote(e);
    if (!note.isEmpty())
        line += QString(std::max(1, 24 - int(text.size())), QLatin1Char(' ')) +
                QStringLiteral("# ") + note;
    return line;
}

// A capacity below 1 is raised to 1, so the modulo in append never divides by zero.
WireRing::WireRing(int capacity) : capacity_(std::max(1, capacity)) {}

void WireRing::append(WireEntry e)
{
    if (slots_.size() < size_t(capacity_))
        slots_.push_back(std::move(e)); // end_ == slots_.size() until the ring is full
    else
        slots_[end_ % capacity_] = std::move(e);
    ++end_;
    if (end_ - begin_ > quint64(capacity_))
        begin_ = end_ - capacity_;
}

WireTrace::WireTrace()
{
    clock_.start();
}

bool WireTrace::active() const
{
    return recording_ || !sinks_.empty() || klxWire().isDebugEnabled();
}

int WireTrace::addSink(Sink sink)
{
    // Ids start at 1 and only increase, so removeSink with an id already removed matches nothing.
    sinks_.emplace_back(++nextSinkId_, std::move(sink));
    return nextSinkId_;
}

void WireTrace::removeSink(int id)
{
    std::erase_if(sinks_, [id](const auto &s) { return s.first == id; });
}

void WireTrace::sent(const QString &text, WireMark mark)
{
    // The send time is kept even while tracing is off, so a received line routed later still gets
    // a round trip.
    lastSentNs_ = nowNs();
    if (!active())
        return;
    WireEntry e;
    e.timeNs = lastSentNs_;
    e.dir = WireDir::Sent;
    e.mark = mark;
    e.poll = mark == WireMark::Poll;
    e.bps = bps_;
    e.text = text;
    publish(e);
}

WireEntry WireTrace::received(const QString &text, WireMark mark) const
{
    WireEntry e;
    e.timeNs = nowNs();
    e.dir = WireDir::Received;
    e.mark = mark;
    e.poll = mark == WireMark::Poll;
    e.bps = bps_;
    e.text = text;
    if (lastSentNs_ >= 0)
        e.roundTripNs = e.timeNs - lastSentNs_;
    return e;
}

void WireTrace::event(WireMark mark, const QString &text, const QString &detail, bool poll)
{
    if (!active())
        return;
    WireEntry e;
    e.timeNs = nowNs();
    e.mark = mark;
    e.poll = poll;
    e.bps = bps_;
    e.text = text;
    e.detail = detail;
    publish(e);
}

void WireTrace::publish(const WireEntry &e)
{
    publishPending();
    deliver(e);
}

// The line being routed came first: it goes out before what its handlers trace.
void WireTrace::publishPending()
{
    if (!routing_ || routing_->published)
        return;
    routing_->published = true;
    deliver(routing_->entry);
}

void WireTrace::beginRouting(Routing &r, const QString &text)
{
    publishPending();
    // A pending outer line is published first, so entries keep the order in which their lines
    // arrived.
    r.entry = received(text);
    r.outer = routing_;
    routing_ = &r;
}

void WireTrace::route(WireMark mark, bool poll)
{
    // Once an entry has gone out its mark is final, and a later route call is ignored.
    if (!routing_ || routing_->published)
        return;
    routing_->entry.mark = mark;
    routing_->entry.poll = poll;
}

void WireTrace::endRouting(Routing &r)
{
    // The frame is popped before delivery so publishPending cannot send this entry a second time;
    // frames must end in the reverse order of beginRouting.
    routing_ = r.outer;
    if (!r.published) {
        r.published = true;
        deliver(r.entry);
    }
}

void WireTrace::deliver(const WireEntry &e)
{
    // Sinks are called in the order they were added.
    for (const auto &[id, sink] : sinks_)
        sink(e);
    if (klxWire().isDebugEnabled())
        qCDebug(klxWire).noquote() << formatWireLine(e);
    if (recording_)
        ring_.append(e);
}

} // namespace klx
