#include "transfer/parameter_registers.h"

#include "core/session.h"
#include "core/strings.h"
#include "protocol/commands.h"
#include "transfer/register_loop.h"
#include "transfer/register_messages.h"

namespace klx {

namespace {

const QStringList kWriteAnswers{QStringLiteral("IXS"), QStringLiteral("IHS")};

// The register's value, or nothing after its message.
std::optional<qint32> registerValue(Session &s, Axis axis, int reg16)
{
    const ParamPulses v = ParamRegisterValue(s.params, axis, reg16);
    if (!v.pulses)
        showMessage(s.prompter, v.error);
    return v.pulses;
}

std::optional<RegisterRequest> writeRequest(Session &s, Axis axis, int reg16)
{
    const std::optional<qint32> value = registerValue(s, axis, reg16);
    if (!value)
        return std::nullopt;
    return RegisterRequest::write(paramWriteCommand(axis, reg16, *value), kWriteAnswers);
}

} // namespace

bool ReadParamRegisters(Session &s, Axis axis, ParamRegisterTexts &table)
{
    RegisterLoop loop;
    loop.count = kParamRegisters32;
    loop.requestAt = [axis](int i) {
        return RegisterRequest::read(paramReadCommand(axis, kFirstParamRegister32 + i));
    };
    loop.take = [&](int i, const RegisterResult &r) {
        if (r.accepted()) {
            table[i] = r.value;
            return true;
        }
        return !stopAfterUnreadableRegister(s, paramReadCommand(axis, kFirstParamRegister32 + i),
                                            r.reply);
    };
    const LoopResult end = runRegisterLoop(s.link, *s.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(s, kMsgUploadNoResponse);
    return end.end == LoopEnd::Done;
}

bool DownloadParams(Session &s, Axis axis)
{
    const auto &registers = ParamDownloadRegisters();
    RegisterLoop loop;
    loop.count = int(registers.size());
    loop.requestAt = [&](int i) { return writeRequest(s, axis, registers[i]); };
    const LoopResult end = runRegisterLoop(s.link, *s.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(s, kMsgDownloadNoResponse);
    return end.end == LoopEnd::Done;
}

bool SendParamRegister(Session &s, Axis axis, int reg16, qint32 value)
{
    return s.link.SendCommand(paramWriteCommand(axis, reg16, value));
}

bool WriteParamRegister(Session &s, Axis axis, int reg16)
{
    const std::optional<RegisterRequest> request = writeRequest(s, axis, reg16);
    if (!request)
        return false;
    s.link.FlushPort();
    // A single write is not part of a transfer: a stale TransferCancel must not stop it.
    if (s.link.exchangeRegister(*request).accepted())
        return true;
    showMessage(s.prompter, Str(kMsgResponseError), Icon::Exclamation);
    return false;
}

bool SetParameter(Session &s, Axis axis, int reg16)
{
    CommandBracket bracket(s.link);
    const bool ok = WriteParamRegister(s, axis, reg16);
    if (ok)
        bracket.send(cmd::set(axis));
    return ok;
}

} // namespace klx
