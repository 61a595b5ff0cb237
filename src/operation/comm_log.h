#pragma once

#include <QString>
#include <QStringList>

namespace klx {

class CommLogModel;
class Session;

// What became of a raw line typed in the communication window.
enum class RawOutcome
{
    Sent,
    Empty,           // nothing to send
    OffLine,         // no controller answers on the port
    TransferRunning, // refused, as every operator command is during a transfer
    Declined,        // the operator did not confirm the warning
};

struct RawResult
{
    RawOutcome outcome = RawOutcome::Empty;
    QStringList replies; // the lines that came back, in order
};

// How long a raw line waits for its first reply; the replies that follow it are taken for
// CommandWait more.
inline constexpr int kRawReplyMs = 500;

// Sends one raw line inside the command bracket: polling stopped and settled, the line
// sent, its replies collected, polling restarted. The first raw line of a session asks
// first: it can move an axis.
RawResult SendRawLine(Session &s, const QString &line);
// The status text for an outcome ("2 replies", "refused: a transfer is running").
QString rawOutcomeText(const RawResult &r);

// Saves the rows the log shows as text lines to a file the operator chooses.
void SaveCommLog(Session &s, const CommLogModel &model);

} // namespace klx
