/*
 * Turns controller reply lines into state. Version lines set the firmware text, the model name and
 * the identification flags in MachineState. Decoded status lines mark their poll step answered in
 * StepAnswered, update the per-axis readings, then signal. The poll cycle's reply wait reads
 * StepAnswered, so a reply taken here ends that wait.
 */
#include "protocol/controller_state.h"

#include "protocol/machine_state.h"

namespace klx {

namespace {

// Position is 1-based, so 22 reads line[21]; a line too short, or a non-digit there, leaves value
// as it was.
void readDigit(const QString &line, int position, int &value)
{
    if (line.size() >= position && line[position - 1].isDigit())
        value = line[position - 1].digitValue();
}

} // namespace

ControllerState::ControllerState(MachineState &state) : st_(state) {}

bool ControllerState::onLine() const
{
    return st_.OnLine;
}

void ControllerState::takeReply(const QString &line)
{
    if (line.startsWith(QLatin1String("VER")))
        return takeVersion(line);
    if (const std::optional<StatusReport> r = decodeStatusReply(line))
        takeStatus(*r);
}

void ControllerState::takeVersion(const QString &line)
{
    // Only the identification asks for it: a stray version line during a transfer or a poll
    // must not change the model under the running operation.
    if (!st_.AwaitingVersion || line.trimmed().size() <= 5)
        return;
    st_.FirmwareVersion = line.mid(4);
    readDigit(line, 22, st_.VerAxisCode);
    readDigit(line, 24, st_.VerUsbCode);
    // Axis code 1 chooses between two names by whether the USB code is nonzero; any other value
    // gives the third.
    if (st_.VerAxisCode == 1)
        st_.ModelName = st_.VerUsbCode != 0 ? QStringLiteral("QT830KW") : QStringLiteral("QT830K");
    else
        st_.ModelName = QStringLiteral("QT850KW");
    if (st_.ApplyModelOnVer)
        emit modelIdentified(st_.ModelName);
    // Set after the model is chosen so that the identification's wait, which watches
    // VersionReceived, ends only once the model is known.
    st_.VersionReceived = true;
    st_.PortOnline = true;
    emit versionReceived();
}

void ControllerState::markAnswered(const StatusReport &r)
{
    switch (r.kind) {
    case StatusKind::Speeds:
        // A speed or position reply can answer either of the cycle's two SPD or POS steps, so both
        // entries of the pair are marked.
        st_.StepAnswered[1] = st_.StepAnswered[5] = true;
        return;
    case StatusKind::Positions:
        st_.StepAnswered[0] = st_.StepAnswered[4] = true;
        // Only position replies reset the count the poll cycle uses to declare the link lost.
        st_.NoReplyCount = 0;
        return;
    case StatusKind::Register:
        // Register, axis status and error replies index from their first step: X is 2, 6 or 8, and
        // Y is one more.
        if (r.axis)
            st_.StepAnswered[2 + *r.axis] = true;
        return;
    case StatusKind::Errors:
        if (r.axis)
            st_.StepAnswered[8 + *r.axis] = true;
        return;
    case StatusKind::AxisStatus:
        if (r.axis)
            st_.StepAnswered[6 + *r.axis] = true;
        return;
    }
}

void ControllerState::takeStatus(const StatusReport &r)
{
    markAnswered(r);
    switch (r.kind) {
    case StatusKind::Speeds:
        if (r.speeds) {
            axes_[0].speed = (*r.speeds)[0];
            axes_[1].speed = (*r.speeds)[1];
        }
        break;
    case StatusKind::Positions:
        if (r.positions) {
            axes_[0].positionPulses = (*r.positions)[0];
            axes_[1].positionPulses = (*r.positions)[1];
        }
        break;
    case StatusKind::Register:
        if (r.axis && r.reg)
            axes_[*r.axis].reg = r.reg;
        break;
    case StatusKind::Errors:
        if (r.axis) {
            axes_[*r.axis].errorBits = r.errorBits;
            axes_[*r.axis].errorDetail = r.errorDetail;
        }
        break;
    case StatusKind::AxisStatus:
        if (r.axis) {
            axes_[*r.axis].statusWord = r.statusWord;
            axes_[*r.axis].reportWord = r.reportWord;
        }
        break;
    }
    emit statusReceived(r);
}

} // namespace klx
