/*
 * Sends single controller commands for callers without windows: each action checks it may use the
 * link, then sends inside a CommandBracket, or returns a typed refusal.
 */
#include "operation/machine_actions.h"

#include "operation/machine.h"
#include "protocol/commands.h"

namespace klx {

std::optional<ActionError> MachineActions::refusal() const
{
    // Off line is checked first, so it is the reason given when both conditions hold.
    if (!m_.state.PortOnline)
        return ActionError{ActionErrorKind::OffLine, QStringLiteral("the controller is off line")};
    if (m_.state.TransferActive)
        return ActionError{ActionErrorKind::TransferRunning,
                           QStringLiteral("a transfer is using the link")};
    return std::nullopt;
}

ActionResult MachineActions::sendBracketed(const QString &command)
{
    if (std::optional<ActionError> e = refusal())
        return {e};
    CommandBracket bracket(m_.poll);
    bracket.send(command);
    return {};
}

ActionResult MachineActions::stopAxis(Axis axis)
{
    return sendBracketed(cmd::sto(axisText(axis)));
}

ActionResult MachineActions::clearPosition(Axis axis)
{
    return sendBracketed(cmd::cll(axis));
}

} // namespace klx
