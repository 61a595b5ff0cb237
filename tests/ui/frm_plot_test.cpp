// View > Plot... in the whole application on its simulated controller: the pictures follow a
// jog, and the window's controls, mouse and exports work as the operator uses them.
#include "application.h"
#include "core/controller.h"
#include "operation/main_jog.h"
#include "operation/plot_csv.h"
#include "operation/plot_window.h"
#include "operation/session.h"
#include "support/scripted_prompter.h"
#include "ui/frmMain.h"
#include "ui/frmPlot.h"
#include "ui/plot_chart_view.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <sys/stat.h>

using namespace klx;

namespace {

// Runs the whole Application on a QT850KW simulator with a scripted prompter. Setup waits up to
// 60000 for the session to be on line with no transfer running, then opens the plot window through
// the main window's menuPlot action.
class FrmPlotTest : public ::testing::Test
{
protected:
    // Export targets go here, and the directory is removed with the fixture.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<Application> app;
    // Both pointers point into app and stay valid only while app exists.
    Session *s = nullptr;
    frmPlot *w = nullptr;

    void SetUp() override
    {
        Options o;
        o.simulator = QStringLiteral("QT850KW");
        app = std::make_unique<Application>(o, &prompter);
        ASSERT_TRUE(app->start());
        s = &app->session();
        w = &app->plotWindow();
        ASSERT_TRUE(waitFor([this] { return s->state.OnLine && !s->state.TransferActive; }, 60000));
        EXPECT_FALSE(w->isVisible());
        app->mainWindow().findChild<QAction *>(QStringLiteral("menuPlot"))->trigger();
        ASSERT_TRUE(waitFor([this] { return w->isVisible(); }));
    }
    void TearDown() override
    {
        // s stays null if SetUp failed before reaching it. Otherwise both axes are stopped, so a
        // jog never runs into the next test.
        if (s) {
            StopAxis(*s, 0);
            StopAxis(*s, 1);
        }
    }
    void jogBoth()
    {
        // Leaves only jog choice 1 checked before starting the drives.
        for (int i = 0; i < 3; ++i)
            s->main.optJog[i].checked = i == 1;
        DriveStart(*s, 2);
        DriveStart(*s, 1);
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        return ui::child<T>(w, QLatin1String(name));
    }
    // A mouse move as the window system sends it (QTest's moves do not reach a widget
    // without a button held on every platform plugin).
    static void hover(QWidget *target, QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        // The global position comes from mapToGlobal so the event matches one from the window
        // system. A held button turns the move into a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)),
                         Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QString readFile(const QString &path)
    {
        QFile f(path);
        // An unreadable file yields an empty string, so content checks fail instead of reading
        // nothing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Choosing "10 s" sets the span to 10000 ms, and the visible span then covers exactly that width.
TEST_F(FrmPlotTest, FollowsAJogAndPausesAtTheOperatorsWord)
{
    jogBoth();
    ASSERT_TRUE(waitFor([this] { return app->simulator()->position(klxsim::Axis::X) > 300; }));
    ui::choose(child<QComboBox>("cboWindow(0)"), QStringLiteral("10 s"));
    EXPECT_EQ(s->plot.spanMs, 10000);
    const PlotSpan live = PlotVisibleSpan(*s);
    EXPECT_EQ(live.toMs - live.fromMs, 10000);

    // Zooming by 0.1 shrinks the 10000 ms span to 1000 ms, so new samples move the live picture's
    // end.
    PlotZoom(*s, 0.1, 0); // a second's span, so the live picture moves on
    ui::click(child("chkPause(0)"));
    EXPECT_TRUE(s->plot.chkPause.checked);
    const PlotSpan paused = PlotVisibleSpan(*s);
    // samplesTaken() keeps counting while the picture is paused. Waiting for three more samples
    // proves recording continued while the visible end stayed put.
    const quint64 taken = s->plotData.samplesTaken();
    // Recording goes on behind a paused picture.
    ASSERT_TRUE(waitFor([&] { return s->plotData.samplesTaken() > taken + 3; }));
    EXPECT_EQ(PlotVisibleSpan(*s).toMs, paused.toMs);
    EXPECT_TRUE(waitFor([this] {
        return child<QLabel>("lblState(0)")->text().startsWith(QStringLiteral("Paused"));
    }));
    ui::click(child("chkPause(0)"));
    EXPECT_FALSE(s->plot.chkPause.checked);
    // Unpausing jumps to the live end, which is later than the end seen while paused.
    EXPECT_GT(PlotVisibleSpan(*s).toMs, paused.toMs);

    ui::click(child("optPulses(0)"));
    EXPECT_TRUE(s->plot.optPulses.checked);
    EXPECT_EQ(s->plot.positionTitle, QStringLiteral("Position (pulses)"));
    ui::click(child("optUnits(0)"));
    EXPECT_FALSE(s->plot.optPulses.checked);
}

TEST_F(FrmPlotTest, TheMouseReadsZoomsAndPans)
{
    jogBoth();
    // Waits until more than 1500 ms of data exist, so there is room to pan.
    ASSERT_TRUE(waitFor([this] { return s->plotData.lastMs().value_or(0) > 1500; }));
    PlotChartView *chart = w->chart(0);
    const QPoint middle = chart->plotArea().center().toPoint();
    hover(chart, middle);
    ASSERT_TRUE(waitFor([this] { return !child<QLabel>("lblCursor(0)")->text().isEmpty(); }));
    EXPECT_TRUE(child<QLabel>("lblCursor(0)")->text().contains(QStringLiteral("X: ")));
    EXPECT_TRUE(child<QLabel>("lblCursor(0)")->text().contains(QStringLiteral("Y: ")));

    const double span = s->plot.spanMs;
    // An angle delta of (0, 120) is one wheel notch, which zooms in and shortens the span.
    QWheelEvent wheel(QPointF(middle), chart->mapToGlobal(QPointF(middle)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
    EXPECT_LT(s->plot.spanMs, span);

    const double end = PlotVisibleSpan(*s).toMs;
    QTest::mousePress(chart, Qt::LeftButton, {}, middle);
    // A 60-pixel drag to the right while the left button is held pans to earlier times.
    hover(chart, middle + QPoint(60, 0), Qt::LeftButton);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, middle + QPoint(60, 0));
    ui::settle();
    // Dragged to the right: earlier times come in, and the picture stays there.
    EXPECT_TRUE(s->plot.chkPause.checked);
    EXPECT_TRUE(child<QCheckBox>("chkPause(0)")->isChecked());
    EXPECT_LT(PlotVisibleSpan(*s).toMs, end);
}

TEST_F(FrmPlotTest, ExportsTheDataAndThePicture)
{
    jogBoth();
    ASSERT_TRUE(waitFor([this] { return s->plotData.eventCount() >= 2; }));
    StopAxis(*s, 0);
    StopAxis(*s, 1);
    // Both axes must have stopped, so the exported data no longer grows while it is read.
    ASSERT_TRUE(waitFor([this] { return !s->state.Driving[0] && !s->state.Driving[1]; }));

    const QString csv = dir.filePath(QStringLiteral("run.csv"));
    // prompter.files answers file dialogs in order. The two image exports take run.png and then
    // run.svg, the suffix choosing the format.
    prompter.files.push_back(csv);
    ui::click(child("cmdExportCsv(0)"));
    const std::optional<PlotTable> table = readPlotCsv(readFile(csv));
    ASSERT_TRUE(table);
    EXPECT_GE(table->samples.size(), 1);
    // At least the two drive starts from the jog must appear as events.
    EXPECT_GE(table->events.size(), 2);
    EXPECT_LE(table->samples.size(), s->plotData.sampleCount());

    const QString png = dir.filePath(QStringLiteral("run.png"));
    const QString svg = dir.filePath(QStringLiteral("run.svg"));
    prompter.files.push_back(png);
    ui::click(child("cmdExportImage(0)"));
    prompter.files.push_back(svg);
    ui::click(child("cmdExportImage(0)"));
    const QImage image(png);
    // The PNG is the pictures widget at device-pixel resolution, its size times devicePixelRatio.
    EXPECT_EQ(image.size(), w->pictures()->size() * w->devicePixelRatio());
    EXPECT_TRUE(readFile(svg).contains(QStringLiteral("<svg")));
    EXPECT_TRUE(readFile(svg).contains(QStringLiteral("X drive start")));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Cancelled: nothing written, nothing said.
    ui::click(child("cmdExportImage(0)"));
    EXPECT_TRUE(prompter.shown.isEmpty());
    // The four requests are the CSV, PNG, SVG and the cancelled one.
    EXPECT_EQ(prompter.fileRequests.size(), 4);

    // A named pipe is refused, not replaced by a picture.
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // A FIFO chosen as the target must be reported by path in a message and must still be a FIFO
    // afterwards.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    prompter.files.push_back(fifo);
    ui::click(child("cmdExportImage(0)"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.last().text.contains(fifo));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FrmPlotTest, OffLineItKeepsTheLastRecordingAndCloseHidesIt)
{
    ASSERT_TRUE(waitFor([this] { return s->plotData.sampleCount() > 2; }));
    // A silent controller takes the session off line. Waiting up to 60000 allows for the link to
    // notice.
    app->simulator()->setFault(klxsim::Fault::Silent);
    ASSERT_TRUE(waitFor([this] { return !s->state.OnLine; }, 60000));
    ASSERT_TRUE(waitFor([this] {
        return child<QLabel>("lblState(0)")->text().startsWith(QStringLiteral("Off Line"));
    }));
    const qsizetype kept = s->plotData.sampleCount();
    EXPECT_GT(kept, 2);
    // After running events for a while off line, the sample count is unchanged: the last recording
    // is kept and nothing new is added.
    runEvents(300);
    EXPECT_EQ(s->plotData.sampleCount(), kept);
    // Close only hides the window and clears windowVisible. The recording survives.
    ui::click(child("cmdClose(0)"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(s->plot.windowVisible);
    EXPECT_EQ(s->plotData.sampleCount(), kept);
}

// Counts a widget's paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Counts paint events only and returns false so every event, paints included, still reaches
    // the chart.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(FrmPlotTest, HiddenItDrawsNothingAndRecordsOn)
{
    PaintCounter counter;
    w->chart(0)->installEventFilter(&counter);
    // While the window is shown, new samples cause paints and redrawing() is true.
    ASSERT_TRUE(waitFor([&] { return counter.paints > 0; })) << "shown, new samples are drawn";
    EXPECT_TRUE(w->redrawing());
    ui::click(child("cmdClose(0)"));
    ASSERT_FALSE(w->isVisible());
    EXPECT_FALSE(w->redrawing());
    // The count is reset after hiding, so any later paint would come from the hidden window.
    counter.paints = 0;
    jogBoth();
    const quint64 taken = s->plotData.samplesTaken();
    ASSERT_TRUE(waitFor([&] { return s->plotData.samplesTaken() > taken + 8; }));
    EXPECT_EQ(counter.paints, 0);
    // Shown again, it draws what came meanwhile.
    app->mainWindow().findChild<QAction *>(QStringLiteral("menuPlot"))->trigger();
    ASSERT_TRUE(waitFor([&] { return counter.paints > 0; }));
    EXPECT_TRUE(w->redrawing());
}

} // namespace
