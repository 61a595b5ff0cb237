#include "cli_context.h"
#include "data_file_io.h"
#include "terminal.h"
#include "transfer_run.h"

#include "operation/data_compare.h"
#include "operation/machine.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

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
    if (!runTransfer(c, [&] { return UploadData(s.transfer, t->what, t->axis); }))
        return transferFailure(c, QStringLiteral("verify"));
    for (Axis axis : transferAxes(t->axis))
        c.scaleKnown[axis] = c.scaleKnown[axis] || t->what != QLatin1String("Prg");
    const CompareScope scope{t->what != QLatin1String("Prg"), t->what != QLatin1String("Para"),
                             transferAxes(t->axis)};
    const QList<Difference> diffs =
        compareData({fileParams, fileProgram}, {s.params, s.program}, scope);
    for (const Difference &d : diffs)
        c.terminal.out(describe(d));
    if (diffs.isEmpty()) {
        c.terminal.out(QStringLiteral("no differences"));
        return ExitOk;
    }
    c.terminal.out(
        QStringLiteral("%1 difference%2").arg(diffs.size()).arg(diffs.size() == 1 ? "" : "s"));
    return ExitDifferences;
}

} // namespace klxctl
