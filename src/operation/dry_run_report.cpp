/*
 * Turns a dry run's result into the window's report lines and into the path segments the pictures
 * select. Each warning becomes one sentence with its register, that register's command read from
 * the table, positions in user units and the time from formatDryRunTime. dryRunSegments groups the
 * sample path into the stretches that one register moves.
 */
#include "operation/dry_run_report.h"

#include "parameter/scaling.h"

namespace klx {

namespace {

QString userPosition(const ParamSet &params, int axis, qint32 pulses)
{
    const Axis a = Axis(axis);
    return FormatUserValue(params, a, FromPulses(params, a, pulses));
}

QString emptyRegisterText(const DryRunWarning &w, const ProgramTable &table)
{
    // A negative register marks a run that started at the empty register; otherwise the command at
    // the register tells a jump into it apart from running on past a register with no END.
    if (w.reg < 0)
        return QStringLiteral("starts at the empty register %1").arg(w.toReg);
    const QString command = table.registerFields(Axis(w.axis), w.reg)[FieldCommand];
    if (command == QLatin1String("JMP") || command == QLatin1String("IJP"))
        return QStringLiteral("REG %1 (%2) jumps to the empty register %3")
            .arg(w.reg)
            .arg(command)
            .arg(w.toReg);
    return QStringLiteral("REG %1 runs on into the empty register %2 (no END)")
        .arg(w.reg)
        .arg(w.toReg);
}

QString warningText(const DryRunWarning &w, const ProgramTable &table, const ParamSet &params)
{
    const QString at = formatDryRunTime(w.ms);
    switch (w.issue) {
    case DryRunIssue::Cut:
        return QStringLiteral("no END after %1: cut there; registers %2 to %3 repeat")
            .arg(at)
            .arg(w.reg)
            .arg(w.toReg);
    case DryRunIssue::CutWhileRunning:
        return QStringLiteral("no END after %1: cut there while REG %2 (%3) still runs")
            .arg(at)
            .arg(w.reg)
            .arg(table.registerFields(Axis(w.axis), w.reg)[FieldCommand]);
    case DryRunIssue::EmptyRegister:
        return emptyRegisterText(w, table) + QStringLiteral(" at %1").arg(at);
    case DryRunIssue::ProgramError:
        // qMax keeps the table lookup at register 0 or above when the warning carries a negative
        // register.
        return QStringLiteral("REG %1 (%2) is refused by the controller at %3: program error")
            .arg(w.reg)
            .arg(table.registerFields(Axis(w.axis), qMax(0, w.reg))[FieldCommand])
            .arg(at);
    case DryRunIssue::PassesLimitPlus:
    case DryRunIssue::PassesLimitMinus:
        return QStringLiteral("REG %1 passes the software limit value %2 (%3) at %4; the "
                              "limits are off")
            .arg(w.reg)
            .arg(w.issue == DryRunIssue::PassesLimitPlus ? "+" : "-")
            .arg(userPosition(params, w.axis, w.position))
            .arg(at);
    case DryRunIssue::SoftLimitPlus:
    case DryRunIssue::SoftLimitMinus:
        return QStringLiteral("REG %1 crosses the software limit %2 (%3) at %4; the axis stops")
            .arg(w.reg)
            .arg(w.issue == DryRunIssue::SoftLimitPlus ? "+" : "-")
            .arg(userPosition(params, w.axis, w.position))
            .arg(at);
    }
    return {};
}

} // namespace

QString formatDryRunTime(qint64 ms)
{
    // Milliseconds as seconds with three decimals: 9030 gives "9.030 s" and 50 gives "0.050 s".
    return QStringLiteral("%1.%2 s").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QStringList dryRunReport(const DryRunResult &r, const ProgramTable &table, const ParamSet &params,
                         const QStringList &problems)
{
    // Set-up problems come first, then the total time, the register counts and one line per
    // warning; "No problems found." appears only when there are neither warnings nor problems.
    QStringList lines = problems;
    lines << QStringLiteral("Total time: %1").arg(formatDryRunTime(r.totalMs));
    // The one-axis model has no Y to speak of.
    if (table.isTwoAxis())
        lines << QStringLiteral("Registers executed: X %1, Y %2")
                     .arg(r.executed[0])
                     .arg(r.executed[1]);
    else
        lines << QStringLiteral("Registers executed: X %1").arg(r.executed[0]);
    for (const DryRunWarning &w : r.warnings)
        lines << QStringLiteral("%1: %2").arg(w.axis == 0 ? "X" : "Y",
                                              warningText(w, table, params));
    if (r.warnings.isEmpty() && problems.isEmpty())
        lines << QStringLiteral("No problems found.");
    return lines;
}

QList<DryRunSegment> dryRunSegments(const DryRunResult &r)
{
    QList<DryRunSegment> segments;
    // Each pair of consecutive samples whose positions differ is a step. It belongs to X's
    // register when X runs and to Y's otherwise, and it is dropped when that register is negative.
    for (qsizetype i = 0; i + 1 < r.samples.size(); ++i) {
        const DryRunSample &a = r.samples[i];
        if (a.position == r.samples[i + 1].position)
            continue;
        const int axis = a.reg[0] >= 0 ? 0 : 1;
        if (a.reg[axis] < 0)
            continue;
        // A step continues the last segment when it starts at that segment's last sample on the
        // same axis and register: steps 0-1, 1-2 and 2-3 under X REG 5 become one segment {0, 5,
        // 0, 3}, while a pause in between starts a new one.
        const bool extends = !segments.isEmpty() && segments.last().last == i &&
                             segments.last().axis == axis && segments.last().reg == a.reg[axis];
        if (extends)
            segments.last().last = i + 1;
        else
            segments.append({axis, a.reg[axis], i, i + 1});
    }
    return segments;
}

} // namespace klx
