/*
 * Maps each Complaint to its message and writes it to the error line, using the enum's numeric
 * value as the code text. ComplainAbout also names the entry box whose text the window selects.
 */
#include "operation/main_complaint.h"

#include "core/strings.h"
#include "operation/error_line.h"
#include "operation/session.h"

namespace klx {

QString complaintText(Complaint c)
{
    switch (c) {
    case Complaint::XDriving:
        return QStringLiteral("X Axis is already driving now.");
    case Complaint::YDriving:
        return QStringLiteral("Y Axis is already driving now.");
    case Complaint::SelectAxis:
        return QStringLiteral("Please select Axis.");
    case Complaint::RegisterRange:
        // The range, number and limit complaints take their text from the shared string table; the
        // three axis messages are fixed here.
        return Str(113);
    case Complaint::NotANumber:
        return Str(116);
    case Complaint::OutOfLimits:
        return Str(117);
    }
    // Reached only for a value outside the enum, and gives an empty message.
    return {};
}

void Complain(Session &s, Complaint c)
{
    HoldErrorLine(s, QString::number(static_cast<int>(c)), complaintText(c));
}

void ComplainAbout(Session &s, Complaint c, const QString &boxName)
{
    Complain(s, c);
    s.main.selectTextIn = boxName;
    s.views.touch();
}

void ClearErrorLine(Session &s)
{
    SetErrorLine(s, QString(), QString());
}

} // namespace klx
