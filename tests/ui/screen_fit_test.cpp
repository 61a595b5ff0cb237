// The windows at other scales, fonts and palettes: the windows added to the tool open inside
// the screen's available area and reach all their controls, the program editor can be made
// to fit, the pictures' texts fit where they are drawn, and the colours follow a dark desktop.
// The ScreenFit tests run once more with QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
#include "operation/dry_run_window.h"
#include "operation/plot_recording.h"
#include "operation/prg_edit_window.h"
#include "sim_session.h"
#include "sim_window.h"
#include "ui/dark_palette.h"
#include "ui/dry_run_path_view.h"
#include "ui/dry_run_time_view.h"
#include "ui/frmComm.h"
#include "ui/frmCompare.h"
#include "ui/frmDryRun.h"
#include "ui/frmPlot.h"
#include "ui/frmPrgEdit.h"
#include "ui/frmSplash.h"
#include "ui/plot_chart_view.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace klx;

namespace {

// The available geometry of the widget's own screen, which leaves out areas the platform reserves,
// such as panels.
QRect availableArea(const QWidget *w)
{
    return w->screen()->availableGeometry();
}

// Scrolled to, the control lies inside the window.
bool reachable(QWidget *window, QWidget *control)
{
    // Only the first scroll area found is scrolled. A window without one is checked as it is laid
    // out.
    if (auto *scroll = window->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(control, 0, 0);
    ui::settle();
    // The control's top-left corner is mapped into window coordinates and keeps its size, so the
    // whole control, not only its corner, must lie inside the window's rect.
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->rect().contains(inWindow);
}

// One ScreenFit case holds a label for the test name, a factory that builds and shows the window
// on the session, and the object name of a button that must stay reachable.
struct AddedWindow
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(Session &)> open;
    const char *close; // its Close button
};

void PrintTo(const AddedWindow &w, std::ostream *os)
{
    *os << w.name;
}

class ScreenFit : public ::testing::TestWithParam<AddedWindow>, public SimSession
{};

TEST_P(ScreenFit, AddedWindowOpensInsideTheAvailableAreaWithItsCloseReachable)
{
    std::unique_ptr<QWidget> w = GetParam().open(s);
    s.views.flush();
    ASSERT_TRUE(waitFor([&w] { return w->isVisible(); }));
    const QRect area = availableArea(w.get());
    // The frame geometry includes the window's decoration, so the title bar must fit too. On
    // failure the message gives both sizes as width x height.
    EXPECT_TRUE(area.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    EXPECT_TRUE(reachable(w.get(), ui::child<QPushButton>(w.get(), GetParam().close)));
    // Resizable: smaller still, down to a quarter of the area.
    const QSize smaller = area.size() / 4;
    // A quarter of the area checks that no minimum size keeps the window larger. On a 1920x1080
    // area, for example, the window must end at most 480x270 and its Close button must still be
    // reachable.
    w->resize(smaller);
    ui::settle();
    EXPECT_LE(w->width(), smaller.width());
    EXPECT_LE(w->height(), smaller.height());
    EXPECT_TRUE(reachable(w.get(), ui::child<QPushButton>(w.get(), GetParam().close)));
}

// The session flag, passed by reference, is set to true before the window is built and shown.
template <typename W> std::unique_ptr<QWidget> opened(Session &s, bool &visible)
{
    visible = true;
    auto w = std::make_unique<W>(s);
    w->show();
    return w;
}

// Communication builds its window directly and sets no session flag. The other three entries go
// through opened.
const AddedWindow kAddedWindows[] = {
    {"Plot", [](Session &s) { return opened<frmPlot>(s, s.plot.windowVisible); }, "cmdClose(0)"},
    {"DryRun", [](Session &s) { return opened<frmDryRun>(s, s.dryRun.windowVisible); }, "cmdClose"},
    {"Compare", [](Session &s) { return opened<frmCompare>(s, s.compare.windowVisible); },
     "cmdClose"},
    {"Communication",
     [](Session &s) -> std::unique_ptr<QWidget> {
         auto w = std::make_unique<frmComm>(s);
         w->show();
         return w;
     },
     "cmdClear(0)"},
};

// Each instance is named after its entry's name field, so a failure reads as the window it
// concerns.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit, ::testing::ValuesIn(kAddedWindows),
                         [](const auto &info) { return std::string(info.param.name); });

class ScreenFitEditor : public ::testing::Test, public SimSession
{
protected:
    frmPrgEdit w{s};
};

// The program editor keeps its layout; where the screen is too small for it the window is
// smaller and scrolls.
TEST_F(ScreenFitEditor, ProgramEditFitsTheAvailableAreaAndKeepsItsLayoutWhereItFits)
{
    PrgEditShow(s);
    ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    QWidget *client = ui::child<QWidget>(&w, "client");
    auto *scroll = ui::child<QScrollArea>(&w, "scrClient");
    const QRect area = availableArea(&w);
    EXPECT_TRUE(area.contains(w.frameGeometry()))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " on " << area.width()
        << "x" << area.height();
    // The test screen holds the whole layout at the normal scale.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        // Only the unscaled run requires the editor to open at its maximum size.
        EXPECT_EQ(w.size(), w.maximumSize());
    }
    // The layout checks run whenever the window reached its maximum size, so the scaled run makes
    // them too if the screen still holds the whole layout.
    if (w.size() == w.maximumSize()) {
        EXPECT_EQ(scroll->viewport()->size(), client->size()) << "the layout as designed";
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    }
    EXPECT_TRUE(reachable(&w, ui::child<QPushButton>(&w, "cmdClose")));
    EXPECT_TRUE(reachable(&w, ui::child<QWidget>(&w, "Label15")));
    // A third of the area. Only the width is asserted here, and cmdEdit(0) must still be reachable
    // by scrolling.
    const QSize smaller = area.size() / 3;
    w.resize(smaller);
    ui::settle();
    EXPECT_LE(w.width(), smaller.width());
    EXPECT_TRUE(reachable(&w, ui::child<QPushButton>(&w, "cmdEdit(0)")));
}

// Each text lies inside its picture and its box is as wide and high as the font needs.
void expectTextsFit(const QWidget *picture, const QList<DrawnText> &texts)
{
    // The picture's own font is used, which it takes from its window unless one is set on it. The
    // boxes are therefore judged against the enlarged font that run sets on the dry run window.
    const QFontMetricsF metrics(picture->font());
    const QRectF whole(picture->rect());
    for (const DrawnText &t : texts) {
        const std::string what =
            picture->objectName().toStdString() + " '" + t.text.toStdString() + "'";
        EXPECT_TRUE(whole.contains(t.box)) << what;
        // The 0.01 of slack covers rounding between the two measurements. A box narrower than the
        // text's advance still fails.
        EXPECT_LE(metrics.horizontalAdvance(t.text), t.box.width() + 0.01) << what;
        EXPECT_LE(metrics.height(), t.box.height() + 0.01) << what;
    }
}

class DryRunLooks : public ::testing::Test, public SimSession
{
protected:
    frmPrgEdit editor{s};
    std::unique_ptr<frmDryRun> dryRun;

    // A run that goes below 0 on both axes and ends at the right of its path.
    void run(const QFont &font)
    {
        // With the increments as given, X goes to -1500 and then to 1500, and Y goes to -2000.
        // Both axes go below 0 and the path ends right of its start.
        put(AxisX, 0, {"INC", "-1500", "1", "0", "0", "1"});
        put(AxisY, 0, {"INC", "-2000", "1", "0", "0"});
        put(AxisX, 1, {"INC", "3000", "1", "0", "0", "0"});
        put(AxisX, 2, {"END"});
        // The font is set on the new window before the dry run is triggered, so its pictures are
        // laid out with that font from the start.
        dryRun = std::make_unique<frmDryRun>(s);
        dryRun->setFont(font);
        PrgEditShow(s);
        ASSERT_TRUE(waitFor([this] { return editor.isVisible(); }));
        ui::child<QAction>(&editor, QStringLiteral("menuDryRun"))->trigger();
        // Waits for the result as well as the window, because the pictures' texts are read right
        // after run returns.
        ASSERT_TRUE(waitFor([this] { return dryRun->isVisible() && s.dryRun.hasResult; }));
        ui::settle();
    }
    void put(Axis axis, int regNo, const QStringList &texts)
    {
        RegisterFields f;
        // Fields past the given list keep their default values, so the END entry fills only the
        // first field.
        for (int i = 0; i < texts.size(); ++i)
            f[i] = texts.at(i);
        s.program.setRegisterFields(axis, regNo, f);
    }
    DryRunPathView *path() { return ui::child<DryRunPathView>(dryRun.get(), "picPath"); }
    DryRunTimeView *time() { return ui::child<DryRunTimeView>(dryRun.get(), "picTime"); }
};

TEST_F(DryRunLooks, TextsFitThePicturesWithALargeFont)
{
    QFont large = QApplication::font();
    // 1.8 times the application's point size, so 9 pt becomes 16.2 pt.
    large.setPointSizeF(large.pointSizeF() * 1.8);
    run(large);
    const QList<DrawnText> pathTexts = path()->texts();
    const QList<DrawnText> timeTexts = time()->texts();
    const auto count = [](const QList<DrawnText> &texts, const std::function<bool(QString)> &is) {
        return std::count_if(texts.begin(), texts.end(),
                             [&is](const DrawnText &t) { return is(t.text); });
    };
    const auto negative = [](const QString &text) { return text.startsWith('-'); };
    // Exactly two negative labels are expected on the path, one for each axis's low end.
    EXPECT_EQ(count(pathTexts, negative), 2) << "the low ends of X and Y";
    EXPECT_GE(count(timeTexts, negative), 1);
    // Start and End must each appear once on the path picture.
    for (const QString end : {"Start", "End"})
        EXPECT_EQ(count(pathTexts, [&end](const QString &text) { return text == end; }), 1);
    expectTextsFit(path(), pathTexts);
    expectTextsFit(time(), timeTexts);
}

// The pixels of a text's box: some in the palette's text colour, none black.
void expectTextInPaletteColour(QWidget *picture, const DrawnText &t)
{
    // The widget is rendered into an image so its pixels can be read. The box is clipped to the
    // image before scanning, so a box partly outside it is scanned only where they overlap.
    const QImage image = picture->grab().toImage();
    const QColor text = picture->palette().color(QPalette::Text);
    int light = 0;
    int black = 0;
    const QRect box = t.box.toAlignedRect() & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as text-coloured when its lightness is within 40 of the palette's
            // Text colour, and as black when its lightness is below 20. A box needs at least one
            // of the first kind and none of the second.
            light += std::abs(c.lightness() - text.lightness()) < 40;
            black += c.lightness() < 20;
        }
    }
    EXPECT_GT(light, 0) << t.text.toStdString();
    EXPECT_EQ(black, 0) << t.text.toStdString();
}

// The application's palette a dark desktop gives, for the test's time.
struct DarkPalette
{
    // This member is initialised before the constructor body applies the dark palette, so it holds
    // the palette in use before. The destructor puts it back so that later tests see it again.
    QPalette before = QApplication::palette();
    DarkPalette() { QApplication::setPalette(darkDesktopPalette()); }
    ~DarkPalette() { QApplication::setPalette(before); }
};

class DarkDesktop : public DryRunLooks
{
protected:
    // Built after DryRunLooks' members, so the editor exists before the dark palette is applied.
    // The dry run window, built later in run, is created under it.
    DarkPalette dark;
};

TEST_F(DarkDesktop, DryRunMarksAndScalesAreInTheTextColour)
{
    run(QApplication::font());
    int seen = 0;
    for (const DrawnText &t : path()->texts()) {
        if (t.text == "Start" || t.text == "End" || t.text == "X") {
            ++seen;
            expectTextInPaletteColour(path(), t);
        }
    }
    // Three matches are required, so a mark that is never drawn fails here even though the loop
    // checks nothing for it.
    EXPECT_EQ(seen, 3);
}

TEST(DarkDesktopMain, PositionAndErrorBoxesTakeTheEntryColours)
{
    DarkPalette dark;
    SimWindow main;
    const QPalette palette = darkDesktopPalette();
    // Pixel (4, mid-height) of each box must equal the dark palette's Base colour.
    for (const char *name : {"lblPosition(0)", "lblSpeed(1)", "lblError(0)", "lblError(1)"}) {
        auto *box = ui::child<QLabel>(main.w.get(), QLatin1String(name));
        const QImage image = box->grab().toImage();
        // A point inside the frame, away from the text.
        EXPECT_EQ(image.pixelColor(4, image.height() / 2), palette.color(QPalette::Base)) << name;
    }
    auto *position = ui::child<QLabel>(main.w.get(), QStringLiteral("lblPosition(0)"));
    EXPECT_EQ(position->palette().color(QPalette::Active, position->foregroundRole()),
              palette.color(QPalette::Text));
}

TEST(DarkDesktopMain, SplashTextStandsOutFromItsBackground)
{
    DarkPalette dark;
    frmSplash splash;
    const QPalette &p = splash.palette();
    // The lightness of the window background and of its text must differ by more than 120.
    EXPECT_GT(
        std::abs(p.color(QPalette::Window).lightness() - p.color(QPalette::WindowText).lightness()),
        120);
}

TEST(PlotLooks, EventCaptionsNearTheRightEdgeStayInsideThePicture)
{
    SimSession session;
    Session &s = session.s;
    // 81 samples, 250 ms apart, from 0 to 20000 ms.
    for (qint64 ms = 0; ms <= 20000; ms += 250)
        s.plotData.addSample({ms, {qint32(ms), 0}, {100, 0}});
    // Two events 100 ms apart at the very end of the time range put both captions near the right
    // edge, where they must stay apart and inside the plot area.
    s.plotData.addEvent({19900, 0, PlotEventKind::DriveStop, 0});
    s.plotData.addEvent({20000, 0, PlotEventKind::ErrorRaised, 212});
    frmPlot w(s);
    QFont large = QApplication::font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    w.setFont(large);
    s.plot.windowVisible = true;
    s.views.flush();
    ASSERT_TRUE(waitFor([&w] { return w.isVisible(); }));
    ui::settle();
    auto *chart = ui::child<PlotChartView>(&w, "chtPlot(0)");
    const QList<DrawnText> captions = chart->eventCaptions();
    ASSERT_EQ(captions.size(), 2);
    const QRectF area = chart->plotArea();
    const QFontMetricsF metrics(chart->font());
    for (const DrawnText &t : captions) {
        EXPECT_GE(t.box.left(), area.left()) << t.text.toStdString();
        EXPECT_LE(t.box.right(), area.right()) << t.text.toStdString();
        // The slack here is 0.5, not the 0.01 used by expectTextsFit.
        EXPECT_LE(metrics.horizontalAdvance(t.text), t.box.width() + 0.5) << t.text.toStdString();
    }
    EXPECT_FALSE(captions[0].box.intersects(captions[1].box));
}

} // namespace
