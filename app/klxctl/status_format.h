#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace klx {
class Session;
}

namespace klxctl {

// What the polling cycle last reported for one axis.
struct AxisSnapshot
{
    QString axis;     // "X" or "Y"
    QString position; // in user units, as the main window shows it
    qint32 pulses = 0;
    qint64 speed = 0; // pulses per second
    bool running = false;
    QString errorCode; // "208".."215", empty without an error
    QString errorText;
    QString currentRegister; // empty until the controller reported one
};

// The axes of the model: X, and Y on the two-axis model.
QList<AxisSnapshot> takeSnapshot(const klx::Session &s);

// "X  position 1,000 (1000 pulses)  speed 0  run off  error none  register 0"
QString snapshotText(const AxisSnapshot &a);
// {"X":{...},"Y":{...}} on one line.
QString snapshotJson(const QList<AxisSnapshot> &axes);

} // namespace klxctl
