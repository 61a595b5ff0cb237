/*
 * Builds the screens' side on top of the Machine. The constructor points transfer progress at the
 * progress window, installs TransferWindows as the transfer host, connects the controller, link
 * and poll signals to the presenters, and attaches plot recording. TransferWindows forwards each
 * host call to the matching optional hook and does nothing, or returns an empty name, when that
 * hook is unset. Every connection wireLink makes uses the link as context object, and the
 * destructor relies on this.
 */
#include "operation/session.h"

#include "core/axis.h"
#include "core/strings.h"
#include "operation/connection.h"
#include "operation/error_line.h"
#include "operation/plot_window.h"
#include "operation/status_presenter.h"

namespace klx {

Session::Session(Prompter &prompter_, Settings &settings_) : Machine(prompter_, settings_)
{
    // progBarProgress is a member, so it is already constructed when its address is taken here.
    progress = &progBarProgress;
    setTransferHost(&transferWindows_);
    wireLink();
    AttachPlotRecording(*this);
}

// The records go before the machine: nothing the link, the poll cycle or the decoded replies
// still send may reach them.
Session::~Session()
{
    // Disconnecting by the link as receiver from these three senders removes each lambda wireLink
    // made, so none of them can run on records that are being destroyed.
    QObject::disconnect(&link, nullptr, &link, nullptr);
    QObject::disconnect(&poll, nullptr, &link, nullptr);
    QObject::disconnect(&controller, nullptr, &link, nullptr);
}

// What the link, the poll cycle and the decoded replies report, taken to the records, the error
// line and the port menu.
void Session::wireLink()
{
    QObject::connect(&controller, &ControllerState::statusReceived, &link,
                     [this](const StatusReport &r) { presentStatus(*this, r); });
    QObject::connect(&controller, &ControllerState::modelIdentified, &link,
                     [this](const QString &model) {
                         // With no applyModel hook set, an identified model is ignored.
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
        // Starts from the number of the stored port name; the last checked port menu entry from 1
        // to kUsb then overrides it.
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
    // With no hook set, an empty window name is returned and restoreFocus gets nothing to restore.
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
    // Unlike the other calls, error questions are not hooks and always reach ErrorQuestion.
    return ErrorQuestion(s_, n, error);
}

void Session::TransferWindows::touch()
{
    s_.views.touch();
}

} // namespace klx
