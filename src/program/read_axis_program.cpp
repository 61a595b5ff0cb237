/*
 * Uploads an axis's 64 registers one "IXR" exchange at a time and decodes each reply into the
 * caller's array. A cancel, a missing reply, or the operator stopping after an undecodable reply
 * returns false early, and later entries keep their old contents.
 */
#include "program/read_axis_program.h"

#include "core/error_line.h"
#include "core/session.h"
#include "core/strings.h"
#include "protocol/commands.h"
#include "transfer/prog_bar.h"
#include "transfer/register_io.h"

namespace klx {

namespace {

constexpr int kMsgUploadNoResponse = 146;
constexpr int kMsgStopUpload = 104;
constexpr int kErrNotARegisterWord = 13; // type mismatch

// False when the operator stops the upload.
bool storeRegister(Session &s, Axis axis, int regNo, AxisProgram &result)
{
    // When the reply does not decode, the entry keeps its previous contents and message 104 is
    // asked; only an answer of No lets the upload go on.
    const QString text = replyValue(s.state.RegisterReply);
    if (const std::optional<RegisterFields> f = DecodeRegister(text)) {
        result[regNo] = *f;
        return true;
    }
    const RunError error{
        kErrNotARegisterWord,
        QStringLiteral("Type mismatch: %1 answered \"%2\"").arg(cmd::ixr(axis, regNo), text)};
    return ErrorQuestion(s, kMsgStopUpload, error) == Answer::No;
}

} // namespace

bool ReadAxisProgram(Session &s, Axis axis, AxisProgram &result)
{
    // Flushing first drops bytes left from earlier traffic, so the first reply matched belongs to
    // this upload.
    s.link.FlushPort();
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        if (s.state.TransferCancel)
            return false;
        ProgBarStep(s);
        const RegisterExchange r =
            exchangeRegister(s, cmd::ixr(axis, reg), {QStringLiteral("IXR")});
        if (r == RegisterExchange::Cancelled)
            return false;
        if (r == RegisterExchange::NoReply) {
            showMessage(s.prompter, Str(kMsgUploadNoResponse), Icon::Exclamation);
            return false;
        }
        if (!storeRegister(s, axis, reg, result))
            return false;
    }
    return true;
}

} // namespace klx
