#include "cli_context.h"
#include "terminal.h"

#include "operation/session.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace klxctl {

using namespace klx;

ExitCode runInfo(CliContext &c)
{
    const MachineState &st = c.session.state;
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("model"), st.ModelName},
        {QStringLiteral("product"), st.ProductName},
        {QStringLiteral("firmware"), st.FirmwareVersion.trimmed()},
        {QStringLiteral("device"), c.device},
        {QStringLiteral("port"), st.PortName},
        {QStringLiteral("speed"), st.BpsText},
    };
    if (c.options.json) {
        QJsonObject o;
        for (const auto &[key, value] : fields)
            o.insert(key, key == QLatin1String("speed") ? QJsonValue(value.toInt()) : value);
        c.terminal.out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return ExitOk;
    }
    for (const auto &[key, value] : fields)
        c.terminal.out(key + QStringLiteral(": ") + value);
    return ExitOk;
}

} // namespace klxctl
