/*
 * Builds the controller side of a run and a few helpers around it. The constructor routes the
 * link's replies into the controller state and clears OnLine when the link closes; transfers start
 * with the quiet progress and the no-window host until a caller sets others.
 */
#include "operation/machine.h"

#include "core/axis.h"
#include "core/strings.h"
#include "protocol/identification.h"

namespace klx {

Machine::Machine(Prompter &prompter_, Settings &settings_)
    : prompter(prompter_), settings(settings_), progress(&quietProgress_), link(settings_, state),
      poll(link, state),
      controller(state), transfer{link,     poll,         state,    params, program,
                                  prompter, mMessageText, progress, host_}
{
    QObject::connect(&link, &Link::replyReceived, &controller, &ControllerState::takeReply);
    QObject::connect(&link, &Link::closed, &controller, [this] { state.OnLine = false; });
}

bool Machine::isTwoAxis() const
{
    return isTwoAxisModel(state.ModelName);
}

bool Machine::isOneAxis() const
{
    return isOneAxisModel(state.ModelName);
}

bool Machine::holdsUnsavedChanges() const
{
    // A change on either axis, to parameters or to programs, counts as unsaved.
    return params.ParaChanged[0] || params.ParaChanged[1] || program.PrgChanged[0] ||
           program.PrgChanged[1];
}

Answer Machine::NoWindows::askAfterError(int n, const RunError &error)
{
    return AskAfterError(prompter_, n, error);
}

Answer AskAfterError(Prompter &prompter, int n, const std::optional<RunError> &pending)
{
    if (pending) {
        showMessage(
            prompter,
            QStringLiteral("Error No:%1  %2").arg(pending->number).arg(pending->description));
    }
    MessageBox box{Str(n), Buttons::YesNo, Icon::Question, 1};
    // Any answer other than Yes counts as No.
    return prompter.message(box) == Answer::Yes ? Answer::Yes : Answer::No;
}

int ApplyDeviceOption(Machine &m, const QString &path)
{
    int n = portNumberOf(m.settings.get(Settings::kSection1, QStringLiteral("PORT")));
    // A saved port outside the COM range falls back to port 1, which is then given the device.
    if (n < PortTable::kFirstCom || n > PortTable::kLastCom)
        n = 1;
    m.link.ports().setRunDevice(n, path);
    return n;
}

} // namespace klx
