/*
 * Manages the serial link from the Option menu and from device events: connecting, switching port
 * or speed while on line, and following adapters as they arrive and leave. It also keeps menu
 * checks, tips and the On Line/Off Line labels in step. Every path that closes an open port first
 * stops polling and waits for the outstanding poll. Reopens go through OpenAndIdentify, which
 * moves the menu checks only on identification. AttachDeviceWatcher gives devices numbers in the
 * PortTable and routes the watcher's signals to OnDeviceArrived and OnDeviceRemoved.
 */
#include "operation/connection.h"

#include "core/strings.h"
#include "link/device_watcher.h"
#include "operation/machine_connect.h"
#include "operation/session.h"
#include "protocol/commands.h"
#include "protocol/identification.h"

namespace klx {

namespace {

// After "SCI" has left the driver: the last characters still in the UART, and the
// controller's switch to its new speed, before the port re-opens at that speed. A
// pseudo-terminal cannot tell when its reader took the line, so this pause covers it too.
constexpr int kSciSettleMs = 100;

// The Option menu's checks follow the port and speed that answered.
void showPortAndSpeed(Session &s)
{
    // The port check follows the number taken from PortName, for example "COM3" gives 3.
    MenuPortChange(s, portNumberOf(s.state.PortName));
    MenuBPSChange(s, s.state.BpsText);
}

void stopAndSettle(Session &s)
{
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
}

// Re-opens after a menu choice without applying the model again.
Identify reopen(Session &s, int n, bool keepModel)
{
    // ApplyModelOnVer is set back to true after the attempt in every case, so only this one reopen
    // skips applying the model.
    if (keepModel)
        s.state.ApplyModelOnVer = false;
    const Identify r = OpenAndIdentify(s, n, s.state.BpsText);
    s.state.ApplyModelOnVer = true;
    return r;
}

} // namespace

void ScanPorts(Session &s)
{
    for (int n = PortTable::kFirstCom; n <= PortTable::kLastCom; ++n) {
        const QString device = s.link.ports().device(n);
        // A port counts as present when it maps to a device, a port object exists and the probe
        // does not report Absent; a device held by another program is therefore still shown.
        const bool exists =
            !device.isEmpty() && s.link.port() && s.link.port()->probe(device) != Presence::Absent;
        s.main.menuPort[n].visible = exists;
        s.main.menuPort[n].tip = s.link.ports().deviceText(n);
    }
    // The USB item is hidden on every scan.
    s.main.menuPort[PortTable::kUsb].visible = false;
    s.views.touch();
}

Identify OpenAndIdentify(Session &s, int n, const QString &selectBps)
{
    const Identify r = IdentifyOnPort(s, n, selectBps);
    if (r == Identify::Identified)
        showPortAndSpeed(s);
    return r;
}

namespace {

// "Cominucation Open Error." as ever; below it, where nothing answered and what to do next.
void showConnectFailure(Session &s)
{
    MessageBox box{Str(103)};
    QString tried = ConnectFailureText(s.lastConnect);
    // Only the first letter is raised, for example "no controller answered…" becomes "No
    // controller answered…"; ConnectFailureText never returns an empty string.
    tried[0] = tried[0].toUpper();
    box.detail = tried + QStringLiteral(".\nCheck the cable and the controller's power, then "
                                        "choose Option > Retry Connection... to pick the port "
                                        "and try again.");
    s.prompter.message(box);
}

} // namespace

bool Connect(Session &s)
{
    // The hook, when set, is called with true before the attempt and with false after it, whatever
    // the outcome.
    if (s.hooks.connectMessage)
        s.hooks.connectMessage(true);
    const bool connected = ConnectMachine(s);
    if (connected)
        showPortAndSpeed(s);
    if (s.hooks.connectMessage)
        s.hooks.connectMessage(false);
    if (connected) {
        ShowOnLine(s, true);
        return true;
    }
    // The menu item is updated before the message, so it already reads Retry Connection when
    // lastConnect.failed is set.
    ShowConnectItem(s);
    showConnectFailure(s);
    return false;
}

void MenuPortChange(Session &s, int n)
{
    // Items 1 through kUsb are set so that only item n is checked; a number outside that range
    // leaves none checked.
    for (int k = 1; k <= PortTable::kUsb; ++k)
        s.main.menuPort[k].checked = k == n;
    s.views.touch();
}

void MenuBPSChange(Session &s, const QString &selectBps)
{
    // For example, "9600" is matched against captions reading "9600BPS"; index 0 of menuBps is
    // never touched.
    const QString caption = selectBps + QStringLiteral("BPS");
    for (int i = 1; i < int(s.main.menuBps.size()); ++i)
        s.main.menuBps[i].checked = s.main.menuBps[i].text == caption;
    s.views.touch();
}

void OnMenuPort(Session &s, int n)
{
    if (!PortTable::validNumber(n))
        return;
    if (s.state.PortOnline) {
        // Settle the outstanding poll before the port closes, and keep polling off while off
        // line, so no stale reply mixes with the new link and no "408" follows.
        stopAndSettle(s);
        s.link.ClosePort();
        // The USB item, or any number above kLastCom, is not reopened, so the link stays off line
        // after the close.
        if (n <= PortTable::kLastCom && reopen(s, n, true) == Identify::Identified) {
            ShowOnLine(s, true);
            s.poll.RestartPollingIfOnLine();
        }
    }
    // For the USB item PortName keeps its old value, but it is still saved and the check still
    // moves to n.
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
    // Removes the three-letter "BPS" suffix, for example "19200BPS" becomes "19200".
    const QString bps = caption.left(caption.size() - 3);
    const bool wasOnline = s.state.PortOnline;
    if (wasOnline) {
        const QString refusal = s.link.port() ? s.link.port()->speedChangeRefusal() : QString();
        // A refusal from the port stops the change before anything is sent or closed.
        if (!refusal.isEmpty()) {
            showMessage(s.prompter, refusal, Icon::Warning);
            return;
        }
        if (!confirmSpeedChange(s))
            return;
        stopAndSettle(s);
        // The controller is told its new speed over the old one, then the port closes and reopens
        // at the new speed.
        s.link.SendCommand(cmd::sci(bps), WireMark::Speed);
        s.link.drain(); // the controller must have "SCI" before the port closes
        s.link.WaitMs(kSciSettleMs);
        s.link.ClosePort();
    }
    MenuBPSChange(s, bps);
    s.state.BpsText = bps;
    s.settings.save(Settings::kSection1, QStringLiteral("BPS"), bps);
    // This runs off line too, so choosing a speed while off line also tries to connect at that
    // speed on PortName.
    const Identify r = reopen(s, portNumberOf(s.state.PortName), wasOnline);
    if (r == Identify::Identified) {
        ShowOnLine(s, true);
        s.poll.RestartPollingIfOnLine();
    } else {
        // A failed reopen shows Off Line.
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
    // The port closes only when the removed device is the checked port and the link is on line.
    if (!s.main.menuPort[n].checked || !s.state.PortOnline)
        return;
    stopAndSettle(s);
    s.link.ClosePort();
    showMessage(s.prompter, Str(118), Icon::Warning);
}

// A number is found in this order: the one already held by the stable name; the device's preferred
// COM number if it is free; then whatever adopt gives. The node is recorded against any number
// found so removals can be matched by node. The function returns 0 when no number is found.
static int adoptDevice(Session &s, const SerialDevice &d)
{
    PortTable &table = s.link.ports();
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
    QObject::connect(&watcher, &DeviceWatcher::arrived, &s.link,
                     [&s](const SerialDevice &d) { OnDeviceArrived(s, adoptDevice(s, d)); });
    QObject::connect(&watcher, &DeviceWatcher::removed, &s.link, [&s](const QString &node) {
        // The removed string is looked up as a node first and then as a stable name.
        int n = s.link.ports().numberOfNode(node);
        if (n == 0)
            n = s.link.ports().numberOf(node);
        OnDeviceRemoved(s, n);
    });
}

void ShowOnLine(Session &s, bool online)
{
    s.state.OnLine = online;
    const QString text = online ? QStringLiteral("On Line") : QStringLiteral("Off Line");
    s.main.lblOnLine.text = text;
    // The readings follow the link state along with the labels.
    s.main.readingsLive = online;
    s.parameter.lblOnLine.text = text;
    s.prgEdit.lblOnLine.text = text;
    s.io.lblOnLine.text = text;
    ShowConnectItem(s);
}

void ShowConnectItem(Session &s)
{
    Control &item = s.main.menuConnect;
    if (s.state.OnLine)
        item.text = QStringLiteral("Disconnect(&D)");
    else if (s.lastConnect.failed)
        item.text = QStringLiteral("Retry Connection(&R)...");
    else
        item.text = QStringLiteral("Connect(&C)...");
    // The tip depends only on the on-line state, so a failed attempt keeps the Connect tip.
    item.tip = s.state.OnLine
                   ? QStringLiteral("Stop polling and release the port")
                   : QStringLiteral("Choose a port from the list and connect to the controller");
    s.views.touch();
}

} // namespace klx
