/*
 * Link runs the serial conversation with the controller over a replaceable Port: it writes
 * CR-ended commands, frames received bytes into lines, routes them and traces both directions.
 * Bytes go from the port's commEvent through receive and the LineFramer to DispatchReply. There,
 * register replies go to a pending exchangeRegister, and every other reply leaves as a signal. A
 * single-shot timer limits how long an unfinished line may wait for its CR. The waits run the Qt
 * event loop themselves, so replies are received and routed while a caller waits.
 */
#include "link/link.h"

#include "core/settings.h"
#include "core/strings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace klx {

Link::Link(Settings &settings, LinkState &state) : state_(state), ports_(settings)
{
    // Precise single-shot timer: it fires once per unfinished line, when its deadline passes.
    lineTimer_.setSingleShot(true);
    lineTimer_.setTimerType(Qt::PreciseTimer);
    connect(&lineTimer_, &QTimer::timeout, this, &Link::lineDeadline);
}

Link::~Link()
{
    if (port_)
        port_->close();
}

void Link::setPort(std::unique_ptr<Port> port)
{
    if (port_) {
        // The old port's signals are cut first, so late events from it never reach this link.
        port_->disconnect(this);
        port_->close();
    }
    port_ = std::move(port);
    if (!port_)
        return;
    connect(port_.get(), &Port::commEvent, this, &Link::onCommEvent);
    // Queued: the removal waits and asks, which must not run inside the port's own signal.
    connect(port_.get(), &Port::deviceLost, this, &Link::onDeviceLost, Qt::QueuedConnection);
    connect(port_.get(), &Port::traceNote, this,
            [this](const QString &text, const QString &detail) {
                if (trace_.active())
                    trace_.event(WireMark::Telnet, text, detail);
            });
}

PortError Link::openPort(int n, const QString &bps)
{
    const QString device = ports_.device(n);
    // Refused when there is no port object or no device is assigned to port n.
    if (!port_ || device.isEmpty()) {
        return {OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
                QStringLiteral("No device is assigned to %1").arg(PortTable::itemName(n))};
    }
    // A partial line from an earlier device must not run into the new one's first reply.
    discardReceived();
    const PortError e = port_->open(device, bps + QStringLiteral(",n,8,1"));
    // The speed and device are recorded even when the open fails. The extra reply wait changes
    // only on success and otherwise keeps its earlier value.
    trace_.setSpeed(bps.toInt());
    device_ = device;
    if (e.ok())
        setExtraReplyWaitMs(klx::extraReplyWaitMs(port_->roundTripMs()));
    if (trace_.active()) {
        if (e.ok())
            trace_.event(WireMark::Open, device, bps + QStringLiteral(",n,8,1"));
        else
            trace_.event(WireMark::PortError, device, e.description);
    }
    return e;
}

bool Link::portIsOpen() const
{
    return port_ && port_->isOpen();
}

void Link::closeDevice()
{
    discardReceived();
    if (portIsOpen())
        trace_.event(WireMark::Closed, device_);
    if (port_)
        port_->close();
}

void Link::writeLine(const QString &text)
{
    if (!portIsOpen())
        return;
    // Written as-is, without the clearing that SendCommand does.
    port_->write(text.toLatin1() + '\r');
    trace_.sent(text, WireMark::None);
}

bool Link::drain()
{
    if (!portIsOpen())
        return false;
    QDeadlineTimer deadline(kDrainMs);
    port_->drain(kDrainMs);
    // Polls every 2 ms until nothing is pending, the port closes, or kDrainMs passes. The result
    // is true only if the port is still open and nothing is pending.
    while (portIsOpen() && port_->pendingOutput() > 0 && !deadline.hasExpired())
        WaitMs(2);
    return portIsOpen() && port_->pendingOutput() == 0;
}

bool Link::SendCommand(const QString &text, WireMark mark)
{
    // Returns true even when nothing was sent, so the result never tells the caller whether the
    // command went out.
    if (!state_.PortOnline || !portIsOpen())
        return true;
    // Input, the partial line and pending output are cleared before writing, so the next reply
    // read belongs to this command.
    port_->discardInput();
    discardReceived();
    port_->discardOutput();
    port_->write(text.toLatin1() + '\r');
    trace_.sent(text, mark);
    return true;
}

void Link::FlushPort()
{
    if (!portIsOpen())
        return;
    port_->discardInput();
    port_->discardOutput();
    discardReceived();
    for (int i = 0; i < kFlushPasses; ++i) {
        // Letting events run delivers queued receive events, whose bytes each pass then throws
        // away. The flush stops if the port closes meanwhile.
        QCoreApplication::processEvents();
        if (!portIsOpen())
            return;
        port_->readAll();
        discardReceived();
    }
}

void Link::discardReceived()
{
    // The timer only times an unfinished line, so it stops with it.
    framer_.clear();
    lineTimer_.stop();
}

void Link::DispatchReply(const QString &line)
{
    // Traced once routed: the mark says where it went.
    WireTrace::Routing routing;
    // Whether tracing is active is read once, so beginRouting and endRouting stay paired even if
    // tracing changes during the emits.
    const bool traced = trace_.active();
    if (traced)
        trace_.beginRouting(routing, line);
    // lineReceived is emitted for every line, before it is routed.
    emit lineReceived(line);
    const QStringView name = QStringView(line).left(3);
    if (name == u"IXS" || name == u"IHS" || name == u"IXR" || name == u"IHR")
        takeRegisterReply(line);
    else
        emit replyReceived(line);
    if (traced)
        trace_.endRouting(routing);
}

void Link::onCommEvent(CommEvent code)
{
    switch (code) {
    case CommEvent::Receive:
        receive();
        return;
    case CommEvent::Break:
        // Each comm error carries its code and text number. Break and SendBufferFull also emit
        // linkBroken.
        return portError("401", 135, true);
    case CommEvent::Overrun:
        return portError("403", 137, false);
    case CommEvent::Parity:
        return portError("405", 139, false);
    case CommEvent::SendBufferFull:
        return portError("406", 140, true);
    case CommEvent::ControlBlock:
        return portError("407", 141, false);
    }
}

void Link::portError(const char *code, int text, bool closesLink)
{
    if (trace_.active())
        trace_.event(WireMark::PortError, QString::fromLatin1(code), Str(text));
    emit portFailed(QString::fromLatin1(code), text);
    if (closesLink)
        emit linkBroken();
}

void Link::onDeviceLost()
{
    // Runs queued after the port's signal, so it may wait and ask.
    discardReceived();
    if (trace_.active())
        trace_.event(WireMark::Removed, device_);
    emit deviceRemoved();
    emit portDeviceLost();
}

void Link::receive()
{
    if (!port_)
        return;
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty())
        return;
    const LineFramer::Result r = framer_.feed(bytes);
    // The deadline runs from the first character of the unfinished line.
    if (!framer_.hasPartial())
        lineTimer_.stop();
    else if (r.lineEnded || (!lineTimer_.isActive() && !atDeadline_))
        lineTimer_.start(lineCompleteMs_ + extraReplyWaitMs_);
    if (r.tooLong.isEmpty()) {
        for (const QString &line : r.lines)
            DispatchReply(line);
        return;
    }
    // dispatchWithDropped is reached only when lines were dropped, keeping the common path simple.
    dispatchWithDropped(r);
}

// A chunk with lines dropped at the limit: each is traced in its place among the others.
void Link::dispatchWithDropped(const LineFramer::Result &r)
{
    int dropped = 0;
    // i runs to lines.size() so that lines dropped after the last complete one are traced as well.
    // With tooLong positions {0, 2} and two lines, one is traced before the first line and one
    // after the second.
    for (int i = 0; i <= r.lines.size(); ++i) {
        for (; dropped < r.tooLong.size() && r.tooLong[dropped].first == i; ++dropped)
            if (trace_.active())
                trace_.publish(trace_.received(r.tooLong[dropped].second, WireMark::TooLong));
        if (i < r.lines.size())
            DispatchReply(r.lines[i]);
    }
}

void Link::lineDeadline()
{
    // Characters that arrived just before the deadline still count.
    atDeadline_ = true;
    if (port_)
        port_->pollIncoming();
    receive();
    atDeadline_ = false;
    // A partial line that is still there, and got no new deadline because no line ended, is
    // dropped.
    if (framer_.hasPartial() && !lineTimer_.isActive())
        dropUnfinishedLine();
}

void Link::dropUnfinishedLine()
{
    if (trace_.active())
        trace_.publish(trace_.received(framer_.partial(), WireMark::Incomplete));
    framer_.clear();
    emit lineDropped();
}

bool Link::WaitUntil(const std::function<bool()> &done, int ms, int maxPasses)
{
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &timer, [&fired] { fired = true; });
    timer.start(ms);
    for (int pass = 0; pass < maxPasses; ++pass) {
        // The first pass runs pending events without blocking. Later passes block until some event
        // arrives, and the timer's timeout is such an event. done is checked after every pass.
        QCoreApplication::processEvents(pass == 0 ? QEventLoop::AllEvents
                                                  : QEventLoop::WaitForMoreEvents);
        if (done && done())
            return true;
        if (fired)
            return false;
    }
    // Also false when maxPasses run out before the timer fires. With no done the wait only ever
    // returns false.
    return false;
}

void Link::ShortWait()
{
    WaitUntil(nullptr, kShortWaitMs, kShortWaitPasses);
}

void Link::WaitMs(int ms)
{
    WaitUntil(nullptr, ms, kWaitMsPasses);
}

void Link::ClosePort()
{
    discardReceived();
    // Closing is traced even when the port is already shut but the link still counted as online.
    if ((portIsOpen() || state_.PortOnline) && trace_.active())
        trace_.event(WireMark::Closed, device_);
    if (port_)
        port_->close();
    // PortOnline is cleared even when there was no port to close.
    state_.PortOnline = false;
    emit closed();
}

void Link::takeRegisterReply(const QString &line)
{
    const ReplyMatch match =
        awaiting_ ? matchRegisterReply(awaiting_->request, line) : ReplyMatch::Unrelated;
    // Only the first answer is kept; a second answer to the same request counts as late. A
    // malformed reply replaces an earlier one.
    if (match == ReplyMatch::Answer && awaiting_->answer.isEmpty()) {
        awaiting_->answer = line;
        trace_.route(WireMark::Register, false);
    } else if (match == ReplyMatch::Malformed) {
        awaiting_->malformed = line;
        trace_.route(WireMark::Unreadable, false);
    } else {
        trace_.route(WireMark::Late, false);
        emit registerReplyDiscarded(line);
    }
}

RegisterResult Link::exchangeRegister(const RegisterRequest &request,
                                      const std::function<bool()> &cancelled)
{
    // Awaiting lives on this call's stack. awaiting_ points to it only for the call's duration and
    // is cleared before returning.
    Awaiting w{request, {}, {}};
    awaiting_ = &w;
    RegisterResult result;
    const auto isCancelled = [&cancelled] { return cancelled && cancelled(); };
    for (int attempt = 0; attempt < kRegisterTries; ++attempt) {
        // The malformed reply is cleared on each try, so an earlier malformed reply cannot end the
        // next wait.
        w.malformed.clear();
        SendCommand(request.command, attempt == 0 ? WireMark::Register : WireMark::Retry);
        const bool answered = WaitUntil(
            [&] { return !w.answer.isEmpty() || !w.malformed.isEmpty() || isCancelled(); },
            kRegisterTryMs + extraReplyWaitMs_);
        if (!answered && trace_.active() && portIsOpen())
            trace_.event(WireMark::Timeout, request.command,
                         QStringLiteral("no register reply in %1 ms, try %2 of %3")
                             .arg(kRegisterTryMs + extraReplyWaitMs_)
                             .arg(attempt + 1)
                             .arg(kRegisterTries));
        // An answer wins over cancellation. For readsValue, the value is extracted, and left empty
        // when none can be read.
        if (!w.answer.isEmpty()) {
            result = {RegisterOutcome::Accepted, w.answer,
                      request.readsValue ? registerValueOf(w.answer).value_or(QString())
                                         : QString()};
            break;
        }
        if (isCancelled()) {
            result.outcome = RegisterOutcome::Cancelled;
            break;
        }
        if (!w.malformed.isEmpty())
            result = {RegisterOutcome::Malformed, w.malformed, {}};
    }
    awaiting_ = nullptr;
    return result;
}

} // namespace klx
