/*
 * Turns a decoded status reply into main-window text. presentStatus dispatches on the reply's kind
 * to one presenter. Each presenter returns early when its optional field is missing; otherwise it
 * updates labels and touches the views. The second axis is filled only on the two-axis model.
 * Positions go from pulses to user units through the parameter set. The error presenter keeps a
 * shown flag per axis, so the error line clears only when neither axis reports an error and no
 * held message keeps it.
 */
#include "operation/status_presenter.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "operation/session.h"
#include "parameter/scaling.h"

namespace klx {

namespace {

void showSpeeds(Session &s, const StatusReport &r)
{
    if (!r.speeds)
        return;
    s.main.lblSpeed[0].text = formatNumber(double((*r.speeds)[0]), 0, true);
    if (s.isTwoAxis())
        s.main.lblSpeed[1].text = formatNumber(double((*r.speeds)[1]), 0, true);
    s.views.touch();
}

QString userPosition(const Session &s, Axis axis, qint32 pulses)
{
    return FormatUserValue(s.params, axis, FromPulses(s.params, axis, pulses));
}

void showPositions(Session &s, const StatusReport &r)
{
    if (!r.positions)
        return;
    s.main.lblPosition[0].text = userPosition(s, AxisX, (*r.positions)[0]);
    if (s.isTwoAxis())
        s.main.lblPosition[1].text = userPosition(s, AxisY, (*r.positions)[1]);
    s.views.touch();
}

void showRegister(Session &s, const StatusReport &r)
{
    if (!r.axis)
        return;
    // A reply that names an axis but carries no register leaves that label as it was; the axis
    // value indexes lblReg directly.
    if (r.reg)
        s.main.lblReg[*r.axis].text = QString::number(*r.reg);
    s.views.touch();
}

void showErrors(Session &s, const StatusReport &r)
{
    MachineState &st = s.state;
    // A reply without an axis is counted as index 1.
    const int i = r.axis.value_or(1);
    if (const std::optional<int> bit = highestErrorBit(r.errorBits)) {
        st.ErrorShown[i] = true;
        s.main.lblError[0].text = axisErrorCode(*bit);
        s.main.lblError[1].text = axisErrorText(r.axisText, *bit, r.errorDetail);
    } else {
        st.ErrorShown[i] = false;
        // Both axis flags must be false and ErrorLabelHeld unset, so an error from the other axis
        // or a held message stays on the line.
        if (!st.ErrorShown[0] && !st.ErrorShown[1] && !st.ErrorLabelHeld) {
            s.main.lblError[0].text.clear();
            s.main.lblError[1].text.clear();
        }
    }
    s.views.touch();
    // The lamp is on for any error bit, not just the highest; setLamp skips it when the cached
    // state already matches.
    setLamp(s, s.main.pctError[i], st.ErrorLampShown[i], r.errorBits != 0);
}

} // namespace

QString axisErrorCode(int bit)
{
    // For example, bit 3 gives "211".
    return QString::number(208 + bit);
}

QString axisErrorText(const QString &axis, int bit, quint32 detail)
{
    const QString message = Str(198) + axis + QStringLiteral("  ") + Str(200 + bit);
    // Detail 0x05 has bit 0x80 clear and gives the message alone; 0x85 has it set, and 0x85 & 0x3F
    // = 5, so the text is Str(199) + "5 " + message.
    if (!(detail & 0x80))
        return message;
    return Str(199) + QString::number(detail & 0x3F) + QLatin1Char(' ') + message;
}

void presentStatus(Session &s, const StatusReport &report)
{
    switch (report.kind) {
    case StatusKind::Speeds:
        return showSpeeds(s, report);
    case StatusKind::Positions:
        return showPositions(s, report);
    case StatusKind::Register:
        return showRegister(s, report);
    case StatusKind::Errors:
        return showErrors(s, report);
    case StatusKind::AxisStatus:
        return presentAxisStatus(s, report);
    }
}

} // namespace klx
