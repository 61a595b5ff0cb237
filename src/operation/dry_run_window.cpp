/*
 * Handles the dry run window's events on the session's DryRunRecord. DryRunShow fills the start
 * register, the axis ticks and the input list from the program table, then runs. DryRunRun builds
 * the setup, lets the window's ticks and input choices override it, runs the simulation and stores
 * the result, segments and report. Segment clicks lead back to the program grid, and each change
 * calls views.touch so the views redraw.
 */
#include "operation/dry_run_window.h"

#include "core/prompter.h"
#include "operation/csv_export.h"
#include "operation/dry_run_csv.h"
#include "operation/dry_run_input.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"
#include "parameter/scaling.h"

#include <algorithm>

namespace klx {

namespace {

void fillInputs(Session &s)
{
    DryRunRecord &r = s.dryRun;
    QList<DryRunInputRow> rows;
    for (int number : dryRunInputs(s.program, r.twoAxis)) {
        DryRunInputRow row{number,
                           QStringLiteral("%1 %2").arg(number).arg(dryRunInputName(number))};
        // A choice made earlier is kept for an input number that is still present; inputs that no
        // IJP register reads any more drop out.
        for (const DryRunInputRow &old : r.inputs) {
            if (old.number == number)
                row.choice = old.choice;
        }
        rows.append(row);
    }
    r.inputs = rows;
}

std::optional<int> fromRegister(const DryRunRecord &r)
{
    bool ok = false;
    const int reg = r.txtFrom.text.trimmed().toInt(&ok);
    // Accepts only 0 to kRegisterCount - 1; anything else, including text that is not a number,
    // gives nothing.
    return ok && reg >= 0 && reg < kRegisterCount ? std::optional<int>(reg) : std::nullopt;
}

void checkAxesAt(Session &s, int reg)
{
    DryRunRecord &r = s.dryRun;
    for (Axis axis : {AxisX, AxisY}) {
        const bool present = axis == AxisX || r.twoAxis;
        r.chkAxis[axis].visible = present;
        // X is always shown and Y only on a two-axis table; an axis is ticked only where it has a
        // command at the start register.
        r.chkAxis[axis].checked =
            present && !s.program.registerFields(axis, reg)[FieldCommand].isEmpty();
    }
}

std::optional<bool> askInput(Session &s, int axis, int reg, int input)
{
    const QString text = QStringLiteral("%1 REG %2: IJP reads input %3 (%4).\nIs it on?")
                             .arg(axisText(Axis(axis)))
                             .arg(reg)
                             .arg(input)
                             .arg(dryRunInputName(input));
    return s.prompter.message({text, Buttons::YesNo, Icon::Question}) == Answer::Yes;
}

DryRunSetup windowSetup(Session &s, int from, QStringList *problems)
{
    DryRunRecord &r = s.dryRun;
    DryRunSetup setup = dryRunSetup(s.program, s.params, r.twoAxis, from, problems);
    // The operator's ticks replace the run choice dryRunSetup made. Inputs set to Ask stay out of
    // the fixed map, so the run calls askInput when it reaches them.
    for (Axis axis : {AxisX, AxisY})
        setup.run[axis] = r.chkAxis[axis].checked && r.chkAxis[axis].visible;
    for (const DryRunInputRow &row : r.inputs) {
        if (row.choice != DryRunInputChoice::Ask)
            setup.inputs.insert(row.number, row.choice == DryRunInputChoice::On);
    }
    // The callback keeps a reference to the session, so the setup must not be used after the
    // session is gone.
    setup.askInput = [&s](int axis, int reg, int input) { return askInput(s, axis, reg, input); };
    return setup;
}

} // namespace

void DryRunShow(Session &s)
{
    DryRunRecord &r = s.dryRun;
    r.twoAxis = s.isTwoAxis();
    // The edit row's register, raised to 0 when it is negative.
    const int from = std::max(0, s.prgEdit.mEditRegNo);
    r.txtFrom.text = QString::number(from);
    checkAxesAt(s, from);
    fillInputs(s);
    r.windowVisible = true;
    DryRunRun(s);
}

void DryRunRun(Session &s)
{
    DryRunRecord &r = s.dryRun;
    const std::optional<int> from = fromRegister(r);
    // A bad start register leaves the previous result and report as they were.
    if (!from) {
        showMessage(s.prompter, QStringLiteral("REG takes 0 to 63."), Icon::Exclamation);
        return;
    }
    fillInputs(s);
    QStringList problems;
    const DryRunSetup setup = windowSetup(s, *from, &problems);
    r.result = runDryRun(setup);
    r.segments = dryRunSegments(r.result);
    for (Axis axis : {AxisX, AxisY})
        r.unitsPerPulse[axis] = FromPulses(s.params, axis, 1.0);
    r.lstReport = dryRunReport(r.result, s.program, s.params, problems);
    if (!setup.run[0] && !setup.run[1])
        r.lstReport.prepend(r.twoAxis ? QStringLiteral("No axis runs: tick X or Y.")
                                      : QStringLiteral("No axis runs: tick X."));
    r.hasResult = true;
    r.selectedSegment = -1;
    r.cmdCsv.enabled = true;
    ++r.runSerial;
    s.views.touch();
}

void DryRunFromEdited(Session &s, const QString &text)
{
    s.dryRun.txtFrom.text = text;
    if (const std::optional<int> from = fromRegister(s.dryRun))
        checkAxesAt(s, *from);
    s.views.touch();
}

void DryRunAxisChecked(Session &s, int axis, bool checked)
{
    s.dryRun.chkAxis[axis].checked = checked;
    s.views.touch();
}

void DryRunInputChosen(Session &s, int index, int choice)
{
    if (index < 0 || index >= s.dryRun.inputs.size())
        return;
    s.dryRun.inputs[index].choice = DryRunInputChoice(std::clamp(choice, 0, 2));
    s.views.touch();
}

void DryRunSelectSegment(Session &s, int index)
{
    DryRunRecord &r = s.dryRun;
    if (index < 0 || index >= r.segments.size())
        return;
    r.selectedSegment = index;
    const DryRunSegment &seg = r.segments[index];
    // Grid row 1 holds register 0, so register 5 is row 6. The selection spans the axis's column
    // block, and the grid scrolls only when the row lies outside the visible rows.
    const int row = seg.reg + 1;
    const CellRect block = seg.axis == AxisX ? s.program.xBlock() : s.program.yBlock();
    PrgGridSelected(s, row, block.left, row, block.right);
    PrgGridCellRule(s);
    const int top = s.prgEdit.MSFlexGrid1.TopRow;
    if (row < top || row >= top + kGridVisibleRows)
        PrgGridScrolled(s, row);
    s.views.touch();
}

int DryRunSegmentAt(const Session &s, double ms)
{
    const DryRunRecord &r = s.dryRun;
    for (qsizetype i = 0; i < r.segments.size(); ++i) {
        const DryRunSegment &seg = r.segments[i];
        // Both ends are inclusive, so a time on the sample that two segments share picks the
        // earlier segment.
        if (ms >= r.result.samples[seg.first].ms && ms <= r.result.samples[seg.last].ms)
            return int(i);
    }
    return -1;
}

void DryRunSaveCsv(Session &s)
{
    if (!s.dryRun.hasResult)
        return;
    SaveCsvAs(s, [&s] { return dryRunCsv(s.dryRun.result.samples, s.params); });
}

void DryRunClose(Session &s)
{
    s.dryRun.windowVisible = false;
    s.views.touch();
}

} // namespace klx
