#include "link/link.h"

#include "core/strings.h"
#include "operation/error_line.h"
#include "operation/session.h"
#include "protocol/connection.h"
#include "protocol/poll_cycle.h"
#include "protocol/status_reply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace klx {

Link::Link(Session &session) : s_(session), ports_(session.settings)
{
    Timer1.setInterval(s_.state.PollInterval);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { PollTick(s_); });
    Timer1Respns.setInterval(kReplyTickMs);
    Timer1Respns.setTimerType(Qt::PreciseTimer);
    connect(&Timer1Respns, &QTimer::timeout, this, &Link::replyTick);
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
        port_->disconnect(this);
        port_->close();
    }
    port_ = std::move(port);
    if (!port_)
        return;
    connect(port_.get(), &Port::commEvent, this, &Link::onCommEvent);
    // Queued: the removal waits and asks, which must not run inside the port's own signal.
    connect(port_.get(), &Port::deviceLost, this, &Link::onDeviceLost, Qt::QueuedConnection);
}

PortError Link::openPort(int n, const QString &bps)
{
    const QString device = ports_.device(n);
    if (!port_ || device.isEmpty()) {
        return {OpenFailure::InvalidPortNumber, kErrInvalidPortNumber,
                QStringLiteral("No device is assigned to %1").arg(PortTable::itemName(n))};
    }
    discardReceived();
    const PortError e = port_->open(device, bps + QStringLiteral(",n,8,1"));
    if (e.ok())
        setExtraReplyWaitMs(klx::extraReplyWaitMs(port_->roundTripMs()));
    return e;
}

bool Link::portIsOpen() const
{
    return port_ && port_->isOpen();
}

void Link::closeDevice()
{
    discardReceived();
    if (port_)
        port_->close();
}

void Link::writeLine(const QString &text)
{
    if (portIsOpen())
        port_->write(text.toLatin1() + '\r');
}

bool Link::drain()
{
    if (!portIsOpen())
        return false;
    QDeadlineTimer deadline(kDrainMs);
    port_->drain(kDrainMs);
    while (portIsOpen() && port_->pendingOutput() > 0 && !deadline.hasExpired())
        WaitMs(2);
    return portIsOpen() && port_->pendingOutput() == 0;
}

bool Link::SendCommand(const QString &text)
{
    if (!s_.state.PortOnline || !portIsOpen())
        return true;
    port_->discardInput();
    discardReceived();
    port_->discardOutput();
    port_->write(text.toLatin1() + '\r');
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
        QCoreApplication::processEvents();
        if (!portIsOpen())
            return;
        port_->readAll();
        discardReceived();
    }
}

void Link::discardReceived()
{
    framer_.clear();
    lineTimer_.stop();
}

void Link::DispatchReply(const QString &line)
{
    emit lineReceived(line);
    const QStringView name = QStringView(line).left(3);
    if (name == u"VER") {
        HandleVersionReply(s_, line);
    } else if (name == u"IXS" || name == u"IHS" || name == u"IXR" || name == u"IHR") {
        takeRegisterReply(line);
    } else if (name == u"SPD" || name == u"POS" || name == u"ERD" || name == u"IDC" ||
               name == u"INR") {
        HandleStatusReply(s_, line);
    }
}

void Link::onCommEvent(CommEvent code)
{
    switch (code) {
    case CommEvent::Receive:
        receive();
        return;
    case CommEvent::Break:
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
    HoldErrorLine(s_, QString::fromLatin1(code), Str(text));
    if (closesLink)
        LinkLost();
}

void Link::onDeviceLost()
{
    discardReceived();
    int n = portNumberOf(s_.state.PortName);
    for (int k = 1; k <= PortTable::kUsb; ++k) {
        if (s_.main.menuPort[k].checked)
            n = k;
    }
    OnDeviceRemoved(s_, n);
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
    for (const QString &line : r.lines)
        DispatchReply(line);
}

void Link::lineDeadline()
{
    // Characters that arrived just before the deadline still count.
    atDeadline_ = true;
    if (port_)
        port_->pollIncoming();
    receive();
    atDeadline_ = false;
    if (framer_.hasPartial() && !lineTimer_.isActive())
        dropUnfinishedLine();
}

void Link::dropUnfinishedLine()
{
    framer_.clear();
    MachineState &st = s_.state;
    if (st.NoReplyCount > 4) {
        LinkLost();
        HoldErrorLine(s_, QStringLiteral("408"), Str(101));
        st.NoReplyCount = 0;
    } else if (st.NoReplyCount > 0) {
        ++st.NoReplyCount;
    }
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
        QCoreApplication::processEvents(pass == 0 ? QEventLoop::AllEvents
                                                  : QEventLoop::WaitForMoreEvents);
        if (done && done())
            return true;
        if (fired)
            return false;
    }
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

void Link::WaitPollSettled()
{
    MachineState &st = s_.state;
    st.ReplyTimedOut = false;
    const bool settled = WaitUntil(
        [&st] {
            const int step = st.PendingStep >= 0 && st.PendingStep < 10 ? st.PendingStep : 0;
            return !st.ReplyPending || st.StepAnswered[step];
        },
        kSettleMs + extraReplyWaitMs_, kSettlePasses);
    st.ReplyTimedOut = !settled;
}

void Link::ClosePort()
{
    discardReceived();
    if (port_)
        port_->close();
    s_.state.PortOnline = false;
    ShowOnLine(s_, false);
}

void Link::LinkLost()
{
    s_.state.Driving = {false, false};
    s_.state.ProgramRunFlag = false;
    stopPolling();
    WaitPollSettled();
    ClosePort();
}

void Link::setPollInterval(int ms)
{
    Timer1.setInterval(ms);
}

void Link::startPolling()
{
    Timer1.setInterval(s_.state.PollInterval);
    Timer1.start();
}

void Link::stopPolling()
{
    Timer1.stop();
}

void Link::RestartPollingIfOnLine()
{
    if (s_.state.OnLine)
        startPolling();
}

void Link::startReplyWait()
{
    s_.state.ReplyTicks = 1;
    Timer1Respns.start(kReplyTickMs);
}

void Link::replyTick()
{
    MachineState &st = s_.state;
    const int step = st.PendingStep >= 0 && st.PendingStep < 10 ? st.PendingStep : 0;
    if (!st.StepAnswered[step] && st.ReplyTicks < kReplyTicks + extraReplyWaitMs_ / kReplyTickMs) {
        ++st.ReplyTicks;
        return;
    }
    Timer1Respns.stop();
    st.ReplyPending = false;
}

void Link::takeRegisterReply(const QString &line)
{
    const ReplyMatch match =
        awaiting_ ? matchRegisterReply(awaiting_->request, line) : ReplyMatch::Unrelated;
    if (match == ReplyMatch::Answer && awaiting_->answer.isEmpty())
        awaiting_->answer = line;
    else if (match == ReplyMatch::Malformed)
        awaiting_->malformed = line;
    else
        emit registerReplyDiscarded(line);
}

RegisterResult Link::exchangeRegister(const RegisterRequest &request,
                                      const std::function<bool()> &cancelled)
{
    Awaiting w{request, {}, {}};
    awaiting_ = &w;
    RegisterResult result;
    const auto isCancelled = [&cancelled] { return cancelled && cancelled(); };
    for (int attempt = 0; attempt < kRegisterTries; ++attempt) {
        w.malformed.clear();
        SendCommand(request.command);
        WaitUntil([&] { return !w.answer.isEmpty() || !w.malformed.isEmpty() || isCancelled(); },
                  kRegisterTryMs + extraReplyWaitMs_);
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

CommandBracket::CommandBracket(Link &link) : link_(link)
{
    link_.stopPolling();
    link_.WaitPollSettled();
}

CommandBracket::~CommandBracket()
{
    if (restart_)
        link_.RestartPollingIfOnLine();
}

void CommandBracket::send(const QString &command)
{
    link_.SendCommand(command);
    link_.WaitMs(link_.session().state.CommandWait);
}

void CommandBracket::sendOnly(const QString &command)
{
    link_.SendCommand(command);
}

} // namespace klx
