#pragma once

#include "core/axis.h"
#include "transfer/transfer_context.h"

#include <QList>
#include <QString>

namespace klx {

struct TransferContext;

// The axes a transfer covers: "All" is X then Y, "X" and "Y" one each.
QList<Axis> transferAxes(const QString &axis);
// "All" when the model has two axes, "X" for the one-axis model.
QString bothAxes(const TransferContext &t);

// The frame around a transfer: disables the windows and stops polling on begin; on end
// restores the focus, closes the progress window, restarts polling when on line and
// enables the windows again.
class TransferFrame
{
public:
    explicit TransferFrame(TransferContext &t);
    ~TransferFrame();
    TransferFrame(const TransferFrame &) = delete;
    TransferFrame &operator=(const TransferFrame &) = delete;

    // Ends the frame now (once).
    void end();

private:
    TransferContext &t_;
    QString activeWindow_;
    bool ended_ = false;
};

} // namespace klx
