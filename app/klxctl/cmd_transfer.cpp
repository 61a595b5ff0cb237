#include "cli_context.h"
#include "data_file_io.h"
#include "target_file.h"
#include "terminal.h"
#include "terminal_prompter.h"
#include "transfer_run.h"

#include "operation/machine.h"
#include "operation/machine_data_file.h"
#include "program/validation.h"
#include "transfer/controller_words.h"
#include "transfer/download.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

#include <QFileInfo>

namespace klxctl {

using namespace klx;

namespace {

bool readInto(CliContext &c, const QString &fileName, const QList<DataBlock> &needed)
{
    Machine &s = c.machine;
    const QString problem = readDataFile(fileName, s.state.ModelName, needed, s.params, s.program);
    if (!problem.isEmpty())
        c.terminal.message(problem);
    return problem.isEmpty();
}

// A partial upload keeps the other parts of an existing file.
bool keepsRestOfFile(const TransferScope &t, const QString &fileName)
{
    const bool partial = t.what != QLatin1String("All") || t.axis != QLatin1String("All");
    return partial && QFileInfo::exists(fileName);
}

// The programs of the download pass the check, or --force lets them through; otherwise the
// error lines are shown and nothing is written.
bool programsAccepted(CliContext &c, const TransferScope &t)
{
    Machine &s = c.machine;
    if (t.what == QLatin1String("Para"))
        return true;
    const CheckContext ctx{s.params, s.isTwoAxis(), s.prompter, s.mMessageText};
    if (CheckProgram(ctx, s.program, t.axis) || c.options.force)
        return true;
    c.prompter.showProgramError(s.mMessageText, false);
    c.terminal.message(QStringLiteral("download refused: the programs fail the check "
                                      "(--force downloads them anyway)"));
    return false;
}

// After a transfer of the parameters, the machine holds the controller's pulse scale.
void noteScale(CliContext &c, const TransferScope &t)
{
    if (t.what == QLatin1String("Prg"))
        return;
    for (Axis axis : transferAxes(t.axis))
        c.scaleKnown[axis] = true;
}

// The data file of the upload; the logic's write error is reported in plain words.
ExitCode writeUploadedFile(CliContext &c, const QString &fileName, const TransferScope &t)
{
    noteScale(c, t);
    if (SaveDataFile(c.machine, fileName)) {
        c.terminal.note(QStringLiteral("uploaded %1 from the controller into %2")
                            .arg(scopeText(c, t), fileName));
        return ExitOk;
    }
    const std::optional<HeldError> e = c.prompter.takeHeldError();
    const QString reason = writeProblem(fileName);
    c.terminal.message(cannotWrite(fileName, !reason.isEmpty() ? reason
                                             : e               ? e->description
                                                               : QStringLiteral("write error")));
    return ExitFileError;
}

// Words the file does not hold as the controller does: restoring the file would write
// others. Each is named; the file stays, holding everything else.
ExitCode reportUnkeptWords(CliContext &c, const QList<WordMismatch> &unkept,
                           const QString &fileName)
{
    if (unkept.isEmpty())
        return ExitOk;
    for (const WordMismatch &m : unkept)
        c.terminal.message(describeMismatch(m));
    c.terminal.message(QStringLiteral("upload: %1 cannot hold %2 of the controller's words "
                                      "(above): a download of it would write other words")
                           .arg(fileName)
                           .arg(unkept.size()));
    return ExitUnkeptWords;
}

} // namespace

ExitCode runUpload(CliContext &c, const QString &fileName)
{
    Machine &s = c.machine;
    const std::optional<TransferScope> t = transferScope(c);
    if (!t)
        return ExitUsage;
    if (const QString problem = writeProblem(fileName); !problem.isEmpty()) {
        c.terminal.message(cannotWrite(fileName, problem));
        return ExitFileError;
    }
    if (keepsRestOfFile(*t, fileName) && !readInto(c, fileName, blocksKept(*t, s.isTwoAxis())))
        return ExitFileError;
    ControllerWords words;
    if (!runTransfer(c, [&] { return UploadData(s.transfer, t->what, t->axis, words); }))
        return transferFailure(c, QStringLiteral("upload"),
                               fileName + QStringLiteral(" was not written"));
    if (const ExitCode written = writeUploadedFile(c, fileName, *t); written != ExitOk)
        return written;
    return reportUnkeptWords(c, compareWords(words, s.params, s.program), fileName);
}

ExitCode runDownload(CliContext &c, const QString &fileName)
{
    Machine &s = c.machine;
    const std::optional<TransferScope> t = transferScope(c);
    if (!t)
        return ExitUsage;
    if (!readInto(c, fileName, blocksTransferred(*t)))
        return ExitFileError;
    if (!programsAccepted(c, *t))
        return ExitProgramErrors;
    if (runTransfer(c, [&] { return DownloadData(s.transfer, t->what, t->axis); })) {
        noteScale(c, *t);
        c.terminal.note(QStringLiteral("downloaded %1 from %2 into the controller")
                            .arg(scopeText(c, *t), fileName));
        return ExitOk;
    }
    if (c.prompter.programRefused())
        return ExitProgramErrors;
    // Registers are written one by one: those before the break hold the file's values.
    return transferFailure(c, QStringLiteral("download"),
                           QStringLiteral("the controller now holds a mix of old and new data: "
                                          "repeat the download"));
}

} // namespace klxctl
