#pragma once

#include <QString>
#include <QStringList>

namespace klx {

// What the last Connect tried, so the operator learns where nothing answered.
struct ConnectAttempt
{
    QString port;           // "COM3"
    QString device;         // the device behind it as the port list shows it; empty when none
    QStringList speeds;     // in the order tried
    bool portError = false; // the device could not be opened
    bool failed = false;
};

// "no controller answered on /dev/ttyUSB0 at 9600, 19200 bit/s", or why nothing was tried.
QString ConnectFailureText(const ConnectAttempt &a);

} // namespace klx
