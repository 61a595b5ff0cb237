/*
 * Runs one pass of register exchanges over a RegisterLoop and turns the outcome of the register
 * that ended it into a LoopEnd. The port is flushed once before the first register, not between
 * registers.
 */
#include "transfer/register_loop.h"

#include "link/link.h"
#include "transfer/progress.h"

namespace klx {

namespace {

LoopEnd endOf(RegisterOutcome outcome)
{
    switch (outcome) {
    case RegisterOutcome::Accepted:
        return LoopEnd::Done;
    case RegisterOutcome::NoReply:
        return LoopEnd::NoReply;
    case RegisterOutcome::Malformed:
        return LoopEnd::Malformed;
    case RegisterOutcome::Cancelled:
        return LoopEnd::Cancelled;
    }
    return LoopEnd::NoReply;
}

} // namespace

LoopResult runRegisterLoop(Link &link, TransferProgress &progress, const RegisterLoop &loop)
{
    link.FlushPort();
    for (int i = 0; i < loop.count; ++i) {
        if (progress.cancelled())
            return {LoopEnd::Cancelled, i, {}};
        progress.step();
        const std::optional<RegisterRequest> request = loop.requestAt(i);
        if (!request)
            continue;
        const RegisterResult r =
            link.exchangeRegister(*request, [&progress] { return progress.cancelled(); });
        // A Malformed answer still counts as answered so that take can decide on it; with no take,
        // only an accepted answer lets the pass go on.
        const bool answered = r.accepted() || r.outcome == RegisterOutcome::Malformed;
        if (!answered || (!r.accepted() && !loop.take))
            return {endOf(r.outcome), i, r};
        // When take refuses an accepted answer the end is Stopped; when it refuses a malformed one
        // the end stays Malformed.
        if (loop.take && !loop.take(i, r))
            return {r.accepted() ? LoopEnd::Stopped : LoopEnd::Malformed, i, r};
    }
    return {};
}

} // namespace klx
