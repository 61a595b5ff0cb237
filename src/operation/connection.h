#pragma once

#include "protocol/identification.h"

#include <QString>

namespace klx {

class Session;
class DeviceWatcher;

// "On Line" (true) or "Off Line" (false) on the four on-line labels: main window, parameter
// window, program edit window, input/output window. The windows draw "On Line" on red and
// "Off Line" on blue.
void ShowOnLine(Session &s, bool online);
// The Option menu's connection item as the link stands: Disconnect on line, Retry Connection
// after a failed connection, Connect otherwise.
void ShowConnectItem(Session &s);

// Shows the port items of COM1..COM16 whose device exists (or is held by another program)
// and hides "USB". Opens no device for use: it neither sets nor writes anything.
void ScanPorts(Session &s);

// Up to three tries of "VER" at `selectBps` on port n, 100 ms each. Identified leaves the
// port open and on line, with the port and speed saved and the timing set.
Identify OpenAndIdentify(Session &s, int n, const QString &selectBps);

// Connects on PortName: BpsText first, then the other speeds. A port error ends the hunt at
// once (the other speeds would only repeat the same error). Shows "Cominucation Open Error."
// when nothing answers, with the device and the speeds tried (kept in lastConnect) below it.
bool Connect(Session &s);

void MenuPortChange(Session &s, int n);
void MenuBPSChange(Session &s, const QString &selectBps);

// The Option menu: port item n (1..17) chosen; speed item i (1..5) chosen.
void OnMenuPort(Session &s, int n);
void OnMenuBps(Session &s, int i);

// Device events by port number; numbers without a menu item are ignored.
void OnDeviceArrived(Session &s, int n);
void OnDeviceRemoved(Session &s, int n);

// Assigns numbers to the devices the watcher sees now and follows its arrivals and
// removals. The watcher must outlive the session's use of it.
void AttachDeviceWatcher(Session &s, DeviceWatcher &watcher);

} // namespace klx
