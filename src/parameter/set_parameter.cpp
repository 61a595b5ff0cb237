/*
 * Writes single parameter registers of an axis, each from the value the parameter set gives that
 * register, and commits a change with the axis's SET command.
 */
#include "parameter/set_parameter.h"

#include "core/session.h"
#include "core/strings.h"
#include "parameter/param_registers.h"
#include "protocol/commands.h"
#include "transfer/register_io.h"

namespace klx {

namespace {

constexpr int kMsgResponseError = 151;

} // namespace

bool SendParamRegister(Session &s, Axis axis, int reg16, qint32 value)
{
    return s.link.SendCommand(paramWriteCommand(axis, reg16, value));
}

bool WriteParamRegister(Session &s, Axis axis, int reg16)
{
    const std::optional<qint32> value = ParamRegisterValue(s.params, s.prompter, axis, reg16);
    if (!value)
        return false;
    // Flushed first so a stale reply is not taken as this write's acknowledgement.
    s.link.FlushPort();
    // A single write is not part of a transfer: a stale TransferCancel must not stop it.
    const RegisterExchange r =
        exchangeRegister(s, paramWriteCommand(axis, reg16, *value),
                         {QStringLiteral("IXS"), QStringLiteral("IHS")}, false);
    if (r == RegisterExchange::Accepted)
        return true;
    showMessage(s.prompter, Str(kMsgResponseError), Icon::Exclamation);
    return false;
}

bool SetParameter(Session &s, Axis axis, int reg16)
{
    CommandBracket bracket(s.link);
    const bool ok = WriteParamRegister(s, axis, reg16);
    // SET goes out only after an acknowledged write, so a failed write is never committed.
    if (ok)
        bracket.send(cmd::set(axis));
    return ok;
}

} // namespace klx
