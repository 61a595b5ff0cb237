/*
 * Shows the no-reply message and, for an unreadable register, raises a type-mismatch error and
 * asks whether to stop the upload.
 */
#include "transfer/register_messages.h"

#include "core/strings.h"
#include "transfer/transfer_context.h"

namespace klx {

namespace {

constexpr int kMsgStopUpload = 104;
constexpr int kErrNotARegisterWord = 13; // type mismatch

} // namespace

void reportNoReply(TransferContext &t, int messageId)
{
    showMessage(t.prompter, Str(messageId), Icon::Exclamation);
}

bool stopAfterUnreadableRegister(TransferContext &t, const QString &request, const QString &reply)
{
    const qsizetype comma = reply.indexOf(QLatin1Char(','));
    // Value after the first comma, trimmed: "IXR X21,F-FFFFF" gives "F-FFFFF"; a reply with no
    // comma is used whole.
    const QString value = (comma < 0 ? reply : reply.mid(comma + 1)).trimmed();
    const RunError error{kErrNotARegisterWord,
                         QStringLiteral("Type mismatch: %1 answered \"%2\"").arg(request, value)};
    return t.host->askAfterError(kMsgStopUpload, error) == Answer::Yes;
}

} // namespace klx
