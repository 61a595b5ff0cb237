/*
 * Turns the machine's per-axis readings into snapshots and prints them either as one text line per
 * axis or as one JSON object stamped with the time. ReplyTracker records which fields the
 * controller has actually answered, and takeSnapshot leaves the others unset. Positions and speeds
 * are converted to user units only where the axis scale is known. Unset values print as "-" in
 * text and as null in JSON.
 */
#include "status_format.h"

#include "core/axis.h"
#include "core/numbers.h"
#include "operation/machine.h"
#include "operation/status_presenter.h"
#include "parameter/scaling.h"
#include "protocol/status_decode.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace klxctl {

using namespace klx;

namespace {

// A value in user units, kept to the decimals the axis shows.
double userValue(const Machine &s, Axis axis, double pulses)
{
    // Rounds to the axis's decimals. With 2 decimals the scale is 100, so 12.3456 becomes 1234.56,
    // rounds to 1235 and gives 12.35.
    const double scale = std::pow(10.0, userDecimals(s.params, axis));
    return std::round(FromPulses(s.params, axis, pulses) * scale) / scale;
}

AxisErrorReport errorReport(const AxisReadings &r, const QString &axis)
{
    // Only the highest set error bit is reported. No bit gives an empty report, whose empty code
    // means "answered, no error".
    const std::optional<int> bit = highestErrorBit(r.errorBits);
    if (!bit)
        return {};
    return {axisErrorCode(*bit), axisErrorText(axis, *bit, r.errorDetail)};
}

AxisSnapshot axisSnapshot(const Machine &s, const AnsweredFields &answered, bool scaleKnown, int i)
{
    // Index 0 is X, and any other index is Y.
    const Axis axis = i == 0 ? AxisX : AxisY;
    const AxisReadings &r = s.controller.axis(i);
    AxisSnapshot a;
    a.axis = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    if (answered.position)
        a.pulses = r.positionPulses;
    // Pulses are reported even when the scale is unknown; only the user-unit values need the
    // scale.
    if (a.pulses && scaleKnown) {
        a.position = userValue(s, axis, *a.pulses);
        a.positionText = FormatUserValue(s.params, axis, FromPulses(s.params, axis, *a.pulses));
    }
    if (answered.speed)
        a.speed = r.speed;
    if (a.speed && scaleKnown)
        a.speedUnits = userValue(s, axis, double(*a.speed));
    if (answered.running) {
        // Running comes from kDriveBit of the status word. Pause comes from the program state and
        // is set only once the status is answered. Active inputs are read through the parameters,
        // so they wait for a known scale.
        a.running = (r.statusWord & kDriveBit) != 0;
        a.paused = s.state.PrgPaused[i];
        if (scaleKnown)
            a.inputs = activeInputs(s.params, i, r.statusWord);
    }
    if (answered.error)
        a.error = errorReport(r, a.axis);
    if (answered.reg)
        a.currentRegister = r.reg;
    return a;
}

QJsonValue inputsJson(const std::optional<quint8> &inputs)
{
    if (!inputs)
        return QJsonValue();
    QJsonObject o;
    // Bit j stands for the j-th name: 0x09 sets Stop0 and Inpos.
    for (int j = 0; j < sensorInputNames().size(); ++j)
        o.insert(sensorInputNames().at(j), bool(*inputs & (1u << j)));
    return o;
}

std::optional<QString> inputsText(const std::optional<quint8> &inputs)
{
    if (!inputs)
        return std::nullopt;
    QStringList active;
    for (int j = 0; j < sensorInputNames().size(); ++j) {
        if (*inputs & (1u << j))
            active.append(sensorInputNames().at(j));
    }
    // "none" means answered with no input active, unlike "-", which means not answered.
    return active.isEmpty() ? QStringLiteral("none") : active.join(QLatin1Char(','));
}

std::optional<QString> onOff(const std::optional<bool> &v)
{
    return v ? std::optional(*v ? QStringLiteral("on") : QStringLiteral("off")) : std::nullopt;
}

template <typename T> QJsonValue jsonOf(const std::optional<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonValue errorJson(const std::optional<AxisErrorReport> &e)
{
    if (!e)
        return QJsonValue();
    // Three states: null when not answered, false when answered with no error, and an object with
    // code and text otherwise.
    if (e->code.isEmpty())
        return QJsonValue(false); // answered: no error
    QJsonObject o;
    o.insert(QStringLiteral("code"), e->code);
    o.insert(QStringLiteral("text"), e->text);
    return o;
}

QJsonObject axisJson(const AxisSnapshot &a)
{
    QJsonObject o;
    o.insert(QStringLiteral("position"), jsonOf(a.position));
    // Pulses are written as a 64-bit integer so the JSON keeps them whole.
    o.insert(QStringLiteral("pulses"), a.pulses ? QJsonValue(qint64(*a.pulses)) : QJsonValue());
    // Position text appears only alongside a converted position, that is, once the scale is known.
    o.insert(QStringLiteral("positionText"),
             a.position ? QJsonValue(a.positionText) : QJsonValue());
    o.insert(QStringLiteral("speed"), jsonOf(a.speed));
    o.insert(QStringLiteral("speedUnits"), jsonOf(a.speedUnits));
    o.insert(QStringLiteral("run"), jsonOf(a.running));
    o.insert(QStringLiteral("error"), errorJson(a.error));
    o.insert(QStringLiteral("register"), jsonOf(a.currentRegister));
    o.insert(QStringLiteral("pause"), jsonOf(a.paused));
    o.insert(QStringLiteral("inputs"), inputsJson(a.inputs));
    return o;
}

QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}

} // namespace

const QStringList &sensorInputNames()
{
    static const QStringList names = {QStringLiteral("Stop0"),  QStringLiteral("Stop1"),
                                      QStringLiteral("Stop2"),  QStringLiteral("Inpos"),
                                      QStringLiteral("Limit+"), QStringLiteral("Limit-"),
                                      QStringLiteral("Alarm"),  QStringLiteral("EMG")};
    return names;
}

void ReplyTracker::note(const StatusReport &r)
{
    // Position and speed replies cover every axis at once, so every axis is marked. With |=, a
    // field once answered stays answered even if a later reply cannot be read.
    if (r.kind == StatusKind::Positions || r.kind == StatusKind::Speeds) {
        const bool readable =
            r.kind == StatusKind::Positions ? r.positions.has_value() : r.speeds.has_value();
        for (AnsweredFields &a : axes_)
            (r.kind == StatusKind::Positions ? a.position : a.speed) |= readable;
        return;
    }
    // All other kinds belong to one axis; a report without an axis index is ignored.
    if (!r.axis)
        return;
    AnsweredFields &a = axes_[*r.axis];
    if (r.kind == StatusKind::Register)
        a.reg |= r.reg.has_value();
    else if (r.kind == StatusKind::AxisStatus)
        a.running |= r.statusRead;
    else if (r.kind == StatusKind::Errors)
        a.error |= r.errorsRead;
}

bool ReplyTracker::anyAnswered() const
{
    for (const AnsweredFields &a : axes_) {
        if (a.position || a.speed || a.running || a.error || a.reg)
            return true;
    }
    return false;
}

QList<AxisSnapshot> takeSnapshot(const Machine &s, const ReplyTracker &answered,
                                 const std::array<bool, 2> &scaleKnown)
{
    QList<AxisSnapshot> axes{axisSnapshot(s, answered.axis(0), scaleKnown[0], 0)};
    // The second axis is included only for two-axis models, so the list has one or two entries.
    if (s.isTwoAxis())
        axes.append(axisSnapshot(s, answered.axis(1), scaleKnown[1], 1));
    return axes;
}

QString snapshotText(const AxisSnapshot &a)
{
    // Pulses show even without a scale, for example "- (1200 pulses)".
    const std::optional<QString> position =
        a.pulses ? std::optional(QStringLiteral("%1 (%2 pulses)")
                                     .arg(a.position ? a.positionText : QStringLiteral("-"))
                                     .arg(*a.pulses))
                 : std::nullopt;
    std::optional<QString> error;
    if (a.error)
        error = a.error->code.isEmpty() ? QStringLiteral("none")
                                        : a.error->code + QLatin1Char(' ') + a.error->text;
    const auto number = [](const auto &v) {
        return v ? std::optional(QString::number(*v)) : std::nullopt;
    };
    return QStringLiteral("%1  position %2  speed %3  run %4  error %5  register %6  pause %7  "
                          "inputs %8")
        .arg(a.axis, orDash(position), orDash(number(a.speed)), orDash(onOff(a.running)),
             orDash(error), orDash(number(a.currentRegister)), orDash(onOff(a.paused)),
             orDash(inputsText(a.inputs)));
}

QString snapshotJson(const QList<AxisSnapshot> &axes, const QDateTime &time)
{
    QJsonObject o;
    for (const AxisSnapshot &a : axes)
        o.insert(a.axis, axisJson(a));
    // The time stamp first, where a reader of the log looks for it (the object sorts keys).
    const QString rest = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    // mid(1) drops the opening brace of the compact object, so the result starts {"time":"...",
    // followed by the axis keys. The time is written in UTC with milliseconds.
    return QStringLiteral("{\"time\":\"%1\",").arg(time.toUTC().toString(Qt::ISODateWithMs)) +
           rest.mid(1);
}

} // namespace klxctl
