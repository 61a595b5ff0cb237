#include "transfer/download.h"

#include "core/session.h"
#include "core/strings.h"
#include "parameter/param_registers.h"
#include "program/validation.h"
#include "program/write_register.h"
#include "protocol/commands.h"
#include "transfer/prog_bar.h"
#include "transfer/register_io.h"
#include "transfer/transfer_common.h"

namespace klx {

namespace {

constexpr int kMsgParamDownload = 108;
constexpr int kMsgProgramDownload = 109;
constexpr int kMsgDownloadNoResponse = 147;

bool downloadParamPart(Session &s, const QList<Axis> &axes)
{
    ProgBarShow(s, kMsgParamDownload, kParamWrites * int(axes.size()));
    for (Axis axis : axes) {
        if (!DownloadParams(s, axis))
            return false;
        s.link.SendCommand(cmd::set(axis));
        s.link.WaitMs(s.state.CommandWait);
    }
    return true;
}

// The whole-program check; false when the operator cancels the download after errors.
bool programCheckPasses(Session &s, const QString &axis)
{
    const CheckContext ctx{s.params, s.isTwoAxis(), s.prompter, s.mMessageText};
    if (CheckProgram(ctx, s.program, axis))
        return true;
    const PrgErrorChoice c = s.prompter.showProgramError(s.mMessageText, true);
    if (c == PrgErrorChoice::Continue)
        s.state.TransferCancel = false;
    else if (c == PrgErrorChoice::DownloadCancel)
        s.state.TransferCancel = true;
    return !s.state.TransferCancel;
}

bool downloadProgramPart(Session &s, const QString &axis, const QList<Axis> &axes)
{
    if (!programCheckPasses(s, axis))
        return false;
    ProgBarShow(s, kMsgProgramDownload, kRegisterCount * int(axes.size()));
    s.mMessageText.clear();
    for (Axis a : axes) {
        if (!DownloadProgram(s, a))
            return false;
    }
    return true;
}

} // namespace

bool DownloadParams(Session &s, Axis axis)
{
    s.link.FlushPort();
    for (int reg16 : ParamDownloadRegisters()) {
        if (s.state.TransferCancel)
            return false;
        ProgBarStep(s);
        // A position that no longer fits the pulse range was reported; the controller
        // keeps its value for that register rather than taking a made-up one.
        const std::optional<qint32> value = ParamRegisterValue(s.params, s.prompter, axis, reg16);
        if (!value)
            continue;
        const RegisterExchange r = exchangeRegister(s, paramWriteCommand(axis, reg16, *value),
                                                    {QStringLiteral("IXS"), QStringLiteral("IHS")});
        if (r == RegisterExchange::Cancelled)
            return false;
        if (r == RegisterExchange::NoReply) {
            showMessage(s.prompter, Str(kMsgDownloadNoResponse), Icon::Exclamation);
            return false;
        }
    }
    return true;
}

bool DownloadProgram(Session &s, Axis axis)
{
    s.link.FlushPort();
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        if (s.state.TransferCancel)
            return false;
        ProgBarStep(s);
        if (!WriteRegister(s, axis, reg))
            return false;
    }
    return true;
}

bool DownloadData(Session &s, const QString &what, const QString &axis)
{
    const bool params = what == QLatin1String("All") || what == QLatin1String("Para");
    const bool programs = what == QLatin1String("All") || what == QLatin1String("Prg");
    const QList<Axis> axes = transferAxes(axis);
    TransferFrame frame(s);
    bool ok = !params || downloadParamPart(s, axes);
    if (ok && programs)
        ok = downloadProgramPart(s, axis, axes);
    frame.end();
    if (ok && programs && !s.mMessageText.trimmed().isEmpty())
        s.prompter.showProgramError(s.mMessageText, false);
    return ok;
}

} // namespace klx
