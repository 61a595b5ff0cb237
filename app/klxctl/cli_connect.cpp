#include "cli_context.h"
#include "terminal.h"
#include "terminal_prompter.h"

#include "core/axis.h"
#include "core/strings.h"
#include "operation/machine.h"
#include "operation/machine_connect.h"

#include <QRegularExpression>

namespace klxctl {

using namespace klx;

namespace {

// What klxctl needs of the model: the program table's layout and the product name.
void applyModel(Machine &s, const QString &model)
{
    const bool two = isTwoAxisModel(model);
    s.program.setUp(two);
    s.state.ProductName = two ? QStringLiteral("KLX-2RT") : QStringLiteral("KLX-1RT");
}

// The device went away under the open link: the poll settles, the link closes, and the
// operator is told as the application tells.
void deviceRemoved(Machine &s)
{
    if (!s.state.PortOnline)
        return;
    s.poll.stopPolling();
    s.poll.WaitPollSettled();
    s.link.ClosePort();
    showMessage(s.prompter, Str(118), Icon::Warning);
}

// --device: "COM<n>" and "USB" name a port of the table; anything else is a device path
// for the saved port. False when the named port has no device.
bool applyDevice(CliContext &c, const QString &device)
{
    Machine &s = c.machine;
    const int n = namedPort(device);
    if (n == 0) {
        s.state.PortName = QStringLiteral("COM%1").arg(ApplyDeviceOption(s, device));
        return true;
    }
    const QString path = PortTable::validNumber(n) ? s.link.ports().device(n) : QString();
    if (path.isEmpty()) {
        c.terminal.message(QStringLiteral("%1 has no device in the port table").arg(device));
        return false;
    }
    if (n == PortTable::kUsb) {
        s.state.PortName = QStringLiteral("COM%1").arg(ApplyDeviceOption(s, path));
        c.portName = QStringLiteral("USB");
    } else {
        s.state.PortName = QStringLiteral("COM%1").arg(n);
        c.portName = s.state.PortName;
    }
    return true;
}

// Opens and closes the device once: a device that cannot be opened is reported with its
// cause instead of as a silent controller.
bool deviceOpens(CliContext &c)
{
    Machine &s = c.machine;
    const int n = portNumberOf(s.state.PortName);
    c.device = s.link.ports().device(n);
    if (c.device.isEmpty()) {
        c.terminal.message(
            QStringLiteral("%1 has no device; name one with --device").arg(s.state.PortName));
        return false;
    }
    const PortError e = s.link.openPort(n, s.state.BpsText);
    if (!e.ok()) {
        c.terminal.message(QStringLiteral("cannot open %1: %2").arg(c.device, e.description));
        return false;
    }
    s.link.closeDevice();
    return true;
}

} // namespace

int namedPort(const QString &device)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(device);
    if (m.hasMatch())
        return m.captured(1).toInt();
    return device.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0 ? PortTable::kUsb : 0;
}

ExitCode connectController(CliContext &c)
{
    Machine &s = c.machine;
    if (c.options.device.isEmpty() && !c.options.simulator)
        c.portName = s.state.PortName; // the saved port
    if (!c.options.device.isEmpty() && !applyDevice(c, c.options.device))
        return ExitPortError;
    if (!c.options.speed.isEmpty())
        s.state.BpsText = c.options.speed;
    if (!deviceOpens(c))
        return ExitPortError;
    QObject::connect(&s.controller, &ControllerState::modelIdentified, &s.controller,
                     [&s](const QString &model) { applyModel(s, model); });
    QObject::connect(&s.link, &Link::deviceRemoved, &s.link, [&s] { deviceRemoved(s); });
    if (!ConnectMachine(s)) {
        showMessage(s.prompter, Str(103));
        c.terminal.message(ConnectFailureText(s.lastConnect));
        return ExitNoController;
    }
    // An open that failed on an earlier try is no error of the run once a try answered.
    if (const std::optional<HeldError> e = c.prompter.takeHeldError())
        c.terminal.note(QStringLiteral("on %1 a try failed before the controller answered: "
                                       "error %2: %3")
                            .arg(c.device)
                            .arg(e->number)
                            .arg(e->description));
    return ExitOk;
}

} // namespace klxctl
