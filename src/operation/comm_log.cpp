/*
 * Lets the operator send raw lines from the communication window and save its log. SendRawLine
 * checks, in order, for an empty line, a running transfer, an off-line port and the one-time
 * warning. It then collects replies through the link's lineReceived signal while a CommandBracket
 * holds polling off. rawOutcomeText turns the result into status text, and SaveCommLog writes the
 * model's filtered rows to a file the operator chooses.
 */
#include "operation/comm_log.h"

#include "datafile/file_access.h"
#include "operation/comm_log_model.h"
#include "operation/session.h"

#include <optional>

namespace klx {

namespace {

bool confirmRawCommands(Session &s)
{
    // The warning is asked only once per session: after one Ok, RawCommandWarned skips it.
    if (s.RawCommandWarned)
        return true;
    const MessageBox box{QStringLiteral("A raw line goes to the controller as it is typed. A "
                                        "line that starts a drive, a home search or a program "
                                        "moves the axis at once.\n\nSend it?"),
                         Buttons::OkCancel, Icon::Warning, 1};
    if (s.prompter.message(box) != Answer::Ok)
        return false;
    s.RawCommandWarned = true;
    return true;
}

} // namespace

RawResult SendRawLine(Session &s, const QString &line)
{
    RawResult r;
    const QString text = line.trimmed();
    if (text.isEmpty())
        return r;
    if (s.state.TransferActive) {
        r.outcome = RawOutcome::TransferRunning;
        return r;
    }
    if (!s.state.PortOnline) {
        r.outcome = RawOutcome::OffLine;
        return r;
    }
    if (!confirmRawCommands(s)) {
        r.outcome = RawOutcome::Declined;
        return r;
    }
    // The lambda captures r by reference, so it is disconnected before r is returned.
    const QMetaObject::Connection collect = QObject::connect(
        &s.link, &Link::lineReceived, &s.link, [&r](const QString &l) { r.replies << l; });
    {
        // Polling restarts when the bracket leaves scope, after the replies have been collected.
        CommandBracket bracket(s.poll);
        bracket.sendOnly(text);
        // Waits up to kRawReplyMs plus the link's extra wait for the first reply. Only when a
        // reply came is CommandWait spent taking more, so a silent controller costs just the first
        // wait.
        s.link.WaitUntil([&r] { return !r.replies.isEmpty(); },
                         kRawReplyMs + s.link.extraReplyWaitMs());
        if (!r.replies.isEmpty())
            s.link.WaitMs(s.state.CommandWait);
    }
    QObject::disconnect(collect);
    r.outcome = RawOutcome::Sent;
    return r;
}

QString rawOutcomeText(const RawResult &r)
{
    switch (r.outcome) {
    case RawOutcome::Sent:
        if (r.replies.isEmpty())
            return QStringLiteral("sent, no reply within %1 ms").arg(kRawReplyMs);
        return r.replies.size() == 1 ? QStringLiteral("sent, 1 reply")
                                     : QStringLiteral("sent, %1 replies").arg(r.replies.size());
    case RawOutcome::Empty:
        return {};
    case RawOutcome::OffLine:
        return QStringLiteral("not sent: off line");
    case RawOutcome::TransferRunning:
        return QStringLiteral("not sent: a transfer is running");
    case RawOutcome::Declined:
        return QStringLiteral("not sent");
    }
    return {};
}

void SaveCommLog(Session &s, const CommLogModel &model)
{
    FileDialogRequest request;
    request.save = true;
    request.startFolder = s.state.DefDataDir;
    request.defaultSuffix = QStringLiteral("txt");
    request.nameFilters = {QStringLiteral("Text File(*.txt)"), QStringLiteral("All File(*)")};
    request.confirmOverwrite = true;
    const QString fileName = s.prompter.chooseFile(request);
    if (fileName.isEmpty())
        return;
    if (const std::optional<RunError> e = saveFile(fileName, model.allText().toUtf8())) {
        showMessage(s.prompter,
                    QStringLiteral("The log could not be saved: %1").arg(e->description),
                    Icon::Exclamation);
    }
}

} // namespace klx
