/*
 * Builds the five text lines of the controller's state for the control channel: line settings, one
 * line for each of axes X and Y, the outputs word with the set faults, and the counts of commands,
 * rejected commands, replies and dropped replies. Every value is read from the Controller at call
 * time. The helpers format hex words, the program state, the set inputs and the set faults.
 */
#include "state_report.h"

#include "names.h"

#include "core/controller.h"

namespace klxsim::tool {

namespace {

// Upper-case hex zero-filled to at least width digits; a wider value is not cut, so hex(0x1A, 4)
// gives "001A".
QString hex(quint32 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString programText(ProgramState s)
{
    switch (s) {
    case ProgramState::Running:
        return QStringLiteral("running");
    case ProgramState::Paused:
        return QStringLiteral("paused");
    case ProgramState::Stepping:
        return QStringLiteral("stepping");
    // Idle breaks out so that it shares the final return with any value outside the enum.
    case ProgramState::Idle:
        break;
    }
    return QStringLiteral("idle");
}

QString activeInputs(const Controller &ctl, Axis axis)
{
    QStringList on;
    for (int i = 0; i < kAxisInputCount; ++i) {
        if (ctl.inputActive(axis, AxisInput(i)))
            on.append(names::axisInputName(AxisInput(i)));
    }
    return on.isEmpty() ? QStringLiteral("-") : on.join(QLatin1Char(','));
}

QString axisLine(const Controller &ctl, Axis axis)
{
    // Each chained arg fills the lowest-numbered placeholder left, and the two-argument forms fill
    // two at once, so the call order must follow %1 to %12; error bits 3 and detail 0 show as
    // "errors 03/00".
    return QStringLiteral("%1: pos %2 speed %3 %4 program %5 reg %6 home %7 errors %8/%9 "
                          "inputs %10 status %11 %12")
        .arg(QLatin1Char(axisLetter(axis)))
        .arg(ctl.position(axis))
        .arg(ctl.speed(axis))
        .arg(ctl.isBusy(axis) ? QStringLiteral("busy") : QStringLiteral("idle"))
        .arg(programText(ctl.programState(axis)))
        .arg(ctl.currentRegister(axis))
        .arg(ctl.isHoming(axis) ? QStringLiteral("searching") : QStringLiteral("-"))
        .arg(hex(ctl.errorBits(axis), 2), hex(ctl.errorDetail(axis), 2))
        .arg(activeInputs(ctl, axis))
        .arg(hex(ctl.statusWord1(axis), 4), hex(ctl.statusWord2(axis), 4));
}

QString faultsText(const Controller &ctl)
{
    QStringList on;
    for (int i = 0; i < kFaultCount; ++i) {
        // Only faults with a count above zero are listed, as name=count separated by blanks.
        if (ctl.fault(Fault(i)) > 0)
            on.append(names::faultName(Fault(i)) + QLatin1Char('=') +
                      QString::number(ctl.fault(Fault(i))));
    }
    return on.isEmpty() ? QStringLiteral("none") : on.join(QLatin1Char(' '));
}

} // namespace

QStringList stateReport(const Controller &ctl, const QString &device)
{
    return {
        QStringLiteral("device %1 model %2 speed %3 turnaround %4 ms pacing %5 accel %6")
            .arg(device, names::modelName(ctl.model()))
            .arg(ctl.lineSpeed())
            .arg(ctl.turnaroundMs())
            .arg(ctl.pacing() ? QStringLiteral("on") : QStringLiteral("off"))
            .arg(ctl.acceleration() ? QStringLiteral("on") : QStringLiteral("off")),
        axisLine(ctl, Axis::X),
        axisLine(ctl, Axis::Y),
        QStringLiteral("outputs %1 faults %2").arg(hex(ctl.outputs(), 4), faultsText(ctl)),
        QStringLiteral("commands %1 rejected %2 replies %3 dropped %4")
            .arg(ctl.receivedLines().size())
            .arg(ctl.rejectedLines().size())
            .arg(ctl.replyCount())
            .arg(ctl.droppedReplyCount()),
    };
}

} // namespace klxsim::tool
