#pragma once

#include "link/line_framer.h"
#include "link/link_state.h"
#include "link/port.h"
#include "link/port_table.h"
#include "link/register_exchange.h"
#include "link/wire_trace.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace klx {

class Settings;

// The serial link: owns the one port, frames reply lines, answers the register exchange and
// hands every other line on, and offers the waits that every operation uses between a
// command and its reply. What a line means is for the layers above, through the signals.
// Everything runs on the one thread; every wait sleeps in the event loop and lets other
// handlers run.
//
// The receive handler never busy-reads: an unfinished line is kept and completed by later
// chunks. Its CR must come within kLineCompleteMs of the line's first character (the bound
// that replaced "10,000 reads of one receive event"); otherwise the line is dropped, traced,
// and lineDropped raised. Its request counts as unanswered in the poll cycle like any other.
class Link : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLineCompleteMs = 60; // 49 characters at 9600 bit/s take 51 ms
    static constexpr int kShortWaitMs = 10;
    static constexpr int kShortWaitPasses = 5000;
    static constexpr int kWaitMsPasses = 50000;
    static constexpr int kRegisterTryMs = 100; // Timer2
    static constexpr int kRegisterTries = 3;
    static constexpr int kFlushPasses = 11;
    static constexpr int kDrainMs = 1000; // time for "SCI" to leave the port

    Link(Settings &settings, LinkState &state);
    ~Link() override;

    // The port the link drives; the link takes it over (and closes it when replaced).
    void setPort(std::unique_ptr<Port> port);
    Port *port() const { return port_.get(); }
    PortTable &ports() { return ports_; }
    LinkState &state() const { return state_; }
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
    bool SendCommand(const QString &text, WireMark mark = WireMark::None);
    // Discards both buffers, then 11 passes of: process pending events, read and discard.
    void FlushPort();
    // The reply router: register replies to the register exchange waiting for them, every
    // other line to replyReceived.
    void DispatchReply(const QString &line);

    // --- Waits (each sleeps in the event loop until its timer) ---
    void ShortWait();
    void WaitMs(int ms);
    // Until `done` holds or `ms` elapsed; true when `done` held. The building block of the
    // waits for a reply (the 80 ms drive check, register and version waits).
    bool WaitUntil(const std::function<bool()> &done, int ms, int maxPasses = kWaitMsPasses);

    // --- Closing ---
    // Closes the port (failures ignored), PortOnline false, then closed().
    void ClosePort();

    // --- The register exchange ---
    // Sends `request` and waits up to kRegisterTryMs for the reply that echoes its axis and
    // register; at most kRegisterTries sends. Replies to other registers (late answers to an
    // earlier request) are discarded and waited past; an answer whose value cannot be read
    // is sent again. `cancelled` (optional) ends the wait at once when it holds.
    RegisterResult exchangeRegister(const RegisterRequest &request,
                                    const std::function<bool()> &cancelled = {});

    // --- The wire trace ---
    WireTrace &trace() { return trace_; }

signals:
    // A line reached the router (for tests and diagnostics).
    void lineReceived(const QString &line);
    // A line that is not a register reply: version and status replies, or noise.
    void replyReceived(const QString &line);
    // The port reported an error: its code ("401") and message number.
    void portFailed(const QString &code, int text);
    // After portFailed, when the error ends the link (break, full send buffer).
    void linkBroken();
    // An unfinished line was dropped at its deadline.
    void lineDropped();
    // ClosePort closed the port: the link is off line.
    void closed();
    // The port's device vanished under the open link; before portDeviceLost.
    void deviceRemoved();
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
    void discardReceived();
    void takeRegisterReply(const QString &line);
    void dispatchWithDropped(const LineFramer::Result &r);

    // The register request being waited for, and what came back for it.
    struct Awaiting
    {
        const RegisterRequest &request;
        QString answer;
        QString malformed;
    };

    LinkState &state_;
    WireTrace trace_;
    QString device_; // the device last opened, for the trace
    Awaiting *awaiting_ = nullptr;
    std::unique_ptr<Port> port_;
    PortTable ports_;
    LineFramer framer_;
    QTimer lineTimer_;
    bool atDeadline_ = false;
    int lineCompleteMs_ = kLineCompleteMs;
    int extraReplyWaitMs_ = 0;
};

} // namespace klx
