/*
 * Reads an axis's fourteen parameter registers one at a time, checking for cancellation and
 * advancing the progress bar before each read, and stops at the first cancel or unanswered read.
 */
#include "parameter/read_param_registers.h"

#include "core/session.h"
#include "core/strings.h"
#include "transfer/prog_bar.h"
#include "transfer/register_io.h"

namespace klx {

namespace {

constexpr int kMsgUploadNoResponse = 146;

} // namespace

bool ReadParamRegisters(Session &s, Axis axis, ParamRegisterTexts &table)
{
    // Flushed first so leftover input is not taken as the reply to the first read.
    s.link.FlushPort();
    for (int i = 0; i < kParamRegisters32; ++i) {
        if (s.state.TransferCancel)
            return false;
        ProgBarStep(s);
        const RegisterExchange r = exchangeRegister(
            s, paramReadCommand(axis, kFirstParamRegister32 + i), {QStringLiteral("IXR")});
        if (r == RegisterExchange::Cancelled)
            return false;
        if (r == RegisterExchange::NoReply) {
            showMessage(s.prompter, Str(kMsgUploadNoResponse), Icon::Exclamation);
            return false;
        }
        // Only the reply's value part is stored; after an early return, later entries keep what
        // they held.
        table[i] = replyValue(s.state.RegisterReply);
    }
    return true;
}

} // namespace klx
