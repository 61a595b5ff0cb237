/*
 * Builds one run of klx and owns all of its parts. The constructor wires them in a fixed order: a
 * settings store, then a session on that store, then the trace file, the main window logic and
 * main window, the port and the session's hooks, and then the working windows. Each of these steps
 * needs the one before it. Start-up itself runs in StartUp, which calls back into this class
 * through the StartupShell methods (lock, splash, main window). The session's hooks and the stop
 * key reach the windows through `this`, so they may only run while the Application lives.
 */
#include "application.h"

#include "link/device_port.h"
#include "link/device_watcher.h"
#include "link/wire_trace_file.h"
#include "operation/apply_model.h"
#include "operation/compare_controller.h"
#include "operation/connection.h"
#include "operation/file_menu.h"
#include "operation/main_window_logic.h"
#include "operation/recent_files.h"
#include "operation/stop_all.h"
#include "operation/working_windows.h"
#include "simport/sim_port.h"
#include "ui/app_icon.h"
#include "ui/frmAbout.h"
#include "ui/frmComm.h"
#include "ui/frmCompare.h"
#include "ui/frmConnectMsg.h"
#include "ui/frmDryRun.h"
#include "ui/frmIO.h"
#include "ui/frmJOY.h"
#include "ui/frmMain.h"
#include "ui/frmParameter.h"
#include "ui/frmPlot.h"
#include "ui/frmPrgEdit.h"
#include "ui/frmProgBar.h"
#include "ui/frmSplash.h"
#include "ui/lamp_label.h"
#include "ui/stop_key.h"
#include "ui/widget_kit.h"

#include "core/controller.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

using namespace klx;

namespace {

// Maps a model name to the simulator's enum. Any name other than QT830K or QT830KW gives QT850KW,
// the default that parseOptions also fills in for a bare --simulator.
klxsim::Model simulatorModel(const QString &name)
{
    if (name == QLatin1String("QT830K"))
        return klxsim::Model::QT830K;
    if (name == QLatin1String("QT830KW"))
        return klxsim::Model::QT830KW;
    return klxsim::Model::QT850KW;
}

// A simulator run keeps its settings apart, so it never changes the saved port and speed.
std::unique_ptr<Settings> settingsFor(const Options &o)
{
    // A plain run uses the default-constructed store. A simulator run uses its own ini file under
    // the generic config location, and its folder is made first so the file can be written.
    if (!o.simulator)
        return std::make_unique<Settings>();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/klx");
    QDir().mkpath(dir);
    return std::make_unique<Settings>(dir + QStringLiteral("/VELD-QT850K-simulator.ini"));
}

QString lockFilePath()
{
    // Falls back to the temp folder when the platform reports no runtime folder, so the lock path
    // is never relative to the working directory.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/klx.lock");
}

} // namespace

// The members are initialised in their declared order, so prompter_ exists before the body runs.
// The lock is only created here; it is taken later, in anotherInstanceRunning.
Application::Application(const Options &options, Prompter *prompter)
    : options_(options), settings_(settingsFor(options)), lock_(lockFilePath())
{
    QApplication::setWindowIcon(appIcon());
    if (options.simulator)
        sim_ = std::make_unique<klxsim::Controller>(simulatorModel(*options.simulator));
    // A caller's prompter replaces the desktop one for every question the session asks, and it
    // must outlive this object.
    s_ = std::make_unique<Session>(prompter ? *prompter : prompter_, *settings_);
    // The communication window shows what went over the wire before it was opened.
    s_->link.trace().setRecording(true);
    // Needs s_ and recording switched on, because the file follows s_->link.trace().
    openTraceFile();
    logic_ = std::make_unique<MainWindowLogic>(*s_);
    main_ =
        std::make_unique<frmMain>(s_->main, s_->views, *logic_, LampLabel::defaultImageFolder());
    // Built before prompter_ gets its owner and before the port exists, with the main window
    // passed in.
    progBar_ = std::make_unique<frmProgBar>(*s_, main_.get());
    prompter_.setOwner(main_.get());
    // The port is attached before the hooks and the working windows are built, so the session
    // already has a port when they are set up.
    attachPort();
    attachHooks();
    prgEdit_ = std::make_unique<frmPrgEdit>(*s_);
    parameter_ = std::make_unique<frmParameter>(*s_);
    io_ = std::make_unique<frmIO>(*s_, LampLabel::defaultImageFolder());
    joy_ = std::make_unique<frmJOY>(*s_);
    dryRun_ = std::make_unique<frmDryRun>(*s_);
    compare_ = std::make_unique<frmCompare>(*s_, main_.get());
    plot_ = std::make_unique<frmPlot>(*s_);
    comm_ = std::make_unique<frmComm>(*s_, main_.get());
    // These run once the windows exist, so what they load can reach the windows.
    LoadVerifyAfterDownload(*s_);
    LoadRecentFiles(*s_);
    placeWorkingWindows();
    // Must follow the creation of main_ and joy_, because it searches both windows for their start
    // buttons.
    installStopKey();
    // Queued, so endRun runs from the event loop after the main window's shutDown emission has
    // returned.
    connect(main_.get(), &frmMain::shutDown, this, &Application::endRun, Qt::QueuedConnection);
    connect(main_.get(), &frmMain::aboutRequested, this, &Application::showVersionWindow);
    connect(main_.get(), &frmMain::communicationRequested, this,
            &Application::showCommunicationWindow);
}

void Application::openTraceFile()
{
    // Without --trace no file is opened and traceFile_ stays null.
    if (options_.trace.isEmpty())
        return;
    traceFile_ = std::make_unique<WireTraceFile>(s_->link.trace(), options_.trace);
    // A file that cannot be opened is reported once, and start-up carries on.
    if (!traceFile_->isOpen())
        showMessage(s_->prompter, traceFile_->error(), Icon::Exclamation);
    // A trace that breaks off later (its reader went away, a full disk) is told once; klx
    // goes on without it.
    connect(
        traceFile_.get(), &WireTraceFile::failed, this,
        [this](const QString &error) { showMessage(s_->prompter, error, Icon::Exclamation); },
        Qt::QueuedConnection);
}

void Application::showCommunicationWindow()
{
    // Raising and activating as well as showing brings an already open window in front of the
    // others.
    comm_->show();
    comm_->raise();
    comm_->activateWindow();
}

// The main window has closed: the run ends at once and every other window goes with it,
// without its own close handling. Quitting would ask each window to close first, and a
// working window's close only hides it, which cancels the quit and leaves klx running.
void Application::endRun()
{
    // Polling stops before the loop ends, so no poll starts during the exit.
    s_->poll.stopPolling();
    QCoreApplication::exit(0);
}

Application::~Application()
{
    // Same order as endRun: polling stops first, then the port closes.
    s_->poll.stopPolling();
    s_->link.ClosePort();
}

void Application::attachPort()
{
    // A simulator run talks to sim_ through a SimPort under its fixed device name and never
    // watches for devices.
    if (sim_) {
        s_->link.setPort(std::make_unique<SimPort>(*sim_));
        ApplyDeviceOption(*s_, SimPort::kDeviceName);
        return;
    }
    auto port = std::make_unique<DevicePort>();
    // A fallback taken on a device server (raw TCP instead of RFC 2217) is told once.
    QObject::connect(port.get(), &Port::notice, port.get(),
                     [this](const QString &text) { showMessage(s_->prompter, text); });
    s_->link.setPort(std::move(port));
    // An explicit --device fixes the port for this run, and no watcher is made.
    if (!options_.device.isEmpty()) {
        ApplyDeviceOption(*s_, options_.device);
        return;
    }
    // Only a plain run follows the machine's serial devices.
    auto watcher = std::make_unique<UdevDeviceWatcher>();
    AttachDeviceWatcher(*s_, *watcher);
    // The watcher is kept here for the whole run, because AttachDeviceWatcher was given a
    // reference to it.
    watcher_ = std::move(watcher);
}

void Application::attachHooks()
{
    Session &s = *s_;
    // These hooks capture the session or `this` by reference, which is why they depend on this
    // object living as long as the session.
    s.hooks.applyModel = [&s](const QString &m) { ApplyModel(s, m); };
    s.hooks.connectMessage = [this](bool shown) { showConnectMessage(shown); };
    s.hooks.enableWindows = [this](bool on) { kit::setInputEnabled(main_.get(), on); };
    // Empty when no window of klx is active.
    s.hooks.activeWindow = [] {
        QWidget *w = QApplication::activeWindow();
        return w ? w->objectName() : QString();
    };
    // Only the main and program edit windows take the focus back after a transfer.
    s.hooks.restoreFocus = [this](const QString &window) {
        // windowNamed returns null for any other name, so the inner check also guards against
        // unknown names.
        if (window == QLatin1String("frmMain") || window == QLatin1String("frmPrgEdit"))
            if (QWidget *w = windowNamed(window))
                w->activateWindow();
    };
    AttachWorkingWindows(s);
}

void Application::placeWorkingWindows()
{
    prgEdit_->placeBy(main_.get());
    parameter_->placeBy(main_.get());
    io_->placeBy(main_.get());
    // The joystick window asks for its position just before it is shown, taking it from the main
    // window at that moment.
    joy_->placeBeforeShowing([this] { return main_->joystickWindowPos(); });
}

void Application::installStopKey()
{
    // Pressing the stop key stops everything in the session.
    stopKey_ = std::make_unique<StopKey>([this] { StopEverything(*s_); });
    // The buttons that start a jog, a home search or a program.
    const QStringList starts{"cmdRun(0)",   "cmdRun(1)",     "cmdRun(2)",     "cmdRun(3)",
                             "cmdHome(0)",  "cmdProgram(0)", "cmdProgram(1)", "cmdRunXY(0)",
                             "cmdRunXY(1)", "cmdRunXY(2)",   "cmdRunXY(3)"};
    // Each name is looked up in both windows; a window that lacks a button just skips it.
    for (QWidget *window : std::initializer_list<QWidget *>{main_.get(), joy_.get()})
        for (const QString &name : starts)
            if (auto *button = window->findChild<QWidget *>(name))
                stopKey_->guardStartKeys(button);
    // Filtering on qApp lets the stop key see key events whichever window has the focus.
    qApp->installEventFilter(stopKey_.get());
}

QWidget *Application::windowNamed(const QString &name) const
{
    if (name == QLatin1String("frmMain"))
        return main_.get();
    if (name == QLatin1String("frmPrgEdit"))
        return prgEdit_.get();
    return nullptr;
}

bool Application::start()
{
    // Passes itself as the shell, so the lock, splash and main window steps of start-up come back
    // to the overrides below.
    return StartUp(*s_, *this);
}

void Application::openDataFile(const QString &fileName)
{
    ReadDataFileNamed(*s_, fileName);
    main_->activateWindow();
}

bool Application::anotherInstanceRunning()
{
    // Once this object holds the lock, a later call answers false instead of failing to take the
    // lock again.
    if (lock_.isLocked())
        return false;
    // A stale time of 0 turns off age-based staleness, and tryLock(0) returns at once. The result
    // is true only when another holder keeps the lock.
    lock_.setStaleLockTime(0);
    return !lock_.tryLock(0);
}

void Application::showSplash()
{
    // No parent. splash_ is a QPointer, so closeSplash finds it null once the splash is gone.
    // processEvents paints it before start-up goes on.
    splash_ = new frmSplash;
    splash_->show();
    QCoreApplication::processEvents();
}

void Application::closeSplash()
{
    if (splash_)
        splash_->close();
}

void Application::showMainWindow(bool bottomRight)
{
    main_->show();
    const QScreen *screen = main_->screen();
    // With no screen the window is shown but left where it is.
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = main_->frameGeometry().size();
    // Example: on a 1920x1080 screen at the origin with a 400x300 frame, bottomRight gives x =
    // 1919+1-400 = 1520 and y = 1079+1-300-40 = 740. Centring gives (959,539) - (200,150) =
    // (759,389).
    if (bottomRight)
        main_->move(area.right() + 1 - size.width(), area.bottom() + 1 - size.height() - 40);
    else
        main_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    main_->activateWindow();
}

void Application::showConnectMessage(bool shown)
{
    // false destroys the message. A second true replaces any message already shown, because the
    // assignment destroys the old one.
    if (!shown) {
        connectMsg_.reset();
        return;
    }
    // The message has the main window as parent only while that window is visible; otherwise it is
    // top-level. processEvents paints it before the caller goes on.
    connectMsg_ = std::make_unique<frmConnectMsg>(main_->isVisible() ? main_.get() : nullptr);
    connectMsg_->show();
    QCoreApplication::processEvents();
}

void Application::showVersionWindow()
{
    // Modal and on the stack: it blocks until closed and is destroyed on return.
    frmAbout about(*s_, main_.get());
    about.exec();
}
