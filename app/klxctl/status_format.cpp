#include "status_format.h"

#include "core/axis.h"
#include "core/numbers.h"
#include "operation/session.h"
#include "parameter/scaling.h"
#include "protocol/status_fields.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace klxctl {

using namespace klx;

namespace {

constexpr qsizetype kMinPosSpdLength = 15; // shorter POS and SPD lines are ignored

bool isDecimal(const QString &text)
{
    bool ok = false;
    (void)text.trimmed().toLongLong(&ok);
    return ok;
}

// The axis letter in character 5 of IDC, INR and ERD: 0 for X, 1 for Y, -1 otherwise.
int axisOfReply(const QString &line)
{
    const QString axis = field(line, 5, 1);
    return axis == QLatin1String("X") ? 0 : axis == QLatin1String("Y") ? 1 : -1;
}

// A value in user units, kept to the decimals the axis shows.
double userValue(const Session &s, Axis axis, double pulses)
{
    const double scale = std::pow(10.0, userDecimals(s.params, axis));
    return std::round(FromPulses(s.params, axis, pulses) * scale) / scale;
}

AxisSnapshot axisSnapshot(const Session &s, const AnsweredFields &answered, bool scaleKnown, int i)
{
    const Axis axis = i == 0 ? AxisX : AxisY;
    AxisSnapshot a;
    a.axis = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    if (answered.position)
        a.pulses = s.state.PositionPulses[i];
    if (answered.position && scaleKnown) {
        a.position = userValue(s, axis, *a.pulses);
        a.positionText = s.main.lblPosition[i].text;
    }
    if (answered.speed)
        a.speed = qint64(parseNumber(s.main.lblSpeed[i].text).value_or(0));
    if (answered.speed && scaleKnown)
        a.speedUnits = userValue(s, axis, double(*a.speed));
    if (answered.running)
        a.running = s.state.Driving[i];
    if (answered.error)
        a.error = s.state.ErrorShown[i]
                      ? AxisErrorReport{s.state.ErrorCode[i], s.state.ErrorText[i]}
                      : AxisErrorReport{};
    bool ok = false;
    const int reg = s.main.lblReg[i].text.toInt(&ok);
    if (answered.reg && ok)
        a.currentRegister = reg;
    return a;
}

template <typename T> QJsonValue jsonOf(const std::optional<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonValue errorJson(const std::optional<AxisErrorReport> &e)
{
    if (!e)
        return QJsonValue();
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
    o.insert(QStringLiteral("pulses"), a.pulses ? QJsonValue(qint64(*a.pulses)) : QJsonValue());
    o.insert(QStringLiteral("positionText"),
             a.position ? QJsonValue(a.positionText) : QJsonValue());
    o.insert(QStringLiteral("speed"), jsonOf(a.speed));
    o.insert(QStringLiteral("speedUnits"), jsonOf(a.speedUnits));
    o.insert(QStringLiteral("run"), jsonOf(a.running));
    o.insert(QStringLiteral("error"), errorJson(a.error));
    o.insert(QStringLiteral("register"), jsonOf(a.currentRegister));
    return o;
}

QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}

} // namespace

void ReplyTracker::note(const QString &line)
{
    const QStringView name = QStringView(line).left(3);
    if (name == u"POS" || name == u"SPD") {
        const bool readable =
            line.size() >= kMinPosSpdLength &&
            (name == u"POS" ? hexField(line, 5, 8) && hexField(line, 14, 8)
                            : isDecimal(field(line, 5, 8)) && isDecimal(field(line, 14, 8)));
        for (AnsweredFields &a : axes_)
            (name == u"POS" ? a.position : a.speed) |= readable;
        return;
    }
    const int i = axisOfReply(line);
    if (i < 0)
        return;
    if (name == u"IDC")
        axes_[i].reg |= isDecimal(field(line, 6, 2));
    else if (name == u"INR")
        axes_[i].running |= hexField(line, 6, 4).has_value();
    else if (name == u"ERD")
        axes_[i].error |= hexField(line, 6, 2).has_value();
}

bool ReplyTracker::anyAnswered() const
{
    for (const AnsweredFields &a : axes_) {
        if (a.position || a.speed || a.running || a.error || a.reg)
            return true;
    }
    return false;
}

QList<AxisSnapshot> takeSnapshot(const Session &s, const ReplyTracker &answered,
                                 const std::array<bool, 2> &scaleKnown)
{
    QList<AxisSnapshot> axes{axisSnapshot(s, answered.axis(0), scaleKnown[0], 0)};
    if (s.isTwoAxis())
        axes.append(axisSnapshot(s, answered.axis(1), scaleKnown[1], 1));
    return axes;
}

QString snapshotText(const AxisSnapshot &a)
{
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
    const std::optional<QString> run =
        a.running ? std::optional(*a.running ? QStringLiteral("on") : QStringLiteral("off"))
                  : std::nullopt;
    return QStringLiteral("%1  position %2  speed %3  run %4  error %5  register %6")
        .arg(a.axis, orDash(position), orDash(number(a.speed)), orDash(run), orDash(error),
             orDash(number(a.currentRegister)));
}

QString snapshotJson(const QList<AxisSnapshot> &axes, const QDateTime &time)
{
    QJsonObject o;
    for (const AxisSnapshot &a : axes)
        o.insert(a.axis, axisJson(a));
    // The time stamp first, where a reader of the log looks for it (the object sorts keys).
    const QString rest = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return QStringLiteral("{\"time\":\"%1\",").arg(time.toUTC().toString(Qt::ISODateWithMs)) +
           rest.mid(1);
}

} // namespace klxctl
