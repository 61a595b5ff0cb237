/*
 * Turns a ConnectAttempt into one lower-case clause: no device, a port that could not be opened,
 * or silence at the listed speeds, checked in that order.
 */
#include "operation/connect_attempt.h"

namespace klx {

QString ConnectFailureText(const ConnectAttempt &a)
{
    if (a.device.isEmpty())
        return QStringLiteral("%1 has no device").arg(a.port);
    if (a.portError)
        return QStringLiteral("%1 could not be opened at %2 bit/s")
            .arg(a.device, a.speeds.join(QStringLiteral(", ")));
    return QStringLiteral("no controller answered on %1 at %2 bit/s")
        .arg(a.device, a.speeds.join(QStringLiteral(", ")));
}

} // namespace klx
