#include "status_format.h"

#include "core/numbers.h"
#include "core/session.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace klxctl {

using namespace klx;

namespace {

AxisSnapshot axisSnapshot(const Session &s, int i)
{
    AxisSnapshot a;
    a.axis = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    a.position = s.main.lblPosition[i].text;
    a.pulses = s.state.PositionPulses[i];
    a.speed = qint64(parseNumber(s.main.lblSpeed[i].text).value_or(0));
    a.running = s.state.Driving[i];
    if (s.state.ErrorShown[i]) {
        a.errorCode = s.state.ErrorCode[i];
        a.errorText = s.state.ErrorText[i];
    }
    a.currentRegister = s.main.lblReg[i].text;
    return a;
}

QJsonObject axisJson(const AxisSnapshot &a)
{
    QJsonObject error;
    error.insert(QStringLiteral("code"), a.errorCode);
    error.insert(QStringLiteral("text"), a.errorText);
    QJsonObject o;
    o.insert(QStringLiteral("position"), a.position);
    o.insert(QStringLiteral("pulses"), a.pulses);
    o.insert(QStringLiteral("speed"), a.speed);
    o.insert(QStringLiteral("run"), a.running);
    o.insert(QStringLiteral("error"), a.errorCode.isEmpty() ? QJsonValue() : QJsonValue(error));
    bool ok = false;
    const int reg = a.currentRegister.toInt(&ok);
    o.insert(QStringLiteral("register"), ok ? QJsonValue(reg) : QJsonValue());
    return o;
}

} // namespace

QList<AxisSnapshot> takeSnapshot(const Session &s)
{
    QList<AxisSnapshot> axes{axisSnapshot(s, 0)};
    if (s.isTwoAxis())
        axes.append(axisSnapshot(s, 1));
    return axes;
}

QString snapshotText(const AxisSnapshot &a)
{
    const QString error = a.errorCode.isEmpty() ? QStringLiteral("none")
                                                : a.errorCode + QLatin1Char(' ') + a.errorText;
    const QString reg = a.currentRegister.isEmpty() ? QStringLiteral("-") : a.currentRegister;
    return QStringLiteral("%1  position %2 (%3 pulses)  speed %4  run %5  error %6  register %7")
        .arg(a.axis, a.position)
        .arg(a.pulses)
        .arg(a.speed)
        .arg(a.running ? QStringLiteral("on") : QStringLiteral("off"), error, reg);
}

QString snapshotJson(const QList<AxisSnapshot> &axes)
{
    QJsonObject o;
    for (const AxisSnapshot &a : axes)
        o.insert(a.axis, axisJson(a));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace klxctl
