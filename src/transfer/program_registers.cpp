#include "transfer/program_registers.h"

#include "core/error_line.h"
#include "core/session.h"
#include "core/strings.h"
#include "protocol/commands.h"
#include "transfer/register_loop.h"
#include "transfer/register_messages.h"

namespace klx {

namespace {

// False when the operator stops the upload.
bool storeRegister(Session &s, Axis axis, int regNo, const RegisterResult &r, AxisProgram &result)
{
    if (r.accepted()) {
        if (const std::optional<RegisterFields> f = DecodeRegister(r.value)) {
            result[regNo] = *f;
            return true;
        }
    }
    return !stopAfterUnreadableRegister(s, cmd::ixr(axis, regNo), r.reply);
}

RegisterRequest writeRequest(const Session &s, Axis axis, int regNo)
{
    const quint32 word = EncodeRegister(s.program, s.params, axis, regNo);
    return RegisterRequest::write(cmd::ixs(axis, regNo, word), {QStringLiteral("IXS")});
}

} // namespace

bool ReadAxisProgram(Session &s, Axis axis, AxisProgram &result)
{
    RegisterLoop loop;
    loop.count = kRegisterCount;
    loop.requestAt = [axis](int reg) { return RegisterRequest::read(cmd::ixr(axis, reg)); };
    loop.take = [&](int reg, const RegisterResult &r) {
        return storeRegister(s, axis, reg, r, result);
    };
    const LoopResult end = runRegisterLoop(s.link, *s.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(s, kMsgUploadNoResponse);
    return end.end == LoopEnd::Done;
}

bool DownloadProgram(Session &s, Axis axis)
{
    RegisterLoop loop;
    loop.count = kRegisterCount;
    loop.requestAt = [&s, axis](int reg) { return writeRequest(s, axis, reg); };
    const LoopResult end = runRegisterLoop(s.link, *s.progress, loop);
    if (end.end == LoopEnd::NoReply)
        reportNoReply(s, kMsgDownloadNoResponse);
    return end.end == LoopEnd::Done;
}

bool WriteRegister(Session &s, Axis axis, int regNo)
{
    const RegisterResult r = s.link.exchangeRegister(writeRequest(s, axis, regNo),
                                                     [&s] { return s.state.TransferCancel; });
    if (r.outcome == RegisterOutcome::NoReply)
        reportNoReply(s, kMsgDownloadNoResponse);
    return r.accepted();
}

} // namespace klx
