#include "transfer/download.h"

#include "core/strings.h"
#include "operation/session.h"
#include "program/validation.h"
#include "protocol/commands.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/progress.h"
#include "transfer/transfer_common.h"

namespace klx {

namespace {

constexpr int kMsgParamDownload = 108;
constexpr int kMsgProgramDownload = 109;

bool downloadParamPart(Session &s, const QList<Axis> &axes)
{
    s.progress->begin(kMsgParamDownload, kParamWrites * int(axes.size()));
    for (Axis axis : axes) {
        if (!DownloadParams(s, axis))
            return false;
        s.link.SendCommand(cmd::set(axis));
        s.link.WaitMs(s.state.CommandWait);
    }
    return true;
}

// Shows the errors in the program error window; false when the operator cancels there.
bool operatorContinues(Session &s)
{
    const PrgErrorChoice c = s.prompter.showProgramError(s.mMessageText, true);
    if (c == PrgErrorChoice::Continue)
        s.state.TransferCancel = false;
    else if (c == PrgErrorChoice::DownloadCancel)
        s.state.TransferCancel = true;
    return !s.state.TransferCancel;
}

// Values the parameter window would refuse (a data file may hold any number); the
// controller would keep only the bits its registers hold.
bool paramCheckPasses(Session &s, const QList<Axis> &axes)
{
    QStringList problems;
    for (Axis axis : axes)
        problems << paramValueProblems(s.params, axis);
    if (problems.isEmpty())
        return true;
    s.mMessageText = problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return operatorContinues(s);
}

// The whole-program check; false when the operator cancels the download after errors.
bool programCheckPasses(Session &s, const QString &axis)
{
    const CheckContext ctx{s.params, s.isTwoAxis(), s.prompter, s.mMessageText};
    return CheckProgram(ctx, s.program, axis) || operatorContinues(s);
}

bool downloadProgramPart(Session &s, const QList<Axis> &axes)
{
    s.progress->begin(kMsgProgramDownload, kRegisterCount * int(axes.size()));
    s.mMessageText.clear();
    for (Axis a : axes) {
        if (!DownloadProgram(s, a))
            return false;
    }
    return true;
}

} // namespace

bool DownloadData(Session &s, const QString &what, const QString &axis)
{
    const bool params = what == QLatin1String("All") || what == QLatin1String("Para");
    const bool programs = what == QLatin1String("All") || what == QLatin1String("Prg");
    const QList<Axis> axes = transferAxes(axis);
    TransferFrame frame(s);
    // Every check comes before the first write, so a refused download changes nothing.
    bool ok = (!params || paramCheckPasses(s, axes)) && (!programs || programCheckPasses(s, axis));
    if (ok && params)
        ok = downloadParamPart(s, axes);
    if (ok && programs)
        ok = downloadProgramPart(s, axes);
    frame.end();
    if (ok && programs && !s.mMessageText.trimmed().isEmpty())
        s.prompter.showProgramError(s.mMessageText, false);
    return ok;
}

} // namespace klx
