#include "operation/session.h"

#include "core/axis.h"
#include "core/strings.h"
#include "operation/connection.h"
#include "operation/error_line.h"
#include "operation/plot_window.h"
#include "operation/status_presenter.h"

namespace klx {

Session::Session(Prompter &prompter_, Settings &settings_)
    : prompter(prompter_), settings(settings_), link(settings_, state), poll(link, state),
      controller(state), transfer{link,     poll,         state,    params,          program,
                                  prompter, mMessageText, progress, transferWindows_}
{
    wireLink();
    AttachPlotRecording(*this);
}

// What the link and the poll cycle report, taken to the records, the error line and the
// port menu.
void Session::wireLink()
{
    QObject::connect(&link, &Link::replyReceived, &controller, &ControllerState::takeReply);
    QObject::connect(&controller, &ControllerState::statusReceived, &link,
                     [this](const StatusReport &r) { presentStatus(*this, r); });
    QObject::connect(&controller, &ControllerState::modelIdentified, &link,
                     [this](const QString &model) {
                         if (hooks.applyModel)
                             hooks.applyModel(model);
                     });
    QObject::connect(&controller, &ControllerState::versionReceived, &link,
                     [this] { views.touch(); });
    QObject::connect(&link, &Link::portFailed, &link, [this](const QString &code, int text) {
        HoldErrorLine(*this, code, Str(text));
    });
    QObject::connect(&link, &Link::closed, &link, [this] { ShowOnLine(*this, false); });
    QObject::connect(&link, &Link::deviceRemoved, &link, [this] {
        int n = portNumberOf(state.PortName);
        for (int k = 1; k <= PortTable::kUsb; ++k) {
            if (main.menuPort[k].checked)
                n = k;
        }
        OnDeviceRemoved(*this, n);
    });
    QObject::connect(&poll, &PollCycle::linkTimedOut, &link,
                     [this] { HoldErrorLine(*this, QStringLiteral("408"), Str(101)); });
}

QString Session::TransferWindows::activeWindow()
{
    return s_.hooks.activeWindow ? s_.hooks.activeWindow() : QString();
}

void Session::TransferWindows::restoreFocus(const QString &window)
{
    if (s_.hooks.restoreFocus)
        s_.hooks.restoreFocus(window);
}

void Session::TransferWindows::enableWindows(bool enabled)
{
    if (s_.hooks.enableWindows)
        s_.hooks.enableWindows(enabled);
}

void Session::TransferWindows::refreshEditors()
{
    if (s_.hooks.refreshEditors)
        s_.hooks.refreshEditors();
}

Answer Session::TransferWindows::askAfterError(int n, const RunError &error)
{
    return ErrorQuestion(s_, n, error);
}

void Session::TransferWindows::touch()
{
    s_.views.touch();
}

bool Session::isTwoAxis() const
{
    return isTwoAxisModel(state.ModelName);
}

bool Session::isOneAxis() const
{
    return isOneAxisModel(state.ModelName);
}

} // namespace klx
