#pragma once

#include "link/link.h"

#include <QString>
#include <QStringList>

namespace klx {

class Session;

// One register command and its acknowledgement: RegisterReply is emptied once, then up to
// three sends of `command`, each waiting 100 ms for a reply that begins with one of
// `accepted` (a late reply to an earlier send counts). With `honourCancel`, TransferCancel
// ends the wait at once.
RegisterExchange exchangeRegister(Session &s, const QString &command, const QStringList &accepted,
                                  bool honourCancel = true);

// The text after the first "," of a reply, trimmed; the whole reply when it has none.
QString replyValue(const QString &reply);

} // namespace klx
