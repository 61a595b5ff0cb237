/*
 * Drives the Option menu's Connect item. When on line it disconnects. Otherwise it rescans the
 * ports, lets the operator pick one, saves that choice, connects with the item disabled, uploads
 * the controller's data unless the tool holds unsaved changes, and restarts polling. Disconnect
 * stops polling and waits for the outstanding poll before the port is released.
 */
#include "operation/connect_menu.h"

#include "operation/connection.h"
#include "operation/session.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

namespace klx {

namespace {

// As choosing the port in the Option menu off line: recorded and saved.
void choosePort(Session &s, int n)
{
    s.state.PortName = QStringLiteral("COM%1").arg(n);
    // Stored under "PORT", so the choice persists even when the connection then fails.
    s.settings.save(Settings::kSection1, QStringLiteral("PORT"), s.state.PortName);
    MenuPortChange(s, n);
}

bool connectWithItemOff(Session &s)
{
    s.main.menuConnect.enabled = false; // one attempt at a time
    s.views.touch();
    const bool connected = Connect(s);
    s.main.menuConnect.enabled = true;
    s.views.touch();
    return connected;
}

} // namespace

QList<PortChoice> PortChoices(Session &s)
{
    QList<PortChoice> ports;
    for (int n = PortTable::kFirstCom; n <= PortTable::kLastCom; ++n) {
        // Visibility comes from ScanPorts, so only ports whose device was found are offered.
        if (s.main.menuPort[n].visible)
            ports.append({n, PortTable::itemName(n), s.link.ports().deviceText(n)});
    }
    return ports;
}

void ConnectMenu(Session &s)
{
    if (s.state.PortOnline) {
        Disconnect(s);
        return;
    }
    ScanPorts(s); // a device plugged in since start-up is offered too
    const QList<PortChoice> ports = PortChoices(s);
    if (ports.isEmpty()) {
        MessageBox box{QStringLiteral("No serial port was found."), Buttons::Ok, Icon::Warning};
        box.detail = QStringLiteral("Plug in the controller's cable or USB adapter and choose "
                                    "Connect again, or start klx with --device PATH.");
        s.prompter.message(box);
        return;
    }
    const int n = s.prompter.choosePort(ports, portNumberOf(s.state.PortName));
    // Any number that is invalid or above the COM range stops the connection here.
    if (!PortTable::validNumber(n) || n > PortTable::kLastCom)
        return;
    choosePort(s, n);
    if (!connectWithItemOff(s))
        return;
    if (!s.holdsUnsavedChanges())
        UploadData(s.transfer, QStringLiteral("All"), bothAxes(s.transfer));
    // The no-reply count starts from zero before polling restarts on the new link.
    s.state.NoReplyCount = 0;
    s.poll.RestartPollingIfOnLine();
}

void Disconnect(Session &s)
{
    s.poll.stopPolling();
    // Polling must be stopped and settled before ClosePort, so no reply arrives on a closed port.
    s.poll.WaitPollSettled();
    s.link.ClosePort();
}

} // namespace klx
