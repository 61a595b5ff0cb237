/*
 * Opens the serial link, identifies the controller, and keeps the port and speed menus in step
 * with the devices present. OpenAndIdentify tries a port up to three times; each try opens it,
 * sends "VER" and waits for HandleVersionReply to set VersionReceived. Success marks the link on
 * line, saves port and speed, and sets poll timing. Connect, OnMenuPort and OnMenuBps build on it,
 * and each stops polling and settles the last poll before closing a port.
 */
#include "protocol/connection.h"

#include "core/strings.h"
#include "link/device_watcher.h"
#include "operation/session.h"
#include "protocol/commands.h"

namespace klx {

namespace {

constexpr int kIdentifyTries = 3;
constexpr int kVersionWaitMs = 100; // Timer2
// After "SCI" has left the driver: the last characters still in the UART, and the
// controller's switch to its new speed, before the port re-opens at that speed. A
// pseudo-terminal cannot tell when its reader took the line, so this pause covers it too.
constexpr int kSciSettleMs = 100;

// Retrying the same port would not change these failures, so OpenAndIdentify stops with PortError.
// Any other open failure counts as an unanswered try.
bool endsIdentification(OpenFailure f)
{
    return f == OpenFailure::InvalidSetting || f == OpenFailure::InvalidPortNumber ||
           f == OpenFailure::AlreadyOpen || f == OpenFailure::NoPermission;
}

void showOpenError(Session &s, const PortError &e)
{
    showMessage(s.prompter, QStringLiteral("Error No:%1  %2").arg(e.number).arg(e.description));
}

// One try: open, flush, "VER", wait for the version reply.
std::optional<Identify> identifyOnce(Session &s, int n, const QString &bps)
{
    const PortError e = s.link.openPort(n, bps);
    if (!e.ok()) {
        showOpenError(s, e);
        if (endsIdentification(e.failure))
            return Identify::PortError;
        return std::nullopt;
    }
    s.link.FlushPort();
    // VersionReceived is cleared and AwaitingVersion set before "VER" goes out, so only a reply to
    // this request can end the wait and change the model.
    s.state.VersionReceived = false;
    s.state.AwaitingVersion = true;
    s.link.writeLine(cmd::ver());
    s.state.Timer2Fired = false;
    // The wait is kVersionWaitMs plus the link's extra reply time. On timeout the device is
    // closed, so the next try re-opens it.
    const bool answered = s.link.WaitUntil([&s] { return s.state.VersionReceived; },
                                           kVersionWaitMs + s.link.extraReplyWaitMs());
    s.state.AwaitingVersion = false;
    s.state.Timer2Fired = !answered;
    if (answered)
        return Identify::Identified;
    s.link.closeDevice();
    return std::nullopt;
}

void identified(Session &s, int n, const QString &bps)
{
    MachineState &st = s.state;
    st.PortOnline = true;
    MenuPortChange(s, n);
    MenuBPSChange(s, bps);
    st.PortName = QStringLiteral("COM%1").arg(n);
    st.BpsText = bps;
    s.settings.save(Settings::kSection1, QStringLiteral("PORT"), st.PortName);
    s.settings.save(Settings::kSection1, QStringLiteral("BPS"), st.BpsText);
    ApplySpeedTiming(s, bps);
}

void stopAndSettle(Session &s)
{
    s.link.stopPolling();
    s.link.WaitPollSettled();
}

// Re-opens after a menu choice without applying the model again.
Identify reopen(Session &s, int n, bool keepModel)
{
    // Clearing ApplyModelOnVer stops HandleVersionReply from applying the model. The flag is set
    // back to true afterwards in either case.
    if (keepModel)
        s.state.ApplyModelOnVer = false;
    const Identify r = OpenAndIdentify(s, n, s.state.BpsText);
    s.state.ApplyModelOnVer = true;
    return r;
}

} // namespace

int portNumberOf(const QString &portName)
{
    if (!portName.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    const int n = portName.mid(3).toInt(&ok);
    return ok ? n : 0;
}

void ApplySpeedTiming(Session &s, const QString &bps)
{
    struct Timing
    {
        const char *bps;
        int poll;
        int wait;
    };
    // These are the poll interval and command wait for each speed; 38400 gives 30 and 25. A speed
    // not listed leaves the previous values in place.
    static const Timing table[] = {{"9600", 50, 55},
                                   {"19200", 40, 35},
                                   {"38400", 30, 25},
                                   {"57600", 30, 22},
                                   {"115200", 25, 19}};
    for (const Timing &t : table) {
        if (bps == QLatin1String(t.bps)) {
            s.state.PollInterval = t.poll;
            s.state.CommandWait = t.wait;
            s.link.setPollInterval(t.poll);
            return;
        }
    }
}

void ScanPorts(Session &s)
{
    for (int n = PortTable::kFirstCom; n <= PortTable::kLastCom; ++n) {
        const QString device = s.link.ports().device(n);
        // A COM entry is shown only when it has a device and the port object does not report that
        // device absent; with no port object, every entry is hidden.
        const bool exists =
            !device.isEmpty() && s.link.port() && s.link.port()->probe(device) != Presence::Absent;
        s.main.menuPort[n].visible = exists;
        s.main.menuPort[n].tip = s.link.ports().deviceText(n);
    }
    s.main.menuPort[PortTable::kUsb].visible = false;
    s.views.touch();
}

Identify OpenAndIdentify(Session &s, int n, const QString &selectBps)
{
    for (int attempt = 0; attempt < kIdentifyTries; ++attempt) {
        const std::optional<Identify> r = identifyOnce(s, n, selectBps);
        // A try ending in PortError returns at once, and NoAnswer is returned only after all three
        // tries went unanswered.
        if (r == Identify::Identified)
            identified(s, n, selectBps);
        if (r)
            return *r;
    }
    return Identify::NoAnswer;
}

bool Connect(Session &s)
{
    if (s.hooks.connectMessage)
        s.hooks.connectMessage(true);
    bool connected = false;
    // Only a "COM" port name is tried; any other name ends unconnected with message 103.
    if (s.state.PortName.startsWith(QLatin1String("COM"))) {
        const int n = portNumberOf(s.state.PortName);
        const QString saved = s.state.BpsText;
        Identify r = OpenAndIdentify(s, n, saved);
        // The saved speed is tried first, then each other listed speed with three tries each. The
        // loop stops once a result is anything but NoAnswer, so a port error also ends the search.
        for (const QString &bps : s.state.BpsList) {
            if (r != Identify::NoAnswer)
                break;
            if (bps != saved)
                r = OpenAndIdentify(s, n, bps);
        }
        connected = r == Identify::Identified;
    }
    if (s.hooks.connectMessage)
        s.hooks.connectMessage(false);
    if (connected)
        ShowOnLine(s, true);
    else
        showMessage(s.prompter, Str(103));
    return connected;
}

void MenuPortChange(Session &s, int n)
{
    for (int k = 1; k <= PortTable::kUsb; ++k)
        s.main.menuPort[k].checked = k == n;
    s.views.touch();
}

void MenuBPSChange(Session &s, const QString &selectBps)
{
    const QString caption = selectBps + QStringLiteral("BPS");
    for (int i = 1; i < int(s.main.menuBps.size()); ++i)
        s.main.menuBps[i].checked = s.main.menuBps[i].text == caption;
    s.views.touch();
}

void OnMenuPort(Session &s, int n)
{
    if (!PortTable::validNumber(n))
        return;
    // Only while on line is the link closed and re-opened on the chosen port; off line, the choice
    // is just recorded.
    if (s.state.PortOnline) {
        // Settle the outstanding poll before the port closes, and keep polling off while off
        // line, so no stale reply mixes with the new link and no "408" follows.
        stopAndSettle(s);
        s.link.ClosePort();
        // A USB number is not re-opened here and PortName keeps its COM value, though the menu
        // still checks the new entry.
        if (n <= PortTable::kLastCom && reopen(s, n, true) == Identify::Identified) {
            ShowOnLine(s, true);
            s.link.RestartPollingIfOnLine();
        }
    }
    if (n <= PortTable::kLastCom)
        s.state.PortName = QStringLiteral("COM%1").arg(n);
    s.settings.save(Settings::kSection1, QStringLiteral("PORT"), s.state.PortName);
    MenuPortChange(s, n);
}

static bool confirmSpeedChange(Session &s)
{
    MessageBox box{Str(122) + kAppTitle + Str(123), Buttons::OkCancel, Icon::Question, 1, true};
    return s.prompter.message(box) == Answer::Ok;
}

void OnMenuBps(Session &s, int i)
{
    if (i < 1 || i >= int(s.main.menuBps.size()))
        return;
    const QString caption = s.main.menuBps[i].text;
    // The caption ends in "BPS", so "115200BPS" gives "115200".
    const QString bps = caption.left(caption.size() - 3);
    const bool wasOnline = s.state.PortOnline;
    if (wasOnline) {
        // A port that cannot change speed gives its reason, and the choice is dropped before
        // anything is sent.
        const QString refusal = s.link.port() ? s.link.port()->speedChangeRefusal() : QString();
        if (!refusal.isEmpty()) {
            showMessage(s.prompter, refusal, Icon::Warning);
            return;
        }
        if (!confirmSpeedChange(s))
            return;
        stopAndSettle(s);
        // "SCI" goes out at the old speed, and the port closes only after it has drained and the
        // pause has passed.
        s.link.SendCommand(cmd::sci(bps));
        s.link.drain(); // the controller must have "SCI" before the port closes
        s.link.WaitMs(kSciSettleMs);
        s.link.ClosePort();
    }
    MenuBPSChange(s, bps);
    s.state.BpsText = bps;
    s.settings.save(Settings::kSection1, QStringLiteral("BPS"), bps);
    // The port re-opens at the new speed even when it was off line. keepModel follows wasOnline,
    // so an off-line open still applies the model from the version reply.
    const Identify r = reopen(s, portNumberOf(s.state.PortName), wasOnline);
    if (r == Identify::Identified) {
        ShowOnLine(s, true);
        s.link.RestartPollingIfOnLine();
    } else {
        ShowOnLine(s, false);
    }
}

void OnDeviceArrived(Session &s, int n)
{
    if (!PortTable::validNumber(n))
        return;
    s.main.menuPort[n].visible = true;
    s.main.menuPort[n].tip = s.link.ports().deviceText(n);
    s.views.touch();
}

void OnDeviceRemoved(Session &s, int n)
{
    if (!PortTable::validNumber(n))
        return;
    s.main.menuPort[n].visible = false;
    s.views.touch();
    // Only the loss of the checked port while on line closes the link and warns with message 118;
    // other removals just hide the entry.
    if (!s.main.menuPort[n].checked || !s.state.PortOnline)
        return;
    stopAndSettle(s);
    s.link.ClosePort();
    showMessage(s.prompter, Str(118), Icon::Warning);
}

static int adoptDevice(Session &s, const SerialDevice &d)
{
    PortTable &table = s.link.ports();
    // A known stable name keeps its number. Otherwise the preferred number is taken if it lies in
    // 1..kLastCom and is free, and failing that the table assigns one. A result of 0 records
    // nothing for the node.
    int n = table.numberOf(d.stableName);
    if (n == 0 && d.preferredNumber > 0 && d.preferredNumber <= PortTable::kLastCom &&
        table.device(d.preferredNumber).isEmpty()) {
        table.assign(d.preferredNumber, d.stableName);
        n = d.preferredNumber;
    }
    if (n == 0)
        n = table.adopt(d.stableName);
    if (n != 0)
        table.noteNode(d.node, n);
    return n;
}

void AttachDeviceWatcher(Session &s, DeviceWatcher &watcher)
{
    QList<SerialDevice> devices = watcher.enumerate();
    // Legacy ports first, so that ttyS<n> gets COM<n+1> before a USB adapter takes it.
    std::stable_sort(devices.begin(), devices.end(), [](const auto &a, const auto &b) {
        return a.preferredNumber > 0 && b.preferredNumber == 0;
    });
    for (const SerialDevice &d : devices)
        adoptDevice(s, d);
    // The lambdas use s.link as their context object, so Qt disconnects them when the link is
    // destroyed.
    QObject::connect(&watcher, &DeviceWatcher::arrived, &s.link,
                     [&s](const SerialDevice &d) { OnDeviceArrived(s, adoptDevice(s, d)); });
    QObject::connect(&watcher, &DeviceWatcher::removed, &s.link, [&s](const QString &node) {
        // A removal is matched by device node first and by stable name second.
        int n = s.link.ports().numberOfNode(node);
        if (n == 0)
            n = s.link.ports().numberOf(node);
        OnDeviceRemoved(s, n);
    });
}

int ApplyDeviceOption(Session &s, const QString &path)
{
    int n = portNumberOf(s.settings.get(Settings::kSection1, QStringLiteral("PORT")));
    // A saved port outside the COM range falls back to 1, and the given path is bound to that
    // number.
    if (n < PortTable::kFirstCom || n > PortTable::kLastCom)
        n = 1;
    s.link.ports().setRunDevice(n, path);
    return n;
}

void ShowOnLine(Session &s, bool online)
{
    s.state.OnLine = online;
    const QString text = online ? QStringLiteral("On Line") : QStringLiteral("Off Line");
    s.main.lblOnLine.text = text;
    s.main.readingsLive = online;
    s.parameter.lblOnLine.text = text;
    s.prgEdit.lblOnLine.text = text;
    s.io.lblOnLine.text = text;
    s.views.touch();
}

static void readDigit(const QString &line, int position, int &value)
{
    // The position is 1-based. A short line or a non-digit leaves value unchanged, so an earlier
    // code stays in place.
    if (line.size() >= position && line[position - 1].isDigit())
        value = line[position - 1].digitValue();
}

void HandleVersionReply(Session &s, const QString &line)
{
    // Only the identification asks for it: a stray version line during a transfer or a poll
    // must not change the model under the running operation.
    if (!s.state.AwaitingVersion || line.trimmed().size() <= 5)
        return;
    MachineState &st = s.state;
    // The version text starts at the fifth character. The axis code is the 22nd character and the
    // second code the 24th.
    st.FirmwareVersion = line.mid(4);
    readDigit(line, 22, st.VerAxisCode);
    readDigit(line, 24, st.VerUsbCode);
    // Axis code 1 picks one of two names by the second code, and any other axis code gives the
    // third name.
    if (st.VerAxisCode == 1)
        st.ModelName = st.VerUsbCode != 0 ? QStringLiteral("QT830KW") : QStringLiteral("QT830K");
    else
        st.ModelName = QStringLiteral("QT850KW");
    if (st.ApplyModelOnVer && s.hooks.applyModel)
        s.hooks.applyModel(st.ModelName);
    // Setting VersionReceived ends the wait in identifyOnce.
    st.VersionReceived = true;
    st.PortOnline = true;
    s.views.touch();
}

} // namespace klx
