#include "screenshots.h"

#include "application.h"

#include "core/strings.h"
#include "operation/comm_log.h"
#include "operation/comm_log_model.h"
#include "operation/compare_controller.h"
#include "operation/dry_run_window.h"
#include "operation/io_window.h"
#include "operation/joystick_pad.h"
#include "operation/main_entries.h"
#include "operation/main_jog.h"
#include "operation/main_program.h"
#include "operation/parameter_window.h"
#include "operation/plot_window.h"
#include "operation/prg_block_edit.h"
#include "operation/prg_edit_window.h"
#include "operation/prog_bar.h"
#include "operation/session.h"
#include "transfer/download.h"
#include "transfer/transfer_common.h"
#include "transfer/upload.h"
#include "ui/app_icon.h"
#include "ui/dark_palette.h"
#include "ui/frmAbout.h"
#include "ui/frmComm.h"
#include "ui/frmCompare.h"
#include "ui/frmConnectMsg.h"
#include "ui/frmDryRun.h"
#include "ui/frmEditMsg.h"
#include "ui/frmIO.h"
#include "ui/frmJOY.h"
#include "ui/frmMain.h"
#include "ui/frmMessage.h"
#include "ui/frmParameter.h"
#include "ui/frmPlot.h"
#include "ui/frmPrgEdit.h"
#include "ui/frmPrgError.h"
#include "ui/frmProgBar.h"
#include "ui/frmSelStyle.h"
#include "ui/frmSplash.h"

#include "core/controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace klx;

namespace {

constexpr int kSettleMs = 15000; // generous: the machine may be busy

// Answers every question without a window: the first button, the two-axis model, no file.
class AutoPrompter : public Prompter
{
public:
    Answer message(const MessageBox &box) override
    {
        return box.buttons == Buttons::YesNo || box.buttons == Buttons::YesNoCancel ? Answer::Yes
                                                                                    : Answer::Ok;
    }
    QString chooseFile(const FileDialogRequest &) override { return {}; }
    int selectModel() override { return 0; }
    int chooseSaveTarget(const QString &) override { return 2; }
    PrgErrorChoice showProgramError(const QString &, bool) override
    {
        return PrgErrorChoice::Continue;
    }
    int choosePort(const QList<PortChoice> &, int current) override { return current; }
};

// Runs the event loop until `done` holds (or the bound passes); sleeps between events.
bool waitFor(const std::function<bool()> &done, int ms = kSettleMs)
{
    QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

// The title as the window system shows it: "[*]" is a "*" while there are unsaved changes.
QString shownTitle(const QWidget *w)
{
    QString title = w->windowTitle();
    return title.replace(QStringLiteral("[*]"),
                         w->isWindowModified() ? QStringLiteral("*") : QString());
}

class Shots
{
public:
    explicit Shots(const QString &folder) : dir_(folder) {}

    // The window's client area under a plain title bar carrying its title.
    void save(QWidget *w, const QString &name)
    {
        w->show();
        waitFor([w] { return w->isVisible(); }, 2000);
        QCoreApplication::processEvents();
        const QPixmap client = w->grab();
        const bool frameless =
            w->windowFlags().testFlag(Qt::FramelessWindowHint) || w->windowType() == Qt::Popup;
        const int bar = frameless ? 0 : 26;
        // In the screen's pixels: twice the window's size at twice the scale.
        const qreal scale = client.devicePixelRatio();
        const QSize size = client.deviceIndependentSize().toSize();
        QImage image(QSize(size.width(), size.height() + bar) * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(QColor(60, 70, 90));
        QPainter p(&image);
        p.drawPixmap(6, 5, appIcon().pixmap(16, 16));
        p.setPen(Qt::white);
        p.drawText(QRect(28, 0, size.width() - 34, bar), Qt::AlignVCenter | Qt::AlignLeft,
                   shownTitle(w));
        p.drawPixmap(0, bar, client);
        p.end();
        const QString file = dir_.filePath(name + QStringLiteral(".png"));
        if (!image.save(file)) {
            ++failures_;
            std::fprintf(stderr, "klx: cannot write %s\n", qPrintable(file));
            return;
        }
        std::printf("%s\n", qPrintable(file));
    }
    void note(bool ok, const char *what)
    {
        if (ok)
            return;
        ++failures_;
        std::fprintf(stderr, "klx: screenshots: %s did not happen in time\n", what);
    }
    int failures() const { return failures_; }

private:
    QDir dir_;
    int failures_ = 0;
};

void smallWindows(Shots &shots)
{
    auto *splash = new frmSplash;
    shots.save(splash, QStringLiteral("frmSplash"));
    splash->close();
    frmConnectMsg connectMsg;
    shots.save(&connectMsg, QStringLiteral("frmConnectMsg"));
    frmSelStyle selStyle;
    shots.save(&selStyle, QStringLiteral("frmSelStyle"));
    frmMessage message(Str(126));
    shots.save(&message, QStringLiteral("frmMessage"));
    frmPrgError prgError(QStringLiteral("Reg.No.5  X-Axis  There are any empty item.\r\n"
                                        "Reg.No.12  Y-Axis  Maximum Error\r\n"),
                         true);
    shots.save(&prgError, QStringLiteral("frmPrgError"));
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, Str(103), QMessageBox::Ok);
    shots.save(&box, QStringLiteral("message-communication-error"));
    shots.save(frmAbout::noSystemInformationBox().get(), QStringLiteral("message-no-system-info"));
}

void offLine(Shots &shots, Prompter &prompter)
{
    Options o;
    o.device = QStringLiteral("/nonexistent/klx-screenshots");
    Application app(o, &prompter);
    shots.note(app.start(), "the off-line start");
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-off-line"));
}

bool onLine(const Session &s)
{
    return s.main.lblOnLine.text == QLatin1String("On Line");
}

void selectContinuousAtSpeed3(Session &s)
{
    for (int i = 0; i < 3; ++i)
        s.main.optJog[i].checked = i == 1;
    for (int i = 0; i < 5; ++i)
        s.main.optSpeed[i].checked = i == 2;
    s.views.touch();
}

// The plot window opened from View > Plot... on a fresh recording, over a 10 s scroll window.
void openPlot(Shots &shots, Application &app)
{
    Session &s = app.session();
    PlotClear(s);
    PlotWindowChosen(s, 0);
    if (auto *item = app.mainWindow().findChild<QAction *>(QStringLiteral("menuPlot")))
        item->trigger();
    shots.note(waitFor([&app] { return app.plotWindow().isVisible(); }, 5000), "View > Plot...");
    pause(500);
}

// Taken once the recording holds `ms`, with the read-out on a time in it.
void plotWindow(Shots &shots, Application &app, const QString &name, int ms)
{
    Session &s = app.session();
    waitFor([&s, ms] { return s.plotData.lastMs().value_or(0) >= ms; });
    PlotCursorAt(s, s.plotData.lastMs().value_or(0) * 0.6);
    s.views.flush();
    pause(250);
    shots.save(&app.plotWindow(), name);
    PlotCursorAt(s, -1);
    PlotClose(s);
    s.views.flush();
}

void jogging(Shots &shots, Application &app)
{
    Session &s = app.session();
    selectContinuousAtSpeed3(s);
    openPlot(shots, app);
    DriveStart(s, 2); // X plus
    DriveStart(s, 1); // Y minus
    shots.note(waitFor([&s] {
                   return s.main.pctRun[0].on && s.main.pctRun[1].on &&
                          s.main.lblSpeed[0].text != QLatin1String("0") &&
                          s.main.lblPosition[1].text.startsWith(QLatin1Char('-'));
               }),
               "jogging");
    pause(300);
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-jogging"));
    plotWindow(shots, app, QStringLiteral("frmPlot-jog"), 4000);
    StopAxis(s, 0);
    StopAxis(s, 1);
    shots.note(waitFor([&s] { return !s.main.pctRun[0].on && !s.main.pctRun[1].on; }), "the stop");
}

// A back-and-forth program on both axes, written to the controller and run from REG 0.
void programRunning(Shots &shots, Application &app)
{
    Session &s = app.session();
    const RegisterFields x[] = {{{"INC", "20000", "3", "0", "0", "0"}},
                                {{"INC", "-20000", "3", "1", "0", "0"}},
                                {{"JMP", "0", "", "", "", ""}}};
    const RegisterFields y[] = {{{"INC", "8000", "3", "0", "0", ""}},
                                {{"INC", "-8000", "3", "0", "0", ""}},
                                {{"JMP", "0", "", "", "", ""}}};
    for (int r = 0; r < 3; ++r) {
        s.program.setRegisterFields(AxisX, r, x[r]);
        s.program.setRegisterFields(AxisY, r, y[r]);
    }
    shots.note(DownloadData(s.transfer, QStringLiteral("Prg"), QStringLiteral("All")),
               "the download");
    RegChanged(s, QStringLiteral("0"));
    openPlot(shots, app);
    ProgramRun(s);
    shots.note(waitFor([&s] {
                   return !s.main.lblReg[0].text.isEmpty() && !s.main.lblReg[1].text.isEmpty() &&
                          s.main.pctRun[0].on;
               }),
               "the program run");
    pause(300);
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-program-running"));
    plotWindow(shots, app, QStringLiteral("frmPlot-program"), 9000);
    ProgramStop(s); // pause
    ProgramStop(s); // end
    shots.note(waitFor([&s] { return !s.main.pctRun[0].on && !s.main.pctRun[1].on; }),
               "the program end");
}

void errorOnTheLine(Shots &shots, Application &app)
{
    Session &s = app.session();
    app.simulator()->injectError(klxsim::Axis::X, klxsim::AxisError::Emg);
    shots.note(waitFor([&s] { return s.main.lblError[0].text == QLatin1String("213"); }),
               "the axis error");
    pause(200);
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-error"));
}

// The controller falls silent in the middle of a jog: "Off Line", the last position and
// speed greyed.
void linkLost(Shots &shots, Application &app)
{
    Session &s = app.session();
    selectContinuousAtSpeed3(s);
    DriveStart(s, 3); // Y plus: X stands in its emergency stop
    shots.note(waitFor([&s] { return s.main.lblSpeed[1].text != QLatin1String("0"); }),
               "the jog before the link loss");
    pause(300);
    app.simulator()->setFault(klxsim::Fault::Silent);
    shots.note(waitFor([&s] { return !s.state.OnLine; }), "the link loss");
    pause(200);
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-link-lost"));
}

// Taken in the middle of a real "Upload" -> "All", while the other windows take no input.
void progressWindow(Shots &shots, Application &app)
{
    Session &s = app.session();
    bool taken = false;
    const QMetaObject::Connection c =
        QObject::connect(&s.views, &ViewNotifier::changed, &app, [&shots, &app, &s, &taken] {
            const ProgBarRecord &r = s.progBar;
            if (taken || !r.frmProgBar.visible || r.maximum != 128 || r.value < 48)
                return;
            taken = true;
            shots.save(&app.progressWindow(), QStringLiteral("frmProgBar"));
        });
    shots.note(UploadData(s.transfer, QStringLiteral("All"), QStringLiteral("All")), "the upload");
    QObject::disconnect(c);
    shots.note(taken, "the progress window during the upload");
}

// Opens a window the way the operator does, with its button on the main window.
bool openWith(Application &app, const char *button, QWidget *window)
{
    auto *b = app.mainWindow().findChild<QPushButton *>(QLatin1String(button));
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return waitFor([window] { return window->isVisible(); }, 5000);
}

// The program editor's Edit menu, open, with the grid's keys beside its items and an
// undoable Cut of one cell.
void editMenu(Shots &shots, Session &s, QWidget &editor)
{
    PrgGridSelected(s, 3, 2, 3, 2);
    PrgCut(s);
    s.views.flush();
    auto *menu = editor.findChild<QMenu *>(QStringLiteral("menuEditMenu"));
    if (!menu) {
        shots.note(false, "the Edit menu");
        return;
    }
    menu->popup(editor.mapToGlobal(QPoint(60, 20)));
    shots.note(waitFor([menu] { return menu->isVisible(); }, 2000), "the Edit menu");
    shots.save(menu, QStringLiteral("frmPrgEdit-edit-menu"));
    menu->hide();
    if (!s.prgEdit.journal.edits.empty())
        PrgApplyEdit(s, s.prgEdit.journal.edits.back(), true);
}

// The program editor on the program downloaded before, the three parameter pages, the
// input/output lamps with some signals on, the joystick pad and the block-edit message.
void workingWindows(Shots &shots, Application &app, const QString &suffix)
{
    Session &s = app.session();
    // The grid as the operator sees it after "Upload" -> "Program" -> "All": positions in user
    // units with thousands grouped, opened by the main window's "ProgramEdit..." button.
    shots.note(UploadData(s.transfer, QStringLiteral("Prg"), bothAxes(s.transfer)),
               "the program upload");
    shots.note(openWith(app, "cmdDsp(1)", &app.programEditWindow()), "ProgramEdit...");
    shots.save(&app.programEditWindow(), QStringLiteral("frmPrgEdit") + suffix);
    if (suffix.isEmpty())
        editMenu(shots, s, app.programEditWindow());
    s.prgEdit.windowVisible = false;
    shots.note(openWith(app, "cmdDsp(0)", &app.parameterWindow()), "Parameter/Mode...");
    static const char *const pages[] = {"mode", "parameter", "home-search"};
    for (int page = 0; page < 3; ++page) {
        s.parameter.SSTab1.selected = page;
        s.views.touch();
        s.views.flush();
        shots.save(&app.parameterWindow(),
                   QStringLiteral("frmParameter-%1").arg(QLatin1String(pages[page])) + suffix);
    }
    s.parameter.windowVisible = false;
    klxsim::Controller &sim = *app.simulator();
    // Every placed sensor is set, so the lamps do not depend on where the program left the
    // axes (Z and near-home follow the position).
    using klxsim::AxisInput;
    const AxisInput placed[] = {AxisInput::Stop0, AxisInput::Stop1, AxisInput::Stop2,
                                AxisInput::LimitPlus, AxisInput::LimitMinus};
    auto lampsShown = [&s, &placed](int axis) {
        const auto &lamps = axis == 0 ? s.io.pctXInput : s.io.pctYInput;
        for (AxisInput in : placed) {
            const bool on = axis == 0 && (in == AxisInput::Stop0 || in == AxisInput::LimitPlus);
            if (lamps[int(in)].on != on)
                return false;
        }
        return true;
    };
    for (AxisInput in : placed) {
        const bool xOn = in == AxisInput::Stop0 || in == AxisInput::LimitPlus;
        sim.forceInput(klxsim::Axis::X, in,
                       xOn ? klxsim::InputForce::Active : klxsim::InputForce::Inactive);
        sim.forceInput(klxsim::Axis::Y, in, klxsim::InputForce::Inactive);
    }
    sim.setCn3Input(klxsim::Cn3Input::Home, true);
    sim.setCn3Input(klxsim::Cn3Input::X, true);
    shots.note(openWith(app, "cmdDsp(2)", &app.ioWindow()), "Input/Output...");
    shots.note(waitFor([&] {
                   return lampsShown(0) && (s.isOneAxis() || lampsShown(1)) &&
                          s.io.pctCN3Input[0].on;
               }),
               "the input lamps");
    pause(200);
    shots.save(&app.ioWindow(), QStringLiteral("frmIO") + suffix);
    s.io.windowVisible = false;
    for (AxisInput in : placed) {
        sim.forceInput(klxsim::Axis::X, in, klxsim::InputForce::Auto);
        sim.forceInput(klxsim::Axis::Y, in, klxsim::InputForce::Auto);
    }
    sim.setCn3Input(klxsim::Cn3Input::Home, false);
    sim.setCn3Input(klxsim::Cn3Input::X, false);
    s.views.touch();
    s.views.flush();
}

// The program editor's "Dry Run" from register 0, with one register selected.
void showDryRun(Shots &shots, Application &app, const QString &name)
{
    Session &s = app.session();
    PrgRegEdited(s, QStringLiteral("0"));
    shots.note(openWith(app, "cmdDsp(1)", &app.programEditWindow()), "ProgramEdit...");
    auto *item = app.programEditWindow().findChild<QAction *>(QStringLiteral("menuDryRun"));
    shots.note(item != nullptr, "the Dry Run menu item");
    if (item)
        item->trigger();
    shots.note(waitFor([&app] { return app.dryRunWindow().isVisible(); }, 5000), "Dry Run");
    DryRunSelectSegment(s, 2);
    s.views.flush();
    pause(200);
    shots.save(&app.dryRunWindow(), name);
    DryRunClose(s);
    s.prgEdit.windowVisible = false;
    s.views.touch();
    s.views.flush();
}

// A two-axis program that draws a frame twice (X moves Y along by Both), waits and goes to
// the middle, run dry from the program editor's "Dry Run" with one register selected.
void dryRun(Shots &shots, Application &app)
{
    Session &s = app.session();
    const QList<QStringList> x = {{"REP", "2"},
                                  {"INC", "3000", "2", "0", "0", "1"},
                                  {"INC", "0", "2", "0", "0", "1"},
                                  {"INC", "-1500", "2", "0", "0", "1"},
                                  {"INC", "-1500", "2", "0", "0", "1"},
                                  {"RPE"},
                                  {"TIM", "500"},
                                  {"ABS", "1000", "2", "0", "0", "1"},
                                  {"END"}};
    const QStringList y[] = {{},
                             {"INC", "0", "2", "0", "0"},
                             {"INC", "2000", "2", "0", "0"},
                             {"INC", "1000", "2", "0", "0"},
                             {"INC", "-3000", "2", "0", "0"},
                             {},
                             {},
                             {"ABS", "1500", "2", "0", "0"},
                             {}};
    for (int r = 0; r < x.size(); ++r) {
        RegisterFields fx;
        RegisterFields fy;
        for (int f = 0; f < x[r].size(); ++f)
            fx[f] = x[r][f];
        for (int f = 0; f < y[r].size(); ++f)
            fy[f] = y[r][f];
        s.program.setRegisterFields(AxisX, r, fx);
        s.program.setRegisterFields(AxisY, r, fy);
    }
    showDryRun(shots, app, QStringLiteral("frmDryRun-two-axis"));
}

// A one-axis program that goes out, waits and comes back in part, run dry.
void dryRunOneAxis(Shots &shots, Application &app)
{
    Session &s = app.session();
    const QList<QStringList> x = {
        {"INC", "2500", "2", "0", "0"}, {"TIM", "300"}, {"INC", "-1000", "3", "0", "0"}, {"END"}};
    for (int r = 0; r < x.size(); ++r) {
        RegisterFields fx;
        for (int f = 0; f < x[r].size(); ++f)
            fx[f] = x[r][f];
        s.program.setRegisterFields(AxisX, r, fx);
    }
    showDryRun(shots, app, QStringLiteral("frmDryRun-one-axis"));
}

// The compare window after the controller's Y speed multiplier and X register 5 changed
// behind the tool's back.
void compareWindow(Shots &shots, Application &app)
{
    Session &s = app.session();
    klxsim::Controller &sim = *app.simulator();
    const quint32 multiplier = sim.registerValue(klxsim::Axis::Y, 0x73);
    const quint32 reg5 = sim.registerValue(klxsim::Axis::X, 5);
    sim.setRegisterValue(klxsim::Axis::Y, 0x73, 500);
    sim.setRegisterValue(klxsim::Axis::X, 5, 0xC5000007); // JMP 7
    shots.note(CompareWithController(s, s.params, s.program, QStringLiteral("Tool"),
                                     QStringLiteral("All"), bothAxes(s.transfer)),
               "the compare read");
    shots.note(waitFor([&app] { return app.compareWindow().isVisible(); }), "the compare window");
    pause(200);
    shots.save(&app.compareWindow(), QStringLiteral("frmCompare"));
    CompareClose(s);
    s.views.flush();
    sim.setRegisterValue(klxsim::Axis::Y, 0x73, multiplier);
    sim.setRegisterValue(klxsim::Axis::X, 5, reg5);
}

// The communication log during polling, then with the polling hidden after a raw line.
void communicationWindow(Shots &shots, Application &app)
{
    frmComm &w = app.communicationWindow();
    w.show();
    pause(3 * CommLogModel::kRefreshMs);
    shots.save(&w, QStringLiteral("frmComm-polling"));
    shots.note(SendRawLine(app.session(), QStringLiteral("VER")).outcome == RawOutcome::Sent,
               "the raw line");
    w.findChild<QCheckBox *>(QStringLiteral("chkHidePolling(0)"))->setChecked(true);
    pause(3 * CommLogModel::kRefreshMs);
    shots.save(&w, QStringLiteral("frmComm-filter"));
    w.findChild<QCheckBox *>(QStringLiteral("chkHidePolling(0)"))->setChecked(false);
    w.hide();
}

// The device pulled out under the polling: the log ends with the removal and the close.
void communicationAfterRemoval(Shots &shots, Prompter &prompter)
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    Application app(o, &prompter);
    shots.note(app.start(), "the start before the removal");
    Session &s = app.session();
    shots.note(waitFor([&s] { return onLine(s) && s.state.StepAnswered[8]; }), "polling");
    frmComm &w = app.communicationWindow();
    w.show();
    app.simulator()->unplug();
    shots.note(waitFor([&s] { return !s.state.PortOnline; }), "the removal");
    pause(3 * CommLogModel::kRefreshMs);
    shots.save(&w, QStringLiteral("frmComm-removed"));
}

void joystickAndEditMessage(Shots &shots, Application &app)
{
    Session &s = app.session();
    shots.note(openWith(app, "cmdJOY", &app.joystickWindow()), "JOY Stick...");
    shots.save(&app.joystickWindow(), QStringLiteral("frmJOY"));
    JoyClose(s);
    s.views.flush();
    frmEditMsg *editMsg = app.programEditWindow().editMessage();
    // As a Delete from register 12 shows it while it rewrites.
    s.editMsg.Label1.text = QStringLiteral("Delete  &");
    s.editMsg.lblReg.text = QStringLiteral("12");
    s.editMsg.windowVisible = true;
    s.views.touch();
    s.views.flush();
    shots.save(editMsg, QStringLiteral("frmEditMsg"));
    s.editMsg.windowVisible = false;
    s.views.touch();
    s.views.flush();
}

void twoAxis(Shots &shots, Prompter &prompter)
{
    Options o;
    o.simulator = QStringLiteral("QT850KW");
    Application app(o, &prompter);
    shots.note(app.start(), "the start on the simulated controller");
    Session &s = app.session();
    shots.note(waitFor([&s] { return onLine(s) && s.state.StepAnswered[8]; }), "polling");
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-on-line"));
    frmAbout about(s);
    shots.save(&about, QStringLiteral("frmAbout"));
    progressWindow(shots, app);
    jogging(shots, app);
    programRunning(shots, app);
    workingWindows(shots, app, QString());
    dryRun(shots, app);
    joystickAndEditMessage(shots, app);
    compareWindow(shots, app);
    communicationWindow(shots, app);
    errorOnTheLine(shots, app);
    linkLost(shots, app);
}

void oneAxis(Shots &shots, Prompter &prompter)
{
    Options o;
    o.simulator = QStringLiteral("QT830K");
    Application app(o, &prompter);
    shots.note(app.start(), "the one-axis start");
    Session &s = app.session();
    shots.note(waitFor([&s] { return onLine(s) && s.state.StepAnswered[8]; }), "polling");
    shots.save(&app.mainWindow(), QStringLiteral("frmMain-one-axis"));
    workingWindows(shots, app, QStringLiteral("-one-axis"));
    dryRunOneAxis(shots, app);
}

// Every window of one set into `folder`; the number of pictures that failed.
int takeSet(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "klx: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    Shots shots(folder);
    AutoPrompter prompter;
    smallWindows(shots);
    offLine(shots, prompter);
    twoAxis(shots, prompter);
    oneAxis(shots, prompter);
    communicationAfterRemoval(shots, prompter);
    return shots.failures();
}

// The same windows on a dark desktop.
int takeDarkSet(const QString &folder)
{
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    // Fusion draws with the palette it is given, whatever the desktop's theme.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(darkDesktopPalette());
    const int failures = takeSet(folder);
    QApplication::setPalette(palette);
    QApplication::setStyle(style);
    return failures;
}

// The same windows at twice the scale, as on a high-density screen: the scale is chosen
// when a program starts, so another klx takes them. Without a display it gets a screen of
// 1280 x 1024 pixels, 640 x 512 at that scale: smaller than some windows' layouts.
int takeScaledSet(const QString &folder, const QTemporaryDir &home)
{
    QStringList args{QStringLiteral("--screenshots"), folder};
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const QString config = home.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
                "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return 1;
        file.close();
        args << QStringLiteral("-platform") << QStringLiteral("offscreen:configfile=") + config;
    }
    QProcess klx;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    klx.setProcessEnvironment(env);
    klx.setProcessChannelMode(QProcess::ForwardedChannels);
    klx.start(QCoreApplication::applicationFilePath(), args);
    if (!klx.waitForFinished(10 * 60 * 1000)) {
        std::fprintf(stderr, "klx: screenshots at twice the scale did not finish\n");
        klx.kill();
        klx.waitForFinished();
        return 1;
    }
    return klx.exitStatus() == QProcess::NormalExit && klx.exitCode() == 0 ? 0 : 1;
}

} // namespace

int takeScreenshots(const QString &folder)
{
    // A settings store and lock of their own: a screenshot run changes nothing of the user's.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    int failures = takeSet(folder);
    // A scale chosen by the caller: that set alone.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        failures += takeDarkSet(folder + QStringLiteral("/dark"));
        failures += takeScaledSet(folder + QStringLiteral("/2x"), home);
    }
    return failures == 0 ? 0 : 1;
}
