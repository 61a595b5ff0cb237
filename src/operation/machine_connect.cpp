/*
 * Connects a Machine to its controller by trying the saved port at each speed until one
 * identifies. IdentifyOnPort repeats one speed up to three times and on success saves the port and
 * speed and sets the poll timing; ConnectMachine records the attempt in lastConnect for the
 * failure message.
 */
#include "operation/machine_connect.h"

#include "operation/machine.h"

namespace klx {

namespace {

constexpr int kIdentifyTries = 3;

void identified(Machine &m, int n, const QString &bps)
{
    MachineState &st = m.state;
    st.PortOnline = true;
    st.PortName = QStringLiteral("COM%1").arg(n);
    st.BpsText = bps;
    m.settings.save(Settings::kSection1, QStringLiteral("PORT"), st.PortName);
    m.settings.save(Settings::kSection1, QStringLiteral("BPS"), st.BpsText);
    applySpeedTiming(m.poll, bps);
}

} // namespace

Identify IdentifyOnPort(Machine &m, int n, const QString &bps)
{
    for (int attempt = 0; attempt < kIdentifyTries; ++attempt) {
        const std::optional<Identify> r = identifyOnce(m.link, m.state, m.prompter, n, bps);
        if (r == Identify::Identified)
            identified(m, n, bps);
        // Any result ends the retries at once; only an empty result tries the same speed again.
        if (r)
            return *r;
    }
    return Identify::NoAnswer;
}

namespace {

// The saved speed first, then the others; each speed tried is noted for the failure message.
Identify huntSpeed(Machine &m, int n)
{
    const QString saved = m.state.BpsText;
    auto attempt = [&](const QString &bps) {
        m.lastConnect.speeds.append(bps);
        return IdentifyOnPort(m, n, bps);
    };
    Identify r = attempt(saved);
    // The remaining speeds follow BpsList order with the saved one skipped, so it is tried once; a
    // port error also stops the hunt.
    for (const QString &bps : m.state.BpsList) {
        if (r != Identify::NoAnswer)
            break;
        if (bps != saved)
            r = attempt(bps);
    }
    return r;
}

} // namespace

bool ConnectMachine(Machine &m)
{
    const int n = portNumberOf(m.state.PortName);
    m.lastConnect = {m.state.PortName, m.link.ports().deviceText(n), {}, false, true};
    // A port name not starting with COM fails without any attempt, leaving lastConnect with no
    // speeds.
    if (!m.state.PortName.startsWith(QLatin1String("COM")))
        return false;
    const Identify r = huntSpeed(m, n);
    m.lastConnect.portError = r == Identify::PortError;
    m.lastConnect.failed = r != Identify::Identified;
    if (r != Identify::Identified)
        return false;
    m.state.OnLine = true;
    return true;
}

} // namespace klx
