/*
 * Runs a download of parameters, programs or both, after checks the operator may override, and
 * offers the same checks without writing. DownloadData runs every check first, then the parameter
 * writes with a SET per axis, then the program writes, all inside a TransferFrame that ends before
 * any leftover program lines are shown. DownloadCheckFindings runs the same checks with NoBoxes,
 * so nothing asks and the lines are only collected.
 */
#include "transfer/download.h"

#include "core/strings.h"
#include "link/link.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "program/validation.h"
#include "protocol/commands.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/progress.h"
#include "transfer/transfer_common.h"
#include "transfer/transfer_context.h"

namespace klx {

namespace {

constexpr int kMsgParamDownload = 108;
constexpr int kMsgProgramDownload = 109;

bool downloadParamPart(TransferContext &t, const QList<Axis> &axes)
{
    // The bar counts kParamWrites per axis.
    t.progress->begin(kMsgParamDownload, kParamWrites * int(axes.size()));
    for (Axis axis : axes) {
        // A failure stops before the SET of this axis and before any later axis.
        if (!DownloadParams(t, axis))
            return false;
        t.link.SendCommand(cmd::set(axis));
        t.link.WaitMs(t.state.CommandWait);
    }
    return true;
}

// Shows the errors in the program error window; false when the operator cancels there.
bool operatorContinues(TransferContext &t)
{
    // Continue clears TransferCancel and DownloadCancel sets it; any other choice leaves it as it
    // was, and the result follows it.
    const PrgErrorChoice c = t.prompter.showProgramError(t.messageText, true);
    if (c == PrgErrorChoice::Continue)
        t.state.TransferCancel = false;
    else if (c == PrgErrorChoice::DownloadCancel)
        t.state.TransferCancel = true;
    return !t.state.TransferCancel;
}

// Values the parameter window would refuse (a data file may hold any number); the
// controller would keep only the bits its registers hold.
QStringList paramCheckProblems(const ParamSet &params, const QList<Axis> &axes)
{
    QStringList problems;
    for (Axis axis : axes)
        problems << paramValueProblems(params, axis);
    return problems;
}

bool paramCheckPasses(TransferContext &t, const QList<Axis> &axes)
{
    const QStringList problems = paramCheckProblems(t.params, axes);
    if (problems.isEmpty())
        return true;
    // The problems become the window's text, one CRLF-ended line each.
    t.messageText = problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return operatorContinues(t);
}

// The whole-program check; false when the operator cancels the download after errors.
bool programCheckPasses(TransferContext &t, const QString &axis)
{
    const CheckContext ctx{t.params, t.isTwoAxis(), t.prompter, t.messageText};
    // A passing check asks nothing; only failures reach the window.
    return CheckProgram(ctx, t.program, axis) || operatorContinues(t);
}

bool downloadProgramPart(TransferContext &t, const QList<Axis> &axes)
{
    t.progress->begin(kMsgProgramDownload, kRegisterCount * int(axes.size()));
    // Cleared so the check text is not shown again after the writes.
    t.messageText.clear();
    for (Axis a : axes) {
        if (!DownloadProgram(t, a))
            return false;
    }
    return true;
}

// The program check asks nothing when it only collects its lines.
class NoBoxes : public Prompter
{
public:
    Answer message(const MessageBox &) override { return Answer::Ok; }
    QString chooseFile(const FileDialogRequest &) override { return {}; }
    int selectModel() override { return -1; }
    int chooseSaveTarget(const QString &) override { return -1; }
    PrgErrorChoice showProgramError(const QString &, bool) override
    {
        return PrgErrorChoice::Closed;
    }
    int choosePort(const QList<PortChoice> &, int) override { return 0; }
};

} // namespace

bool DownloadData(TransferContext &t, const QString &what, const QString &axis)
{
    // Any other `what` checks and writes nothing, yet still returns true.
    const bool params = what == QLatin1String("All") || what == QLatin1String("Para");
    const bool programs = what == QLatin1String("All") || what == QLatin1String("Prg");
    const QList<Axis> axes = transferAxes(axis);
    TransferFrame frame(t);
    // Every check comes before the first write, so a refused download changes nothing.
    bool ok = (!params || paramCheckPasses(t, axes)) && (!programs || programCheckPasses(t, axis));
    if (ok && params)
        ok = downloadParamPart(t, axes);
    if (ok && programs)
        ok = downloadProgramPart(t, axes);
    frame.end();
    if (ok && programs && !t.messageText.trimmed().isEmpty())
        t.prompter.showProgramError(t.messageText, false);
    return ok;
}

QStringList DownloadCheckFindings(const ParamSet &params, const ProgramTable &program, bool twoAxis,
                                  const QString &what, const QString &axis)
{
    QStringList findings;
    if (what == QLatin1String("All") || what == QLatin1String("Para"))
        findings << paramCheckProblems(params, transferAxes(axis));
    if (what == QLatin1String("All") || what == QLatin1String("Prg")) {
        NoBoxes silent;
        QString log;
        // The check's lines land in log, which is split here on CRLF with empty lines dropped.
        CheckProgram({params, twoAxis, silent, log}, program, axis);
        for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            findings << line.trimmed();
    }
    return findings;
}

} // namespace klx
