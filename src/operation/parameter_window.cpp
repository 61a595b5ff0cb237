/*
 * Keeps the parameter/mode window and the parameter tables in step. A list writes its choice into
 * ModeItem or HomeItem at once. An entry box marks its row edited on each change. On Enter or on
 * leaving the box, the text is checked and written back into ParamTable in its normal form, then
 * sent to the controller or, off line, flagged in ParaChanged. While TransferActive is set, edits
 * and list choices are only stored, so filling the window does not count as operator changes.
 */
#include "operation/parameter_window.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"
#include "parameter/param_registers.h"
#include "parameter/scaling.h"
#include "transfer/parameter_registers.h"

#include <cmath>

namespace klx {

namespace {

constexpr int kLastRow = kParamRows - 1;
constexpr int kScaleNumeratorRow = 17;
constexpr int kScaleDenominatorRow = 18;
// Bounds for a position value once ToPulses has converted it to pulses.
constexpr double kMinPulses = -8388608;
constexpr double kMaxPulses = 8388607;
constexpr int kScaleQuestion = 153;
constexpr int kNotANumber = 116;
constexpr int kOutOfLimits = 117;

Axis axisOf(int axis)
{
    return axis == 0 ? AxisX : AxisY;
}

bool isPositionRow(int row)
{
    return paramRow(row).isPosition;
}

double &tableValue(Session &s, int axis, int row)
{
    // The table is indexed row first, then axis.
    return s.params.ParamTable[row][axis];
}

QString shownValue(Session &s, int axis, int row)
{
    return formatParamValue(s.params, row, axisOf(axis), tableValue(s, axis, row));
}

void fillLists(Session &s)
{
    ParameterRecord &r = s.parameter;
    for (int a = 0; a < 2; ++a) {
        for (int item = 0; item < kModeItems; ++item)
            r.modeLists(a)[item].selected = s.params.ModeItem[a][item];
        for (int item = 0; item < kHomeItems; ++item)
            r.homeLists(a)[item].selected = s.params.HomeItem[a][item];
    }
}

void focusBox(Session &s, ParamBox box)
{
    s.parameter.focusBox = box;
    // The serial changes even when the same box is asked for again, so the window still moves the
    // focus back to it after a rejected entry.
    ++s.parameter.focusSerial;
}

// Rejected entry: the table's value comes back and the row is no longer edited.
bool reject(Session &s, int axis, int row, int message)
{
    // Returning false lets callers return this result directly. With the row no longer edited, a
    // later Enter or leave skips the check.
    showMessage(s.prompter, Str(message));
    s.parameter.boxes(axis)[row].text = shownValue(s, axis, row);
    s.parameter.RowEdited[row] = false;
    s.views.touch();
    return false;
}

bool positionFits(Session &s, int axis, double value)
{
    const double pulses = ToPulses(s.params, axisOf(axis), value);
    return std::isfinite(value) && std::isfinite(pulses) && pulses >= kMinPulses &&
           pulses <= kMaxPulses;
}

int scaleIndex(int axis, int row)
{
    // X numerator 0, X denominator 1, Y numerator 2, Y denominator 3.
    return axis * 2 + (row - kScaleNumeratorRow);
}

// The pulse-scale question, asked once per row and axis in a run. False when the operator
// keeps the old value.
bool scaleChangeAllowed(Session &s, int axis, int row)
{
    if (row != kScaleNumeratorRow && row != kScaleDenominatorRow)
        return true;
    bool &asked = s.params.ScaleChanged[scaleIndex(axis, row)];
    if (asked)
        return true;
    // The flag is set before asking, so a No still counts as asked, and later edits of that row
    // pass without the question.
    asked = true;
    const MessageBox box{Str(kScaleQuestion), Buttons::YesNo, Icon::Question, 1};
    return s.prompter.message(box) != Answer::No;
}

void listChosen(Session &s, int axis, int reg)
{
    // List changes made while the window is being filled are ignored here.
    if (s.state.TransferActive)
        return;
    if (s.state.PortOnline)
        SetParameter(s.transfer, axisOf(axis), reg);
    else
        s.params.ParaChanged[axis] = true;
}

} // namespace

void ParameterWindowCreate(Session &s)
{
    // TransferActive is held during the fill, so ParamBoxEdited and listChosen do not treat the
    // fills as operator changes.
    s.state.TransferActive = true;
    ParameterRecord &r = s.parameter;
    r.RowEdited.fill(false);
    r.SSTab1.selected = 0;
    fillLists(s);
    ShowRange(s, 0, 0);
    // Create writes the raw table numbers through formatNumber, whereas Refresh uses
    // formatParamValue per row and axis.
    for (int a = 0; a < 2; ++a)
        for (int row = 0; row < kParamRows; ++row)
            r.boxes(a)[row].text = formatNumber(tableValue(s, a, row), 0, true);
    s.state.TransferActive = false;
    s.views.touch();
}

void ParameterWindowRefresh(Session &s)
{
    fillLists(s);
    for (int a = 0; a < 2; ++a)
        for (int row = 0; row < kParamRows; ++row)
            s.parameter.boxes(a)[row].text = shownValue(s, a, row);
    // The typed texts are gone, so nothing is left to apply.
    s.parameter.RowEdited.fill(false);
    s.views.touch();
}

void ShowRange(Session &s, int axis, int row)
{
    s.parameter.lblRang.text = paramRangeText(s.params, row, axisOf(axis));
    s.views.touch();
}

bool CheckParamEntry(Session &s, int axis, int row)
{
    Control &box = s.parameter.boxes(axis)[row];
    const std::optional<double> value = parseNumber(box.text.trimmed());
    if (!value)
        return reject(s, axis, row, kNotANumber);
    if (isPositionRow(row)) {
        if (!positionFits(s, axis, *value))
            return reject(s, axis, row, kOutOfLimits);
        // A position row keeps the typed value in the table; only the box text is rewritten in the
        // user format.
        box.text = FormatUserValue(s.params, axisOf(axis), *value);
        tableValue(s, axis, row) = *value;
    } else {
        // Other rows round half to even, so 2.5 becomes 2 and 3.5 becomes 4. The result must lie
        // from 1 to the row's maximum, so 0.4 rounds to 0 and is rejected.
        const double whole = static_cast<double>(roundHalfEven(*value));
        if (!std::isfinite(*value) || whole < 1 || whole > paramRow(row).maximum)
            return reject(s, axis, row, kOutOfLimits);
        box.text = formatNumber(whole, 0, true);
        tableValue(s, axis, row) = whole;
    }
    s.views.touch();
    return true;
}

void ApplyParamEntry(Session &s, int axis, int row)
{
    // The box text, already normalised by CheckParamEntry, is read again. If it does not parse,
    // the table keeps its value.
    const std::optional<double> shown = parseNumber(s.parameter.boxes(axis)[row].text);
    if (shown)
        tableValue(s, axis, row) = *shown;
    s.parameter.RowEdited[row] = false;
    FillReferenceLabels(s);
    // On line the row's register is sent at once. Off line the axis is only marked as changed.
    if (s.state.PortOnline)
        SetParameter(s.transfer, axisOf(axis), paramRowRegister(row));
    else
        s.params.ParaChanged[axis] = true;
    s.views.touch();
}

void ParamBoxFocused(Session &s, ParamBox box)
{
    ShowRange(s, box.axis, box.row);
}

void ParamBoxEdited(Session &s, ParamBox box, const QString &text)
{
    // The text is stored first, so it is kept even when TransferActive stops the rest.
    s.parameter.boxes(box.axis)[box.row].text = text;
    if (s.state.TransferActive)
        return;
    // Refusing the scale question puts the table value back. RowEdited is kept per row and shared
    // by the X and Y boxes.
    if (!scaleChangeAllowed(s, box.axis, box.row)) {
        s.parameter.boxes(box.axis)[box.row].text =
            formatNumber(tableValue(s, box.axis, box.row), 0, true);
        s.parameter.RowEdited[box.row] = false;
    } else {
        s.parameter.RowEdited[box.row] = true;
    }
    s.views.touch();
}

void ParamBoxEnter(Session &s, ParamBox box)
{
    if (!s.parameter.RowEdited[box.row])
        return;
    if (CheckParamEntry(s, box.axis, box.row))
        ApplyParamEntry(s, box.axis, box.row);
}

void ParamBoxLeft(Session &s, ParamBox box)
{
    if (!s.parameter.RowEdited[box.row])
        return;
    // On rejection the box, whose text reject has already restored, takes the focus back.
    if (CheckParamEntry(s, box.axis, box.row))
        ApplyParamEntry(s, box.axis, box.row);
    else
        focusBox(s, box);
}

void ParamBoxArrow(Session &s, ParamBox box, ArrowKey key)
{
    ParamBox to = box;
    // Up and Down stay within rows 0..kLastRow. Right moves to Y only while that box is enabled,
    // as ParameterApplyModel decides. Any other key or edge returns without a redraw.
    if (key == ArrowKey::Up && box.row > 0)
        to.row = box.row - 1;
    else if (key == ArrowKey::Down && box.row < kLastRow)
        to.row = box.row + 1;
    else if (key == ArrowKey::Right && box.axis == 0 && s.parameter.txtParaYaxis[box.row].enabled)
        to.axis = 1;
    else if (key == ArrowKey::Left && box.axis == 1)
        to.axis = 0;
    else
        return;
    focusBox(s, to);
    s.views.touch();
}

void ModeListChosen(Session &s, int axis, int item, int position)
{
    s.parameter.modeLists(axis)[item].selected = position;
    s.params.ModeItem[axis][item] = position;
    s.views.touch();
    // Every mode item goes out as the one mode-word register, while each home item has its own
    // register.
    listChosen(s, axis, kModeWordRegister);
}

void HomeListChosen(Session &s, int axis, int item, int position)
{
    s.parameter.homeLists(axis)[item].selected = position;
    s.params.HomeItem[axis][item] = position;
    s.views.touch();
    listChosen(s, axis, homeItemRegister(item));
}

void ParameterTabChosen(Session &s, int page)
{
    s.parameter.SSTab1.selected = page;
    s.views.touch();
}

void ParameterShow(Session &s)
{
    s.parameter.windowVisible = true;
    s.views.touch();
}

void ParameterClose(Session &s)
{
    s.parameter.windowVisible = false;
    s.views.touch();
}

void ParameterApplyModel(Session &s, const QString &productName, bool yEnabled)
{
    ParameterRecord &r = s.parameter;
    r.title = productName + QStringLiteral(" Parameter/Mode");
    r.lblModeY.enabled = yEnabled;
    r.lblHomeY.enabled = yEnabled;
    r.lblParaY.enabled = yEnabled;
    for (Control &c : r.cmbModeYaxis)
        c.enabled = yEnabled;
    for (Control &c : r.cmbHomeYaxis)
        c.enabled = yEnabled;
    for (Control &c : r.txtParaYaxis)
        c.enabled = yEnabled;
    s.views.touch();
}

} // namespace klx
