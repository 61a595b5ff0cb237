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
        if (r)
            return *r;
    }
    return Identify::NoAnswer;
}

bool ConnectMachine(Machine &m)
{
    if (!m.state.PortName.startsWith(QLatin1String("COM")))
        return false;
    const int n = portNumberOf(m.state.PortName);
    const QString saved = m.state.BpsText;
    Identify r = IdentifyOnPort(m, n, saved);
    for (const QString &bps : m.state.BpsList) {
        if (r != Identify::NoAnswer)
            break;
        if (bps != saved)
            r = IdentifyOnPort(m, n, bps);
    }
    if (r != Identify::Identified)
        return false;
    m.state.OnLine = true;
    return true;
}

} // namespace klx
