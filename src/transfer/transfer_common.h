#pragma once

#include "core/axis.h"

#include <QList>
#include <QString>

namespace klx {

class Session;

// The axes a transfer covers: "All" is X then Y, "X" and "Y" one each.
QList<Axis> transferAxes(const QString &axis);
// "All" when the model has two axes, "X" for the one-axis model.
QString bothAxes(const Session &s);

// The frame around a transfer: disables the windows and stops polling on begin; on end
// restores the focus, closes the progress window, restarts polling when on line and
// enables the windows again.
class TransferFrame
{
public:
    explicit TransferFrame(Session &s);
    ~TransferFrame();
    TransferFrame(const TransferFrame &) = delete;
    TransferFrame &operator=(const TransferFrame &) = delete;

    // Ends the frame now (once).
    void end();

private:
    Session &s_;
    QString activeWindow_;
    bool ended_ = false;
};

} // namespace klx
