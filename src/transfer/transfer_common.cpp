#include "transfer/transfer_common.h"

#include "operation/session.h"
#include "transfer/progress.h"

namespace klx {

QList<Axis> transferAxes(const QString &axis)
{
    if (axis == QLatin1String("All"))
        return {AxisX, AxisY};
    return {axisFromText(axis)};
}

QString bothAxes(const Session &s)
{
    return s.isOneAxis() ? QStringLiteral("X") : QStringLiteral("All");
}

TransferFrame::TransferFrame(Session &s) : s_(s)
{
    s_.state.TransferCancel = false;
    if (s_.hooks.activeWindow)
        activeWindow_ = s_.hooks.activeWindow();
    if (s_.hooks.enableWindows)
        s_.hooks.enableWindows(false);
    s_.link.stopPolling();
    s_.link.WaitPollSettled();
}

TransferFrame::~TransferFrame()
{
    end();
}

void TransferFrame::end()
{
    if (ended_)
        return;
    ended_ = true;
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(activeWindow_);
    s_.progress->end();
    s_.link.RestartPollingIfOnLine();
    if (s_.hooks.enableWindows)
        s_.hooks.enableWindows(true);
}

} // namespace klx
