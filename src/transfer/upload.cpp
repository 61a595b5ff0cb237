#include "transfer/upload.h"

#include "operation/session.h"
#include "transfer/parameter_registers.h"
#include "transfer/program_registers.h"
#include "transfer/progress.h"
#include "transfer/transfer_common.h"

namespace klx {

namespace {

constexpr int kMsgParamUpload = 106;
constexpr int kMsgProgramUpload = 107;

struct UploadRead
{
    ParamRegisterTexts params[2];
    AxisProgram programs[2];
};

bool readParams(Session &s, const QList<Axis> &axes, UploadRead &read)
{
    s.progress->begin(kMsgParamUpload, kParamRegisters32 * int(axes.size()));
    for (Axis axis : axes) {
        if (!ReadParamRegisters(s, axis, read.params[axis]))
            return false;
    }
    return true;
}

bool readPrograms(Session &s, const QList<Axis> &axes, UploadRead &read)
{
    s.progress->begin(kMsgProgramUpload, kRegisterCount * int(axes.size()));
    for (Axis axis : axes) {
        if (!ReadAxisProgram(s, axis, read.programs[axis]))
            return false;
    }
    return true;
}

void applyParams(Session &s, const QList<Axis> &axes, const UploadRead &read)
{
    for (Axis axis : axes) {
        DecodeParamRegisters(s.params, axis, read.params[axis]);
        s.params.ParaChanged[axis] = false;
    }
}

void applyPrograms(Session &s, const QList<Axis> &axes, const UploadRead &read)
{
    s.program.PrgLoading = true;
    for (Axis axis : axes) {
        StoreAxisProgram(s.program, s.params, axis, read.programs[axis]);
        s.program.PrgChanged[axis] = false;
    }
    s.program.PrgLoading = false;
}

} // namespace

bool UploadData(Session &s, const QString &what, const QString &axis)
{
    const bool params = what == QLatin1String("All") || what == QLatin1String("Para");
    const bool programs = what == QLatin1String("All") || what == QLatin1String("Prg");
    const QList<Axis> axes = transferAxes(axis);
    TransferFrame frame(s);
    s.state.TransferActive = true;
    UploadRead read;
    bool ok = !params || readParams(s, axes, read);
    if (ok) {
        s.link.ShortWait();
        ok = !programs || readPrograms(s, axes, read);
    }
    if (ok && params)
        applyParams(s, axes, read);
    if (ok && programs)
        applyPrograms(s, axes, read);
    // The windows take the new values while TransferActive keeps their handlers quiet.
    if (ok && s.hooks.refreshEditors)
        s.hooks.refreshEditors();
    s.state.TransferActive = false;
    frame.end();
    s.views.touch();
    return ok;
}

} // namespace klx
