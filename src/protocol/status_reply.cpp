/*
 * Applies status replies straight to the session. HandleStatusReply dispatches on the first three
 * characters, and each handler marks its poll step in StepAnswered before checking its values, so
 * a reply with unreadable values still counts as an answer. Converted values go into MachineState
 * and the main window's labels, and each change ends with views.touch.
 */
#include "protocol/status_reply.h"

#include "protocol/status_fields.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "operation/session.h"
#include "parameter/scaling.h"

#include <optional>

namespace klx {

namespace {

constexpr int kMinPosSpdLength = 15;

std::optional<qint64> decimalField(const QString &line, int from, int count)
{
    bool ok = false;
    const qint64 v = field(line, from, count).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void handleSpeeds(Session &s, const QString &line)
{
    // SPD answers poll steps 1 and 5.
    s.state.StepAnswered[1] = s.state.StepAnswered[5] = true;
    const auto x = decimalField(line, 5, 8);
    const auto y = decimalField(line, 14, 8);
    if (!x || !y)
        return;
    s.main.lblSpeed[0].text = formatNumber(double(*x), 0, true);
    // The Y value is read and must convert, but its label changes only on a two-axis machine.
    if (s.isTwoAxis())
        s.main.lblSpeed[1].text = formatNumber(double(*y), 0, true);
    s.views.touch();
}

QString userPosition(const Session &s, Axis axis, quint32 raw)
{
    const double pulses = fromTwosComplement32(raw);
    return FormatUserValue(s.params, axis, FromPulses(s.params, axis, pulses));
}

void handlePositions(Session &s, const QString &line)
{
    s.state.StepAnswered[0] = s.state.StepAnswered[4] = true;
    // A POS reply resets the count of unanswered polls.
    s.state.NoReplyCount = 0;
    const auto x = hexField(line, 5, 8);
    const auto y = hexField(line, 14, 8);
    if (!x || !y)
        return;
    s.state.PositionPulses = {fromTwosComplement32(*x), fromTwosComplement32(*y)};
    s.main.lblPosition[0].text = userPosition(s, AxisX, *x);
    if (s.isTwoAxis())
        s.main.lblPosition[1].text = userPosition(s, AxisY, *y);
    s.views.touch();
}

void handleRegister(Session &s, const QString &line)
{
    const QString axis = field(line, 5, 1);
    // Other letters return before any step is marked or the views are touched.
    if (axis != QLatin1String("X") && axis != QLatin1String("Y"))
        return;
    // X marks step 2, Y marks step 3.
    const int i = axis == QLatin1String("X") ? 0 : 1;
    s.state.StepAnswered[2 + i] = true;
    if (const auto reg = decimalField(line, 6, 2))
        s.main.lblReg[i].text = QString::number(*reg);
    s.views.touch();
}

QString errorText(const QString &axis, int bit, quint32 detail)
{
    const QString message = Str(198) + axis + QStringLiteral("  ") + Str(200 + bit);
    // Bit 7 of the detail byte adds a prefix built from its low six bits: detail 0x85 puts
    // Str(199) and "5 " before the message.
    if (!(detail & 0x80))
        return message;
    return Str(199) + QString::number(detail & 0x3F) + QLatin1Char(' ') + message;
}

void handleErrors(Session &s, const QString &line)
{
    MachineState &st = s.state;
    const quint32 bits = hexField(line, 6, 2).value_or(0);
    const QString axis = field(line, 5, 1);
    if (axis == QLatin1String("X"))
        st.StepAnswered[8] = true;
    else if (axis == QLatin1String("Y"))
        st.StepAnswered[9] = true;
    const int i = axisIndex(axisFromText(axis));
    // The bits come from two hex digits, so a non-zero value has a set bit in 0..7 where the scan
    // stops: 0x12 gives d = 4 and code 212.
    if (bits != 0) {
        int d = 7;
        while (!(bits & (1u << d)))
            --d;
        const quint32 detail = hexField(line, 8, 2).value_or(0);
        st.ErrorShown[i] = true;
        // Both error labels are shared by the axes, so the latest axis with an error fills them,
        // while each axis keeps its own code and text.
        s.main.lblError[0].text = QString::number(208 + d);
        s.main.lblError[1].text = errorText(axis, d, detail);
        st.ErrorCode[i] = s.main.lblError[0].text;
        st.ErrorText[i] = s.main.lblError[1].text;
    } else {
        st.ErrorShown[i] = false;
        st.ErrorCode[i].clear();
        st.ErrorText[i].clear();
        // The labels clear only when neither axis shows an error and ErrorLabelHeld is not set.
        if (!st.ErrorShown[0] && !st.ErrorShown[1] && !st.ErrorLabelHeld) {
            s.main.lblError[0].text.clear();
            s.main.lblError[1].text.clear();
        }
    }
    s.views.touch();
    // The lamp follows this axis's bits alone.
    setLamp(s, s.main.pctError[i], st.ErrorLampShown[i], bits != 0);
}

} // namespace

void HandleStatusReply(Session &s, const QString &line)
{
    const QStringView name = QStringView(line).left(3);
    if (name == u"SPD") {
        if (line.size() >= kMinPosSpdLength)
            handleSpeeds(s, line);
    } else if (name == u"POS") {
        if (line.size() >= kMinPosSpdLength)
            handlePositions(s, line);
    } else if (name == u"ERD") {
        handleErrors(s, line);
    } else if (name == u"IDC") {
        handleRegister(s, line);
    } else if (name == u"INR") {
        handleAxisStatus(s, line);
    }
}

bool BitActive(quint32 value, int level, quint32 mask)
{
    const quint32 e = level != 0 ? 0 : mask;
    return (value & mask) != e;
}

} // namespace klx
