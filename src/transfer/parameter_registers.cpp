/*
 * Moves an axis's parameter block between the tables and the controller through the register loop.
 * Reads fetch the 32-bit registers as text. Downloads write each 16-bit register from
 * ParamRegisterValue and take IXS or IHS as the answer. A single write goes through
 * exchangeRegister, and SetParameter commits it with SET.
 */
#include "transfer/parameter_registers.h"

#include "core/strings.h"
#include "link/link.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "protocol/commands.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/register_loop.h"
#include "transfer/register_messages.h"
#include "transfer/transfer_context.h"

namespace klx {

namespace {

const QStringList kWriteAnswers{QStringLiteral("IXS"), QStringLiteral("IHS")};

// The register's value, or nothing after its message.
std::optional<qint32> registerValue(TransferContext &t, Axis axis, int reg16)
{
    const ParamPulses v = ParamRegisterValue(t.params, axis, reg16);
    // A value that cannot become pulses is reported here, so callers just get nothing.
    if (!v.pulses)
        showMessage(t.prompter, v.error);
    return v.pulses;
}

std::optional<RegisterRequest> writeRequest(TransferContext &t, Axis axis, int reg16)
{
    const std::optional<qint32> value = registerValue(t, axis, reg16);
    if (!value)
        return std::nullopt;
    return RegisterRequest::write(paramWriteCommand(axis, reg16, *value), kWriteAnswers);
}

} // namespace

bool ReadParamRegisters(TransferContext &t, Axis axis, ParamRegisterTexts &table)
{
    RegisterLoop loop;
    loop.count = kParamRegisters32;
    loop.requestAt = [axis](int i) {
        return RegisterRequest::read(paramReadCommand(axis, kFirstParamRegister32 + i));
    };
    loop.take = [&](int i, const RegisterResult &r) {
        if (r.accepted()) {
            // The reply text is stored as it came, without parsing.
            table[i] = r.value;
            return true;
        }
        // An unreadable register leaves its entry unchanged; a true result moves on to the next
        // register.
        return !stopAfterUnreadableRegister(t, paramReadCommand(axis, kFirstParamRegister32 + i),
                                            r.reply);
    };
    const LoopResult end = runRegisterLoop(t.link, *t.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(t, kMsgUploadNoResponse);
    // Only a finished loop counts as success; a cancel or an operator stop returns false without a
    // message.
    return end.end == LoopEnd::Done;
}

bool DownloadParams(TransferContext &t, Axis axis)
{
    const auto &registers = ParamDownloadRegisters();
    RegisterLoop loop;
    loop.count = int(registers.size());
    // The lambda holds t and registers by reference, which is valid only while runRegisterLoop
    // runs inside this call.
    loop.requestAt = [&](int i) { return writeRequest(t, axis, registers[i]); };
    const LoopResult end = runRegisterLoop(t.link, *t.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(t, kMsgDownloadNoResponse);
    return end.end == LoopEnd::Done;
}

bool SendParamRegister(TransferContext &t, Axis axis, int reg16, qint32 value)
{
    // No answer is checked here, unlike WriteParamRegister.
    return t.link.SendCommand(paramWriteCommand(axis, reg16, value));
}

bool WriteParamRegister(TransferContext &t, Axis axis, int reg16)
{
    const std::optional<RegisterRequest> request = writeRequest(t, axis, reg16);
    if (!request)
        return false;
    t.link.FlushPort();
    // A single write is not part of a transfer: a stale TransferCancel must not stop it.
    if (t.link.exchangeRegister(*request).accepted())
        return true;
    showMessage(t.prompter, Str(kMsgResponseError), Icon::Exclamation);
    return false;
}

bool SetParameter(TransferContext &t, Axis axis, int reg16)
{
    CommandBracket bracket(t.poll);
    const bool ok = WriteParamRegister(t, axis, reg16);
    // SET is sent only after an acknowledged write.
    if (ok)
        bracket.send(cmd::set(axis));
    return ok;
}

} // namespace klx
