#pragma once

#include <QString>

namespace klx {

class Session;

// The manual operations' own complaints on the error line, "501" to "506". They are written
// whatever stands on the line (an axis error included) and hold it until it is cleared.
enum class Complaint
{
    XDriving = 501,
    YDriving = 502,
    SelectAxis = 503,
    RegisterRange = 504,
    NotANumber = 505,
    OutOfLimits = 506,
};

QString complaintText(Complaint c);
void Complain(Session &s, Complaint c);
// The same, and has the window select the whole text of the entry box `boxName`.
void ComplainAbout(Session &s, Complaint c, const QString &boxName);
// Clears the error line (an axis error on display stays).
void ClearErrorLine(Session &s);

} // namespace klx
