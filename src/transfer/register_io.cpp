/*
 * Sends one register command until it is acknowledged, and pulls the value out of a reply.
 * RegisterReply in the shared machine state is emptied only once, before the first send, so a
 * reply to an earlier try still satisfies a later wait.
 */
#include "transfer/register_io.h"

#include "core/session.h"

namespace klx {

namespace {

bool beginsWithAny(const QString &reply, const QStringList &names)
{
    for (const QString &n : names) {
        if (reply.startsWith(n))
            return true;
    }
    return false;
}

} // namespace

RegisterExchange exchangeRegister(Session &s, const QString &command, const QStringList &accepted,
                                  bool honourCancel)
{
    MachineState &st = s.state;
    st.RegisterReply.clear();
    for (int attempt = 0; attempt < Link::kRegisterTries; ++attempt) {
        s.link.SendCommand(command);
        if (honourCancel) {
            if (s.link.WaitRegisterReply(accepted))
                return RegisterExchange::Accepted;
            if (st.TransferCancel)
                return RegisterExchange::Cancelled;
            continue;
        }
        // Without honourCancel the cancel flag is never looked at; each try waits up to
        // kRegisterTryMs for a reply with an accepted prefix.
        if (s.link.WaitUntil([&] { return beginsWithAny(st.RegisterReply, accepted); },
                             Link::kRegisterTryMs))
            return RegisterExchange::Accepted;
    }
    return RegisterExchange::NoReply;
}

QString replyValue(const QString &reply)
{
    const int comma = reply.indexOf(QLatin1Char(','));
    return (comma < 0 ? reply : reply.mid(comma + 1)).trimmed();
}

} // namespace klx
