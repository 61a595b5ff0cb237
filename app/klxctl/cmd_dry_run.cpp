/*
 * Runs the programs of a data file through the dry run without a controller. The file's first line
 * picks the model, and the file is read into a fresh parameter set and program table. The setup
 * built from them takes the --input states, the --from register and the --axis choice. When no
 * axis is left to run, the setup's notes and the reason are printed and nothing runs. Otherwise
 * the report, the inputs taken as off and an optional CSV of the path follow, and any warning or
 * note gives the dry-run problems exit code.
 */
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
#include "program/register_word.h"

#include <algorithm>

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
    // Any model text not starting with "QT8", including an empty one, falls back to the two-axis
    // model.
    return model.startsWith(QLatin1String("QT8")) ? model : QStringLiteral("QT850KW");
}

void reportInputs(CliContext &c, const DryRunResult &r)
{
    for (int input : r.inputsAsked)
        c.terminal.out(QStringLiteral("Input %1 (%2) not given (--input): taken as off")
                           .arg(input)
                           .arg(dryRunInputName(input)));
}

QList<Axis> axesAsked(const CliOptions &o, bool twoAxis)
{
    // Only "X" selects X; any other non-empty value selects Y.
    if (!o.axis.isEmpty())
        return {o.axis == QLatin1String("X") ? AxisX : AxisY};
    return twoAxis ? QList<Axis>{AxisX, AxisY} : QList<Axis>{AxisX};
}

bool programEmpty(const DryRunAxisCode &code)
{
    // True only when every register word holds the empty marker.
    return std::all_of(std::begin(code.program), std::end(code.program),
                       [](quint32 word) { return word == kEmptyRegisterWord; });
}

// No axis asked for has a command at the start register: there is nothing to run, which is
// said rather than a report of a run that found no problems.
QString nothingToRun(const DryRunSetup &setup, const QList<Axis> &axes, int from)
{
    QStringList names;
    bool empty = true;
    for (Axis axis : axes) {
        names.append(axisText(axis));
        // The message speaks of an empty program only if every asked axis is empty; one axis with
        // commands elsewhere gives the register message, e.g. "register 5 of X and Y is empty".
        empty = empty && programEmpty(setup.axes[axis]);
    }
    const QString which = names.join(QStringLiteral(" and "));
    if (empty)
        return QStringLiteral("Nothing to run: the program of %1 is empty.").arg(which);
    return QStringLiteral("Nothing to run: register %1 of %2 is empty.").arg(from).arg(which);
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
    // Neither axis runs, because of the setup or --axis: the notes come first, then the reason,
    // and the result counts as a problem.
    if (!setup.run[AxisX] && !setup.run[AxisY]) {
        for (const QString &note : notes)
            c.terminal.out(note);
        c.terminal.out(nothingToRun(setup, axesAsked(c.options, twoAxis), setup.fromRegister));
        return ExitDryRunProblems;
    }
    const DryRunResult r = runDryRun(setup);
    for (const QString &line : dryRunReport(r, program, params, notes))
        c.terminal.out(line);
    reportInputs(c, r);
    // The CSV is written after the report has already printed, so a write failure still leaves the
    // report shown but returns the file error.
    if (!c.options.csvFile.isEmpty()) {
        const QString error = writeCsvFile(c.options.csvFile, dryRunCsv(r.samples, params));
        if (!error.isEmpty()) {
            c.terminal.message(error);
            return ExitFileError;
        }
    }
    // Setup notes alone, with no run warnings, are still reported as problems.
    return r.warnings.isEmpty() && notes.isEmpty() ? ExitOk : ExitDryRunProblems;
}

} // namespace klxctl
