#pragma once

#include <QString>
#include <QtGlobal>

namespace klx {

class Session;

// Handles a status reply ("SPD", "POS", "ERD", "IDC", "INR"): updates the machine state, the
// displays, the lamps and the error line, and switches the automatic-start mode.
void HandleStatusReply(Session &s, const QString &line);

// With level 0 true when the masked bits are not all set; otherwise when any is set.
bool BitActive(quint32 value, int level, quint32 mask);

} // namespace klx
