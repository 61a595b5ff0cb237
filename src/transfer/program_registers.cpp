/*
 * Reads and writes an axis's program registers through the register loop. Reads decode each IXR
 * word into RegisterFields and can also keep the raw words. Writes encode each register from the
 * tables and take only IXS as the answer.
 */
#include "transfer/program_registers.h"

#include "core/numbers.h"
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

// False when the operator stops the upload.
bool storeRegister(TransferContext &t, Axis axis, int regNo, const RegisterResult &r,
                   AxisProgram &result, std::array<quint32, kRegisterCount> *words)
{
    if (r.accepted()) {
        // An accepted reply that does not decode is handled like an unreadable one and goes to the
        // operator.
        if (const std::optional<RegisterFields> f = DecodeRegister(r.value)) {
            result[regNo] = *f;
            if (words)
                (*words)[regNo] = parseHex(r.value).value_or(kEmptyRegisterWord);
            return true;
        }
    }
    return !stopAfterUnreadableRegister(t, cmd::ixr(axis, regNo), r.reply);
}

RegisterRequest writeRequest(const TransferContext &t, Axis axis, int regNo)
{
    const quint32 word = EncodeRegister(t.program, t.params, axis, regNo);
    return RegisterRequest::write(cmd::ixs(axis, regNo, word), {QStringLiteral("IXS")});
}

} // namespace

bool ReadAxisProgram(TransferContext &t, Axis axis, AxisProgram &result,
                     std::array<quint32, kRegisterCount> *words)
{
    // Prefilled so registers that were never stored hold kEmptyRegisterWord, not stale words.
    if (words)
        words->fill(kEmptyRegisterWord);
    RegisterLoop loop;
    loop.count = kRegisterCount;
    loop.requestAt = [axis](int reg) { return RegisterRequest::read(cmd::ixr(axis, reg)); };
    loop.take = [&](int reg, const RegisterResult &r) {
        return storeRegister(t, axis, reg, r, result, words);
    };
    const LoopResult end = runRegisterLoop(t.link, *t.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(t, kMsgUploadNoResponse);
    // A cancel or an operator stop returns false without the no-reply message.
    return end.end == LoopEnd::Done;
}

bool DownloadProgram(TransferContext &t, Axis axis)
{
    RegisterLoop loop;
    loop.count = kRegisterCount;
    // Each register is encoded when its turn comes, from the tables as they are at that moment.
    loop.requestAt = [&t, axis](int reg) { return writeRequest(t, axis, reg); };
    const LoopResult end = runRegisterLoop(t.link, *t.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(t, kMsgDownloadNoResponse);
    return end.end == LoopEnd::Done;
}

bool WriteRegister(TransferContext &t, Axis axis, int regNo)
{
    // Unlike WriteParamRegister, this single write stops when TransferCancel is set.
    const RegisterResult r = t.link.exchangeRegister(writeRequest(t, axis, regNo),
                                                     [&t] { return t.state.TransferCancel; });
    if (r.outcome == RegisterOutcome::NoReply)
        reportNoReply(t, kMsgDownloadNoResponse);
    return r.accepted();
}

} // namespace klx
