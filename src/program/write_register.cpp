/*
 * Encodes one register from the session's program table and sends it with an "IXS" exchange. A
 * missing reply also shows message 147, while a cancel returns false with no message.
 */
#include "program/write_register.h"

#include "core/session.h"
#include "core/strings.h"
#include "program/register_word.h"
#include "protocol/commands.h"
#include "transfer/register_io.h"

namespace klx {

namespace {

constexpr int kMsgDownloadNoResponse = 147;

} // namespace

bool WriteRegister(Session &s, Axis axis, int regNo)
{
    const quint32 word = EncodeRegister(s.program, s.params, axis, regNo);
    const RegisterExchange result =
        exchangeRegister(s, cmd::ixs(axis, regNo, word), {QStringLiteral("IXS")});
    if (result == RegisterExchange::NoReply)
        showMessage(s.prompter, Str(kMsgDownloadNoResponse), Icon::Exclamation);
    return result == RegisterExchange::Accepted;
}

} // namespace klx
