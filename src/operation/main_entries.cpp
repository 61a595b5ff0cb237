/*
 * Checks and normalizes the main window's entry boxes. Every edit stores the text first and only
 * complains. Leaving a box clamps and reformats its text. Preset limits are checked in pulses
 * through the axis scaling, so one user value can pass on one axis and fail on the other.
 */
#include "operation/main_entries.h"

#include "core/numbers.h"
#include "operation/main_complaint.h"
#include "operation/main_jog.h"
#include "operation/session.h"
#include "parameter/scaling.h"

#include <algorithm>
#include <cmath>

namespace klx {

namespace {

QString boxName(const char *name, int row)
{
    // Example: ("txtSpeed5", 1) gives "txtSpeed5(1)", the box name the window selects after a
    // complaint.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

Axis rowAxis(int row)
{
    return row == 0 ? AxisX : AxisY;
}

void setText(Session &s, Control &c, const QString &text)
{
    c.text = text;
    s.views.touch();
}

} // namespace

void Speed5Changed(Session &s, int row, const QString &text)
{
    setText(s, s.main.txtSpeed5[row], text);
    const auto v = parseNumber(text);
    if (!v)
        ComplainAbout(s, Complaint::NotANumber, boxName("txtSpeed5", row));
    else if (*v < kSpeed5Min || *v > kSpeed5Max)
        ComplainAbout(s, Complaint::OutOfLimits, boxName("txtSpeed5", row));
}

void Speed5CleanUp(Session &s, int row)
{
    const auto v = parseNumber(s.main.txtSpeed5[row].text);
    // A non-number becomes the minimum. Huge values are clamped before rounding so the qint64
    // result stays in range. Example: "12.5" rounds half to even to 12, and "9000" is clamped to
    // 8000.
    qint64 value = v ? roundHalfEven(std::clamp(*v, -1e12, 1e12)) : kSpeed5Min;
    value = std::clamp<qint64>(value, kSpeed5Min, kSpeed5Max);
    setText(s, s.main.txtSpeed5[row], formatNumber(static_cast<double>(value), 0, true));
}

void Speed5Step(Session &s, int row, int steps)
{
    // A rate below 1 counts as 1, so every step moves the value.
    const qint64 rate = std::max(1, s.main.upSpeed5[row].selected);
    const qint64 value =
        std::clamp<qint64>(speed5Value(s, rowAxis(row)) + steps * rate, kSpeed5Min, kSpeed5Max);
    setText(s, s.main.txtSpeed5[row], formatNumber(static_cast<double>(value), 0, true));
    ApplySpeed5(s, row);
}

void SpeedRateClicked(Session &s, int row, int item)
{
    ClearErrorLine(s);
    static const int steps[] = {1, 10, 100};
    if (item < 0 || item > 2)
        return;
    s.main.cmbSpeedR[row].selected = item;
    s.main.upSpeed5[row].selected = steps[item];
    s.views.touch();
}

void PresetChanged(Session &s, int row, const QString &text)
{
    setText(s, s.main.txtPulse[row], text);
    const auto v = parseNumber(text);
    if (!v) {
        ComplainAbout(s, Complaint::NotANumber, boxName("txtPulse", row));
        return;
    }
    if (*v < 0 || ToPulses(s.params, rowAxis(row), *v) > kPresetMaxPulses)
        ComplainAbout(s, Complaint::OutOfLimits, boxName("txtPulse", row));
}

void PresetCleanUp(Session &s, int row)
{
    const Axis axis = rowAxis(row);
    const auto v = parseNumber(s.main.txtPulse[row].text);
    QString text;
    // A non-number or negative value becomes 0. A value too large becomes the pulse limit
    // converted back to user units.
    if (!v || *v < 0)
        text = QStringLiteral("0");
    else if (ToPulses(s.params, axis, *v) > kPresetMaxPulses)
        text = FormatUserValue(s.params, axis, FromPulses(s.params, axis, kPresetMaxPulses));
    else
        text = FormatUserValue(s.params, axis, *v);
    setText(s, s.main.txtPulse[row], text);
}

void RegChanged(Session &s, const QString &text)
{
    setText(s, s.main.txtReg, text);
    ClearErrorLine(s);
    // An empty box is left alone without a complaint, so the operator can clear it while typing.
    if (text.trimmed().isEmpty())
        return;
    const auto v = parseNumber(text);
    if (v && *v >= 0 && *v <= kRegMax) {
        // Example: 12.5 is in range and moves the scroll bar to 12, by rounding half to even.
        s.main.VScroll1.selected = static_cast<int>(roundHalfEven(*v));
        return;
    }
    // Out of range: the box takes the nearest limit and the complaint stays on the line.
    if (v)
        setText(s, s.main.txtReg, *v < 0 ? QStringLiteral("0") : QString::number(kRegMax));
    ComplainAbout(s, Complaint::RegisterRange, QStringLiteral("txtReg"));
}

void RegCleanUp(Session &s)
{
    const auto v = parseNumber(s.main.txtReg.text);
    int reg = 0;
    // When the box is left, a value above 63 becomes 63 and a non-number or negative value becomes
    // 0. Otherwise only the scroll bar takes the rounded value, and the text stays as typed.
    if (v && *v > kRegMax)
        setText(s, s.main.txtReg, QString::number(reg = kRegMax));
    else if (!v || *v < 0)
        setText(s, s.main.txtReg, QStringLiteral("0"));
    else
        reg = static_cast<int>(roundHalfEven(*v));
    s.main.VScroll1.selected = reg;
    s.views.touch();
}

void RegScrolled(Session &s, int value)
{
    s.main.VScroll1.selected = value;
    // Goes through RegChanged, so the box shows the number and the error line is cleared.
    RegChanged(s, QString::number(value));
}

bool regNumber(const Session &s, int *reg)
{
    const auto v = parseNumber(s.main.txtReg.text);
    // Stricter than RegCleanUp: a fraction such as 2.5 is refused here rather than rounded.
    if (!v || *v < 0 || *v > kRegMax || std::floor(*v) != *v)
        return false;
    *reg = static_cast<int>(*v);
    return true;
}

} // namespace klx
