/*
 * Prints what the connection learned about the controller, either as key-value lines or as one
 * compact JSON object, and adds the measured round trip and extra reply wait only for a network
 * device.
 */
#include "cli_context.h"
#include "terminal.h"

#include "link/network_port.h"
#include "operation/machine.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace klxctl {

using namespace klx;

namespace {

// The speed as a number; a port that no table name chose (a device path) as null.
QJsonValue jsonField(const QString &key, const QString &value)
{
    // The speed text becomes a JSON number; text that is not a number gives 0.
    if (key == QLatin1String("speed"))
        return value.toInt();
    if (key == QLatin1String("port") && value.isEmpty())
        return QJsonValue();
    return value;
}

} // namespace

ExitCode runInfo(CliContext &c)
{
    const MachineState &st = c.machine.state;
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("model"), st.ModelName},
        {QStringLiteral("product"), st.ProductName},
        {QStringLiteral("firmware"), st.FirmwareVersion.trimmed()},
        {QStringLiteral("device"), c.device},
        {QStringLiteral("port"), c.portName},
        {QStringLiteral("speed"), st.BpsText},
    };
    // A device behind a network server: the round trip measured and what it adds to the waits.
    const int roundTrip = c.machine.link.port() ? c.machine.link.port()->roundTripMs() : 0;
    // The round trip and reply-wait lines are added only when the device names a network server.
    const bool network = isNetworkDevice(c.device);
    if (c.options.json) {
        QJsonObject o;
        for (const auto &[key, value] : fields)
            o.insert(key, jsonField(key, value));
        if (network) {
            o.insert(QStringLiteral("roundTripMs"), roundTrip);
            o.insert(QStringLiteral("extraReplyWaitMs"), c.machine.link.extraReplyWaitMs());
        }
        // Compact output keeps the whole object on one line.
        c.terminal.out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return ExitOk;
    }
    for (const auto &[key, value] : fields)
        c.terminal.out(key + QStringLiteral(": ") +
                       (value.isEmpty() ? QStringLiteral("-") : value));
    if (network) {
        c.terminal.out(QStringLiteral("round trip: %1 ms (reply waits +%2 ms)")
                           .arg(roundTrip)
                           .arg(c.machine.link.extraReplyWaitMs()));
    }
    return ExitOk;
}

} // namespace klxctl
