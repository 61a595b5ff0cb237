/*
 * Runs the launch sequence as steps. Each step is wrapped by step(), so an exception becomes a
 * question whose answer decides whether start-up goes on. Set-up values come first, then the
 * second-instance check, then the splash, settings, port scan, reset of the online and changed
 * flags, connection, main window and polling. Connection uploads everything when it succeeds;
 * otherwise the operator picks a model.
 */
#include "operation/startup.h"

#include "core/strings.h"
#include "operation/apply_model.h"
#include "operation/connection.h"
#include "operation/error_line.h"
#include "operation/load_settings.h"
#include "operation/session.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"

#include <exception>
#include <functional>

namespace klx {

namespace {

// Runs one step; a failure asks whether to stop the system. False: end the application.
bool step(Session &s, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        // The exception's message becomes the error text. Answering No continues start-up; any
        // other answer ends the application.
        const RunError error{1, QString::fromLocal8Bit(e.what())};
        return ErrorQuestion(s, 144, error) == Answer::No;
    }
}

bool askForSecondInstance(Session &s)
{
    MessageBox box{Str(128), Buttons::OkCancel, Icon::Warning};
    // Brought to the front, because no main window exists yet to own it.
    box.foreground = true;
    return s.prompter.message(box) == Answer::Ok;
}

void connectOrChooseModel(Session &s)
{
    // A successful connection uploads everything for both axes; otherwise the model selection
    // window's answer goes to SelectModel.
    if (Connect(s))
        UploadData(s.transfer, QStringLiteral("All"), bothAxes(s.transfer));
    else
        SelectModel(s, s.prompter.selectModel());
}

} // namespace

void SelectModel(Session &s, int choice)
{
    if (choice < 0)
        return;
    s.state.ModelName = choice == 0 ? QStringLiteral("QT850KW") : QStringLiteral("QT830K");
    ApplyModel(s, s.state.ModelName);
}

bool StartUp(Session &s, StartupShell &shell)
{
    if (!step(s, [&] { SetStartUpValues(s); }))
        return false;
    const bool another = shell.anotherInstanceRunning();
    if (another && !askForSecondInstance(s))
        return false;
    const std::function<void()> steps[] = {
        [&] { shell.showSplash(); },
        [&] { LoadSettings(s); },
        [&] { ScanPorts(s); },
        [&] {
            // Start-up begins off line, with no parameters or programs marked as changed, before
            // the connection attempt.
            s.state.PortOnline = false;
            s.params.ParaChanged[0] = s.params.ParaChanged[1] = false;
            s.program.PrgChanged[0] = s.program.PrgChanged[1] = false;
        },
        [&] { connectOrChooseModel(s); },
        [&] {
            shell.closeSplash();
            shell.showMainWindow(another);
        },
        [&] {
            s.state.NoReplyCount = 0;
            s.poll.RestartPollingIfOnLine();
        },
    };
    // The first step the operator stops on ends start-up, and the later steps do not run.
    for (const auto &work : steps)
        if (!step(s, work))
            return false;
    return true;
}

} // namespace klx
