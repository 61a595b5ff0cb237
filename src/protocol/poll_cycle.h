#pragma once

#include <QString>

namespace klx {

class Session;

// The polling tick (Timer1): one request per tick in a cycle of ten steps (POS, SPD, IDC X,
// IDC Y, POS, SPD, INR X, INR Y, ERD X, ERD Y), nothing while a poll is outstanding. Step 0
// also watches the link: the sixth cycle without a POS reply closes it with "408".
void PollTick(Session &s);

// SendCommand of a poll request; the tick counts it as sent even off line.
void SendPoll(Session &s, const QString &request);

// Restarts polling after an operation: NoReplyCount = 0, Timer1 when "On Line".
void GetStatusStart(Session &s);

} // namespace klx
