/*
 * Tries one port at one speed by opening it, sending the version request, and waiting for the
 * reply handler to set VersionReceived. It also parses COM port names and holds the per-speed poll
 * timing.
 */
#include "protocol/identification.h"

#include "core/prompter.h"
#include "link/link.h"
#include "protocol/commands.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"

namespace klx {

namespace {

constexpr int kVersionWaitMs = 100; // Timer2

// These four open failures give PortError and end identification; any other open failure returns
// nullopt so the try may be repeated.
bool endsIdentification(OpenFailure f)
{
    return f == OpenFailure::InvalidSetting || f == OpenFailure::InvalidPortNumber ||
           f == OpenFailure::AlreadyOpen || f == OpenFailure::NoPermission;
}

void showOpenError(Prompter &prompter, const PortError &e)
{
    showMessage(prompter, QStringLiteral("Error No:%1  %2").arg(e.number).arg(e.description));
}

} // namespace

std::optional<Identify> identifyOnce(Link &link, MachineState &st, Prompter &prompter, int n,
                                     const QString &bps)
{
    const PortError e = link.openPort(n, bps);
    if (!e.ok()) {
        showOpenError(prompter, e);
        if (endsIdentification(e.failure))
            return Identify::PortError;
        return std::nullopt;
    }
    link.FlushPort();
    // Cleared first so only a reply to this request ends the wait; AwaitingVersion lets
    // takeVersion accept that reply.
    st.VersionReceived = false;
    st.AwaitingVersion = true;
    link.writeLine(cmd::ver());
    st.Timer2Fired = false;
    const bool answered = link.WaitUntil([&st] { return st.VersionReceived; },
                                         kVersionWaitMs + link.extraReplyWaitMs());
    // Cleared whatever the outcome, so later version lines leave the model alone.
    st.AwaitingVersion = false;
    st.Timer2Fired = !answered;
    if (answered)
        return Identify::Identified;
    // No reply came within 100 ms plus the link's extra wait, so the device is closed and nullopt
    // lets the caller try again.
    link.closeDevice();
    return std::nullopt;
}

int portNumberOf(const QString &portName)
{
    if (!portName.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    // "COM12" gives 12; "COM" alone or "COMx" fails toInt and gives 0.
    const int n = portName.mid(3).toInt(&ok);
    return ok ? n : 0;
}

void applySpeedTiming(PollCycle &poll, const QString &bps)
{
    struct Timing
    {
        const char *bps;
        int poll;
        int wait;
    };
    static const Timing table[] = {{"9600", 50, 55},
                                   {"19200", 40, 35},
                                   {"38400", 30, 25},
                                   {"57600", 30, 22},
                                   {"115200", 25, 19}};
    for (const Timing &t : table) {
        // Exact text match: "38400" sets PollInterval 30, CommandWait 25 and Timer1 to 30 ms,
        // while unlisted texts change nothing.
        if (bps == QLatin1String(t.bps)) {
            poll.state().PollInterval = t.poll;
            poll.state().CommandWait = t.wait;
            poll.setPollInterval(t.poll);
            return;
        }
    }
}

} // namespace klx
