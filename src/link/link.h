#pragma once

#include "link/line_framer.h"
#include "link/port.h"
#include "link/port_table.h"
#include "link/register_exchange.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace klx {

class Session;

// The serial link: owns the one port and the timers, frames reply lines, routes them, and
// offers the waits that every operation uses between a command and its reply. Everything
// runs on the one thread; every wait sleeps in the event loop and lets other handlers run.
//
// The receive handler never busy-reads: an unfinished line is kept and completed by later
// chunks. Its CR must come within kLineCompleteMs of the line's first character (the bound
// that replaced "10,000 reads of one receive event"); otherwise the line is dropped with the
// same effect on NoReplyCount.
class Link : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLineCompleteMs = 60; // 49 characters at 9600 bit/s take 51 ms
    static constexpr int kShortWaitMs = 10;
    static constexpr int kShortWaitPasses = 5000;
    static constexpr int kWaitMsPasses = 50000;
    static constexpr int kSettleMs = 100; // Timer1RespnsEnd
    static constexpr int kSettlePasses = 500001;
    static constexpr int kReplyTickMs = 10; // Timer1Respns
    static constexpr int kReplyTicks = 8;
    static constexpr int kRegisterTryMs = 100; // Timer2
    static constexpr int kRegisterTries = 3;
    static constexpr int kFlushPasses = 11;
    static constexpr int kDrainMs = 1000; // time for "SCI" to leave the port

    explicit Link(Session &session);
    ~Link() override;

    // The port the link drives; the link takes it over (and closes it when replaced).
    void setPort(std::unique_ptr<Port> port);
    Port *port() const { return port_.get(); }
    PortTable &ports() { return ports_; }
    Session &session() const { return s_; }
    // The time an unfinished line may wait for its CR (kLineCompleteMs unless a test says).
    void setLineCompleteMs(int ms) { lineCompleteMs_ = ms; }
    // Added to every reply wait (line completion, poll reply, settling, register and version
    // waits) for a device behind a network server; set from the port's round trip on open.
    void setExtraReplyWaitMs(int ms) { extraReplyWaitMs_ = ms; }
    int extraReplyWaitMs() const { return extraReplyWaitMs_; }

    // Opens port number n with `bps` + ",n,8,1"; the error names the device and the cause.
    PortError openPort(int n, const QString &bps);
    bool portIsOpen() const;
    // Closes the device alone (an identification try that got no answer).
    void closeDevice();
    // Writes text + CR whatever PortOnline says (the "VER" of the identification).
    void writeLine(const QString &text);
    // Lets everything written leave the port before it is closed (after "SCI").
    bool drain();

    // --- Sending and receiving ---
    // Off line: sends nothing. Otherwise discards waiting input and output, then writes
    // text + CR. Always true; a failing step is skipped.
    bool SendCommand(const QString &text);
    // Discards both buffers, then 11 passes of: process pending events, read and discard.
    void FlushPort();
    // The reply router: VER to the version reply, register replies to the register exchange
    // waiting for them, status replies to HandleStatusReply; anything else is ignored.
    void DispatchReply(const QString &line);

    // --- Waits (each sleeps in the event loop until its timer) ---
    void ShortWait();
    void WaitMs(int ms);
    // Until the outstanding poll is answered or given up; at most about 100 ms.
    void WaitPollSettled();
    // Until `done` holds or `ms` elapsed; true when `done` held. The building block of the
    // waits for a reply (the 80 ms drive check, register and version waits).
    bool WaitUntil(const std::function<bool()> &done, int ms, int maxPasses = kWaitMsPasses);

    // --- Closing ---
    // Closes the port (failures ignored), PortOnline false, "Off Line" on the four labels.
    void ClosePort();
    // Driving and ProgramRunFlag false, polling stopped and settled, then ClosePort.
    void LinkLost();

    // --- Polling timer (Timer1) and the poll reply wait (Timer1Respns) ---
    void setPollInterval(int ms);
    void startPolling();
    void stopPolling();
    bool isPolling() const { return Timer1.isActive(); }
    // Starts Timer1 only while the link is shown on line.
    void RestartPollingIfOnLine();
    // The poll reply wait after a poll request: ReplyTicks = 1, Timer1Respns at 10 ms.
    void startReplyWait();

    // --- The register exchange ---
    // Sends `request` and waits up to kRegisterTryMs for the reply that echoes its axis and
    // register; at most kRegisterTries sends. Replies to other registers (late answers to an
    // earlier request) are discarded and waited past; an answer whose value cannot be read
    // is sent again. `cancelled` (optional) ends the wait at once when it holds.
    RegisterResult exchangeRegister(const RegisterRequest &request,
                                    const std::function<bool()> &cancelled = {});

    QTimer Timer1;       // the polling cycle, every PollInterval ms
    QTimer Timer1Respns; // 10 ms ticks of the poll reply wait

signals:
    // A line reached the router (for tests and diagnostics).
    void lineReceived(const QString &line);
    // The port's device vanished under the open link (after the link was closed).
    void portDeviceLost();
    // A register reply that no waiting request asked for (late, or for another register).
    void registerReplyDiscarded(const QString &line);

private:
    void onCommEvent(CommEvent code);
    void onDeviceLost();
    void receive();
    void lineDeadline();
    void dropUnfinishedLine();
    void portError(const char *code, int text, bool closesLink);
    void replyTick();
    void discardReceived();
    void takeRegisterReply(const QString &line);

    // The register request being waited for, and what came back for it.
    struct Awaiting
    {
        const RegisterRequest &request;
        QString answer;
        QString malformed;
    };

    Session &s_;
    Awaiting *awaiting_ = nullptr;
    std::unique_ptr<Port> port_;
    PortTable ports_;
    LineFramer framer_;
    QTimer lineTimer_;
    bool atDeadline_ = false;
    int lineCompleteMs_ = kLineCompleteMs;
    int extraReplyWaitMs_ = 0;
};

// The command bracket of the operations: stops polling and settles the outstanding poll on
// construction; on destruction restarts polling while the link is on line.
//
//   CommandBracket b(session.link);
//   b.send(cmd::sto("X"));   // SendCommand + WaitMs(CommandWait)
class CommandBracket
{
public:
    explicit CommandBracket(Link &link);
    ~CommandBracket();
    CommandBracket(const CommandBracket &) = delete;
    CommandBracket &operator=(const CommandBracket &) = delete;

    // SendCommand, then WaitMs(CommandWait).
    void send(const QString &command);
    // SendCommand alone, for operations that wait in their own way.
    void sendOnly(const QString &command);
    // Leaves polling stopped at the end (the operation restarts it itself).
    void keepPollingStopped() { restart_ = false; }

private:
    Link &link_;
    bool restart_ = true;
};

} // namespace klx
