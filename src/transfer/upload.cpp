/*
 * Uploads parameters, programs or both in two stages: every requested register is first read into
 * an UploadRead, and only when all reads succeeded are the values decoded into the parameter set
 * and the program table. The parameter reads and the program reads each begin their own progress
 * bar sized for all chosen axes. The four-argument UploadData does the work inside a
 * TransferFrame; the three-argument one adds the check for words the tables cannot hold.
 */
#include "transfer/upload.h"

#include "link/link.h"
#include "parameter/param_set.h"
#include "program/program_table.h"
#include "protocol/machine_state.h"
#include "protocol/poll_cycle.h"
#include "transfer/controller_words.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/progress.h"
#include "transfer/transfer_common.h"
#include "transfer/transfer_context.h"

namespace klx {

namespace {

constexpr int kMsgParamUpload = 106;
constexpr int kMsgProgramUpload = 107;

// Per-axis read buffers indexed by the Axis itself; a part that was not requested stays default
// and is never applied.
struct UploadRead
{
    ParamRegisterTexts params[2];
    AxisProgram programs[2];
    std::array<quint32, kRegisterCount> words[2];
};

bool readParams(TransferContext &t, const QList<Axis> &axes, UploadRead &read)
{
    // For axis "All" the bar has kParamRegisters32 * 2 steps.
    t.progress->begin(kMsgParamUpload, kParamRegisters32 * int(axes.size()));
    for (Axis axis : axes) {
        if (!ReadParamRegisters(t, axis, read.params[axis]))
            return false;
    }
    return true;
}

bool readPrograms(TransferContext &t, const QList<Axis> &axes, UploadRead &read)
{
    t.progress->begin(kMsgProgramUpload, kRegisterCount * int(axes.size()));
    for (Axis axis : axes) {
        if (!ReadAxisProgram(t, axis, read.programs[axis], &read.words[axis]))
            return false;
    }
    return true;
}

void applyParams(TransferContext &t, const QList<Axis> &axes, const UploadRead &read)
{
    for (Axis axis : axes) {
        DecodeParamRegisters(t.params, axis, read.params[axis]);
        t.params.ParaChanged[axis] = false;
    }
}

void applyPrograms(TransferContext &t, const QList<Axis> &axes, const UploadRead &read)
{
    // PrgLoading is raised only around the stores; the changed flags are cleared so that uploaded
    // values do not count as edits.
    t.program.PrgLoading = true;
    for (Axis axis : axes) {
        StoreAxisProgram(t.program, t.params, axis, read.programs[axis]);
        t.program.PrgChanged[axis] = false;
    }
    t.program.PrgLoading = false;
}

void keepWords(ControllerWords &words, const QList<Axis> &axes, const UploadRead &read, bool params,
               bool programs)
{
    for (Axis axis : axes) {
        if (params)
            words.params[axis] = read.params[axis];
        if (programs)
            words.program[axis] = read.words[axis];
    }
}

} // namespace

bool UploadData(TransferContext &t, const QString &what, const QString &axis)
{
    ControllerWords words;
    if (!UploadData(t, what, axis, words))
        return false;
    const QList<WordMismatch> unkept = compareWords(words, t.params, t.program);
    if (!unkept.isEmpty())
        showMessage(t.prompter, unkeptWordsWarning(unkept), Icon::Exclamation);
    return true;
}

bool UploadData(TransferContext &t, const QString &what, const QString &axis,
                ControllerWords &words)
{
    const bool params = what == QLatin1String("All") || what == QLatin1String("Para");
    const bool programs = what == QLatin1String("All") || what == QLatin1String("Prg");
    const QList<Axis> axes = transferAxes(axis);
    TransferFrame frame(t);
    t.state.TransferActive = true;
    UploadRead read;
    // A part that was not requested counts as read. ShortWait runs whenever the parameter stage
    // succeeded, even when it was skipped.
    bool ok = !params || readParams(t, axes, read);
    if (ok) {
        t.link.ShortWait();
        ok = !programs || readPrograms(t, axes, read);
    }
    if (ok && params)
        applyParams(t, axes, read);
    if (ok && programs)
        applyPrograms(t, axes, read);
    if (ok)
        keepWords(words, axes, read, params, programs);
    // The windows take the new values while TransferActive keeps their handlers quiet.
    if (ok)
        t.host->refreshEditors();
    // Reached on every path, success or not: the flag is cleared and the frame ended before touch.
    t.state.TransferActive = false;
    frame.end();
    t.host->touch();
    return ok;
}

} // namespace klx
