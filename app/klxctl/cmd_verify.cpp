/*
 * Verifies a controller against a data file: reads the file's blocks for the transfer scope into a
 * parameter set and program table of its own, uploads the controller's words, and compares the two
 * within that scope. Each difference is printed on its own line, followed by a count. The exit
 * code separates three outcomes: no differences, differences a file can hold, and differences in
 * words a data file cannot hold.
 */
#include "cli_context.h"
#include "data_file_io.h"
#include "terminal.h"
#include "transfer_run.h"

#include "operation/data_compare.h"
#include "operation/machine.h"
#include "transfer/controller_words.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

#include <algorithm>

namespace klxctl {

using namespace klx;

ExitCode runVerify(CliContext &c, const QString &fileName)
{
    Machine &s = c.machine;
    const std::optional<TransferScope> t = transferScope(c);
    if (!t)
        return ExitUsage;
    ParamSet fileParams;
    ProgramTable fileProgram;
    fileProgram.setUp(s.isTwoAxis());
    const QString problem =
        readDataFile(fileName, s.state.ModelName, blocksTransferred(*t), fileParams, fileProgram);
    if (!problem.isEmpty()) {
        c.terminal.message(problem);
        return ExitFileError;
    }
    // Positions of a programs-only upload convert with the file's pulse scale.
    s.params = fileParams;
    ControllerWords words;
    if (!runTransfer(c, [&] { return UploadData(s.transfer, t->what, t->axis, words); }))
        return transferFailure(c, QStringLiteral("verify"));
    // After the upload, an axis's scale counts as known if it already was, or if parameters came
    // with this transfer; a programs-only upload ("Prg") leaves each flag as it was.
    for (Axis axis : transferAxes(t->axis))
        c.scaleKnown[axis] = c.scaleKnown[axis] || t->what != QLatin1String("Prg");
    const CompareScope scope{t->what != QLatin1String("Prg"), t->what != QLatin1String("Para"),
                             transferAxes(t->axis)};
    const QList<Difference> diffs =
        compareWithWords({fileParams, fileProgram}, {s.params, s.program}, words, scope);
    for (const Difference &d : diffs)
        c.terminal.out(describe(d));
    if (diffs.isEmpty()) {
        c.terminal.out(QStringLiteral("no differences"));
        return ExitOk;
    }
    c.terminal.out(
        QStringLiteral("%1 difference%2").arg(diffs.size()).arg(diffs.size() == 1 ? "" : "s"));
    // Differences marked by `word` are counted apart. When any exists, ExitUnkeptWords wins over
    // ExitDifferences, so a script can tell that a file backup would lose them.
    const auto unkept =
        std::count_if(diffs.begin(), diffs.end(), [](const Difference &d) { return d.word; });
    if (unkept == 0)
        return ExitDifferences;
    c.terminal.message(QStringLiteral("verify: %1 of the differences (\"word\" above) %2 words "
                                      "the controller holds that a data file cannot hold")
                           .arg(unkept)
                           .arg(unkept == 1 ? "is" : "are"));
    return ExitUnkeptWords;
}

} // namespace klxctl
