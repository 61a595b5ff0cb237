/*
 * Maps an axis choice to the axes a transfer covers and brackets each transfer with TransferFrame.
 * The constructor clears TransferCancel, remembers the focused window, disables the windows and
 * stops polling, waiting for the poll to settle; end undoes these, from an explicit call or the
 * destructor.
 */
#include "transfer/transfer_common.h"

#include "core/axis.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/progress.h"
#include "transfer/transfer_context.h"

namespace klx {

QList<Axis> transferAxes(const QString &axis)
{
    if (axis == QLatin1String("All"))
        return {AxisX, AxisY};
    return {axisFromText(axis)};
}

QString bothAxes(const TransferContext &t)
{
    return t.isOneAxis() ? QStringLiteral("X") : QStringLiteral("All");
}

TransferFrame::TransferFrame(TransferContext &t) : t_(t)
{
    t_.state.TransferCancel = false;
    activeWindow_ = t_.host->activeWindow();
    t_.host->enableWindows(false);
    t_.poll.stopPolling();
    t_.poll.WaitPollSettled();
}

TransferFrame::~TransferFrame()
{
    end();
}

void TransferFrame::end()
{
    // With ended_, an early call to end makes the destructor's call do nothing.
    if (ended_)
        return;
    ended_ = true;
    t_.host->restoreFocus(activeWindow_);
    t_.progress->end();
    t_.poll.RestartPollingIfOnLine();
    t_.host->enableWindows(true);
}

} // namespace klx

namespace klx {

bool TransferContext::isTwoAxis() const
{
    return isTwoAxisModel(state.ModelName);
}

bool TransferContext::isOneAxis() const
{
    return isOneAxisModel(state.ModelName);
}

} // namespace klx
