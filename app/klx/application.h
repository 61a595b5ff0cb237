#pragma once

#include "options.h"

#include "operation/session.h"
#include "operation/startup.h"
#include "ui/qt_prompter.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>

#include <memory>

namespace klxsim {
class Controller;
}

namespace klx {
class DeviceWatcher;
class MainWindowLogic;
class frmComm;
class frmCompare;
class WireTraceFile;
class frmConnectMsg;
class frmDryRun;
class frmIO;
class frmJOY;
class frmMain;
class frmParameter;
class frmPlot;
class frmPrgEdit;
class frmProgBar;
class frmSplash;
class StopKey;
} // namespace klx

// Everything one run of klx is made of: the session on its port (a serial device or the
// simulated controller), the windows, and the desktop's part of start-up.
class Application : public QObject, public klx::StartupShell
{
    Q_OBJECT
public:
    // `prompter` answers the logic's questions instead of the desktop's dialogs (screenshots).
    explicit Application(const Options &options, klx::Prompter *prompter = nullptr);
    ~Application() override;

    // Start-up; false when the application is to end at once.
    bool start();
    // Opens a data file as File > Open does with that file chosen (klx FILE).
    void openDataFile(const QString &fileName);

    klx::Session &session() { return *s_; }
    klx::frmMain &mainWindow() { return *main_; }
    klx::frmProgBar &progressWindow() { return *progBar_; }
    klx::frmPrgEdit &programEditWindow() { return *prgEdit_; }
    klx::frmParameter &parameterWindow() { return *parameter_; }
    klx::frmIO &ioWindow() { return *io_; }
    klx::frmJOY &joystickWindow() { return *joy_; }
    klx::frmDryRun &dryRunWindow() { return *dryRun_; }
    klx::frmCompare &compareWindow() { return *compare_; }
    klx::frmPlot &plotWindow() { return *plot_; }
    klx::frmComm &communicationWindow() { return *comm_; }
    klx::QtPrompter &desktopPrompter() { return prompter_; }
    klxsim::Controller *simulator() { return sim_.get(); }

    bool anotherInstanceRunning() override;
    void showSplash() override;
    void closeSplash() override;
    void showMainWindow(bool bottomRight) override;

private:
    void attachPort();
    void attachHooks();
    QWidget *windowNamed(const QString &name) const;
    void placeWorkingWindows();
    void installStopKey();
    void showConnectMessage(bool shown);
    void showVersionWindow();
    void showCommunicationWindow();
    void openTraceFile();
    void endRun();

    Options options_;
    klx::QtPrompter prompter_;
    std::unique_ptr<klx::Settings> settings_;
    std::unique_ptr<klxsim::Controller> sim_;
    std::unique_ptr<klx::Session> s_;
    std::unique_ptr<klx::MainWindowLogic> logic_;
    std::unique_ptr<klx::frmMain> main_;
    std::unique_ptr<klx::frmProgBar> progBar_;
    // The working windows exist, hidden, from start-up on.
    std::unique_ptr<klx::frmPrgEdit> prgEdit_;
    std::unique_ptr<klx::frmParameter> parameter_;
    std::unique_ptr<klx::frmIO> io_;
    std::unique_ptr<klx::frmJOY> joy_;
    std::unique_ptr<klx::frmDryRun> dryRun_;
    std::unique_ptr<klx::frmCompare> compare_;
    std::unique_ptr<klx::frmPlot> plot_;
    std::unique_ptr<klx::frmComm> comm_;
    std::unique_ptr<klx::WireTraceFile> traceFile_;
    std::unique_ptr<klx::frmConnectMsg> connectMsg_;
    QPointer<klx::frmSplash> splash_;
    std::unique_ptr<klx::DeviceWatcher> watcher_;
    std::unique_ptr<klx::StopKey> stopKey_;
    QLockFile lock_;
};
