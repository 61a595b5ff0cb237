/*
 * Runs simulated time. advance jumps from one due wake time to the next, waking every client whose
 * time has come, and then settles at the target time.
 */
#include "clock.h"

namespace klxsim {

void VirtualClock::advance(qint64 ms)
{
    // A negative advance counts as zero.
    const qint64 target = now_ + qMax<qint64>(ms, 0);
    for (;;) {
        const qint64 next = earliestWake();
        // A negative value means no client has a wake pending.
        if (next < 0 || next > target)
            break;
        now_ = qMax(now_, next);
        // Clients are woken from a copy, so a client may attach or detach others during wake.
        const QList<ClockClient *> clients = clients_;
        for (ClockClient *c : clients) {
            const qint64 due = c->nextWakeMs();
            if (due >= 0 && due <= now_)
                c->wake();
        }
    }
    now_ = target;
}

void VirtualClock::attach(ClockClient *client)
{
    if (!clients_.contains(client))
        clients_.append(client);
}

void VirtualClock::detach(ClockClient *client)
{
    clients_.removeAll(client);
}

qint64 VirtualClock::earliestWake() const
{
    qint64 best = -1;
    for (const ClockClient *c : clients_) {
        const qint64 due = c->nextWakeMs();
        if (due >= 0 && (best < 0 || due < best))
            best = due;
    }
    return best;
}

} // namespace klxsim
