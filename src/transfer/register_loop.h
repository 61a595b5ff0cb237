#pragma once

#include "link/register_exchange.h"

#include <functional>
#include <optional>

namespace klx {

class Link;
class TransferProgress;

enum class LoopEnd
{
    Done,
    Cancelled,
    NoReply,   // a register was never answered
    Malformed, // a register was answered only with values that cannot be read
    Stopped,   // the caller's step refused to go on
};

// One pass over `count` registers, the one loop of every register transfer: before each
// register it checks the cancel and advances the progress, then exchanges the register's
// request and hands the answer to `take` (an unreadable answer too, so the caller may ask
// the operator whether to go on). `requestAt` may skip a register (nothing to send); `take`
// returns false to stop the pass.
struct RegisterLoop
{
    int count = 0;
    std::function<std::optional<RegisterRequest>(int index)> requestAt;
    std::function<bool(int index, const RegisterResult &result)> take;
};

struct LoopResult
{
    LoopEnd end = LoopEnd::Done;
    int index = -1;        // the register where the pass ended early
    RegisterResult result; // its last exchange
};

LoopResult runRegisterLoop(Link &link, TransferProgress &progress, const RegisterLoop &loop);

} // namespace klx
