#pragma once

#include <QString>

namespace klx {

struct TransferContext;

constexpr int kMsgUploadNoResponse = 146;
constexpr int kMsgDownloadNoResponse = 147;
constexpr int kMsgResponseError = 151;

// The message of a register that was never answered.
void reportNoReply(TransferContext &t, int messageId);

// A register read that came back unreadable ("IXR X21" answered "IXR X21,F-FFFFF"): reports
// it as a type mismatch and asks whether to stop. True when the operator stops.
bool stopAfterUnreadableRegister(TransferContext &t, const QString &request, const QString &reply);

} // namespace klx
