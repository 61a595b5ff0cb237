#include "cli_context.h"
#include "data_file_io.h"
#include "terminal.h"

#include "core/axis.h"
#include "datafile/data_reader.h"
#include "datafile/file_access.h"
#include "dryrun/dry_run.h"
#include "operation/csv_export.h"
#include "operation/dry_run_csv.h"
#include "operation/dry_run_input.h"
#include "operation/dry_run_report.h"

namespace klxctl {

using namespace klx;

namespace {

// The model the file was written for; a file that names none is read as a two-axis one.
QString fileModel(const QString &fileName)
{
    QByteArray content;
    if (loadFile(fileName, content))
        return QStringLiteral("QT850KW");
    const QString model = dataFileModel(DataLines::fromBytes(content).next());
    return model.startsWith(QLatin1String("QT8")) ? model : QStringLiteral("QT850KW");
}

void reportInputs(CliContext &c, const DryRunResult &r)
{
    for (int input : r.inputsAsked)
        c.terminal.out(QStringLiteral("Input %1 (%2) not given (--input): taken as off")
                           .arg(input)
                           .arg(dryRunInputName(input)));
}

} // namespace

ExitCode runDryRunFile(CliContext &c, const QString &fileName)
{
    const QString model = fileModel(fileName);
    const bool twoAxis = isTwoAxisModel(model);
    ParamSet params;
    ProgramTable program;
    program.setUp(twoAxis);
    const QString problem = readDataFile(fileName, model, modelBlocks(twoAxis), params, program);
    if (!problem.isEmpty()) {
        c.terminal.message(problem);
        return ExitFileError;
    }
    QStringList notes;
    DryRunSetup setup = dryRunSetup(program, params, twoAxis, c.options.fromRegister, &notes);
    setup.inputs = c.options.inputs;
    // --axis runs one axis only, as when the other's registers only follow its Both moves.
    if (!c.options.axis.isEmpty())
        setup.run[c.options.axis == QLatin1String("X") ? AxisY : AxisX] = false;
    const DryRunResult r = runDryRun(setup);
    for (const QString &line : dryRunReport(r, program, params, notes))
        c.terminal.out(line);
    reportInputs(c, r);
    if (!c.options.csvFile.isEmpty()) {
        const QString error = writeCsvFile(c.options.csvFile, dryRunCsv(r.samples, params));
        if (!error.isEmpty()) {
            c.terminal.message(error);
            return ExitFileError;
        }
    }
    return r.warnings.isEmpty() && notes.isEmpty() ? ExitOk : ExitDryRunProblems;
}

} // namespace klxctl
