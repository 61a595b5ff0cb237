// The plot's recording: the events found between two status replies, the bounded rings,
// the CSV export read back, and the span the pictures show.
#include "operation/plot_csv.h"
#include "operation/plot_recording.h"
#include "operation/plot_window.h"
#include "operation/session.h"

#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace klx;

namespace {

// One table row: a case name, the status before and after as two consecutive replies, and the
// captions expected in their order.
struct EventCase
{
    const char *name;
    AxisSnapshot before;
    AxisSnapshot after;
    QStringList captions;
};

class PlotEvents : public ::testing::TestWithParam<EventCase>
{};

// Every event must carry the time 1234 and axis 1 it was found with. The captions are compared as
// one list, so both order and count must match, and axis 1 reads as "Y" in each caption.
TEST_P(PlotEvents, FollowTheChangeBetweenTwoReplies)
{
    const EventCase &c = GetParam();
    QStringList captions;
    for (const PlotEvent &e : detectEvents(1234, 1, c.before, c.after)) {
        EXPECT_EQ(e.ms, 1234);
        EXPECT_EQ(e.axis, 1);
        captions << plotEventText(e);
    }
    EXPECT_EQ(captions, c.captions);
}

// The default snapshot is the baseline, and each helper below changes only one field of it.
const AxisSnapshot kIdle{};
AxisSnapshot driving(bool on = true)
{
    AxisSnapshot s;
    s.driving = on;
    return s;
}
AxisSnapshot inputs(quint8 bits)
{
    AxisSnapshot s;
    s.inputs = bits;
    return s;
}
AxisSnapshot errors(quint32 bits)
{
    AxisSnapshot s;
    s.errorBits = bits;
    return s;
}
AxisSnapshot reports(bool program, bool home)
{
    AxisSnapshot s;
    s.program = program;
    s.home = home;
    return s;
}
// Combines an input mask with a running drive, so a limit can appear while the axis still drives.
AxisSnapshot drivingAt(quint8 bits)
{
    AxisSnapshot s = inputs(bits);
    s.driving = true;
    return s;
}

// The lambda turns each case's name into the test's name, so names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotEvents,
    ::testing::Values(
        EventCase{"Nothing", kIdle, kIdle, {}},
        EventCase{"DriveStart", kIdle, driving(), {"Y drive start"}},
        EventCase{"DriveStop", driving(), kIdle, {"Y drive stop"}},
        EventCase{"StillDriving", driving(), driving(), {}},
        EventCase{"LimitPlusHitWhileDriving", driving(), drivingAt(0x10), {"Y Limit+ on"}},
        // The drive ends on the limit: both at once, the stop first.
        EventCase{"StopOnTheLimit", driving(), inputs(0x20), {"Y drive stop", "Y Limit- on"}},
        EventCase{"InputsOffAndOn",
                  inputs(0x81),
                  inputs(0x02),
                  {"Y Stop0 off", "Y Stop1 on", "Y EMG off"}},
        // In position changes at every move's end: not marked.
        EventCase{"InposUnmarked", kIdle, inputs(0x08), {}},
        EventCase{"ErrorRaised", kIdle, errors(0x20), {"Y error 213"}},
        // A higher error on top of one shown is marked; a lower one added is not.
        EventCase{"HigherErrorAdded", errors(0x01), errors(0x41), {"Y error 214"}},
        EventCase{"LowerErrorAdded", errors(0x40), errors(0x41), {}},
        EventCase{"ErrorCleared", errors(0x40), kIdle, {"Y error cleared"}},
        EventCase{"ProgramAndHomeReported",
                  kIdle,
                  reports(true, true),
                  {"Y program run", "Y home search"}},
        EventCase{"ProgramAndHomeEnd",
                  reports(true, true),
                  kIdle,
                  {"Y program end", "Y home search end"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers every kind from 0 up to HomeEnd on both axes. Only the error and input kinds carry a
// detail, and for those details 0 to 7 are tried; the rest use 0.
TEST(PlotEventText, EveryCaptionReadsBackAsItsEvent)
{
    for (int axis = 0; axis < 2; ++axis) {
        for (int k = 0; k <= int(PlotEventKind::HomeEnd); ++k) {
            const bool detailed = k == int(PlotEventKind::ErrorRaised) ||
                                  k == int(PlotEventKind::InputOn) ||
                                  k == int(PlotEventKind::InputOff);
            for (int detail = 0; detail < (detailed ? 8 : 1); ++detail) {
                // The caption holds no time, so the event is built with ms 0 for the parsed event
                // to compare equal.
                const PlotEvent e{0, axis, PlotEventKind(k), detail};
                EXPECT_EQ(parsePlotEvent(plotEventText(e)), e) << qPrintable(plotEventText(e));
            }
        }
    }
    // An unknown verb and an empty string both give an empty result instead of an event.
    EXPECT_FALSE(parsePlotEvent(QStringLiteral("X drive sideways")));
    EXPECT_FALSE(parsePlotEvent(QString()));
}

// The clock lambda captures by reference, so the test sets what now() reads. Both rings are
// overfilled by 25 entries.
TEST(PlotRecording, RingsKeepTheNewestWithinTheirBound)
{
    qint64 clock = 0;
    PlotRecording rec([&clock] { return clock; });
    const qsizetype extra = 25;
    // Sample i is taken at 10*i ms with X position i, so the position tells which sample survived.
    for (qsizetype i = 0; i < PlotRecording::kSampleCapacity + extra; ++i) {
        clock = 10 * i;
        rec.addSample({rec.now(), {qint32(i), 0}, {0, 0}});
    }
    for (qsizetype i = 0; i < PlotRecording::kEventCapacity + extra; ++i)
        rec.addEvent({qint64(i), 0, PlotEventKind::DriveStart, 0});
    ASSERT_EQ(rec.sampleCount(), PlotRecording::kSampleCapacity);
    // sampleCount stops at the bound while samplesTaken counts every add, so the oldest 25 are
    // gone and sample 0 holds position 25.
    EXPECT_EQ(rec.samplesTaken(), quint64(PlotRecording::kSampleCapacity + extra));
    EXPECT_EQ(rec.sample(0).position[0], extra);
    EXPECT_EQ(rec.sample(rec.sampleCount() - 1).position[0],
              PlotRecording::kSampleCapacity + extra - 1);
    ASSERT_EQ(rec.eventCount(), PlotRecording::kEventCapacity);
    EXPECT_EQ(rec.event(0).ms, extra);
    // The search by time runs over the ring's order, not the storage's.
    EXPECT_EQ(rec.firstSampleFrom(10 * (extra + 3) - 5), 3);
    EXPECT_EQ(rec.firstSampleFrom(0), 0);
    // A time past the newest sample gives sampleCount, one past the end.
    EXPECT_EQ(rec.firstSampleFrom(*rec.lastMs() + 1), rec.sampleCount());
    // Ten minutes of the poll cycle's position and speed replies fit.
    EXPECT_GE(PlotRecording::kSampleCapacity, 10 * 60 * 16);
}

// Times count from the clock at construction: built at 5000 and read at 7000 gives 2000. clear
// empties the samples, counts from the current clock again, changes the serial and leaves no last
// time.
TEST(PlotRecording, ClearStartsTheTimeAgain)
{
    qint64 clock = 5000;
    PlotRecording rec([&clock] { return clock; });
    clock = 7000;
    EXPECT_EQ(rec.now(), 2000);
    rec.addSample({rec.now(), {}, {}});
    const quint64 serial = rec.serial();
    rec.clear();
    EXPECT_EQ(rec.sampleCount(), 0);
    EXPECT_EQ(rec.now(), 0);
    EXPECT_NE(rec.serial(), serial);
    EXPECT_FALSE(rec.lastMs());
}

// Samples at 0, 120 and 245 ms and events at 0, 120 and 300 ms merge into a header plus six rows
// in time order. Event rows leave the sample cells empty, and at equal times the event row comes
// first, as the second line shows. Positions near the qint32 limits check that the full range
// survives the text.
TEST(PlotCsv, RoundTripsSamplesAndEventsInTimeOrder)
{
    PlotTable t;
    t.samples = {{0, {0, 0}, {0, 0}},
                 {120, {150, -40}, {1000, -500}},
                 {245, {-2147483647, 2147483647}, {-4000000, 4000000}}};
    t.events = {{0, 0, PlotEventKind::DriveStart, 0},
                {120, 1, PlotEventKind::InputOn, 4},
                {300, 0, PlotEventKind::ErrorRaised, 5}};
    ParamSet params;
    // true writes both axes; the one-axis test below passes false and gets the Y cells left empty.
    const QString text = plotCsv(t, params, true);
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0],
              QStringLiteral("ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event"));
    EXPECT_EQ(lines[1], QStringLiteral("0,,,,,,,,,X drive start"));
    EXPECT_TRUE(
        lines[5].startsWith(QStringLiteral("245,-2147483647,-4000000,2147483647,4000000,")));
    EXPECT_EQ(lines[6], QStringLiteral("300,,,,,,,,,X error 213"));
    QString error;
    const std::optional<PlotTable> back = readPlotCsv(text, &error);
    ASSERT_TRUE(back) << qPrintable(error);
    // Samples are compared field by field, while events are compared as whole values.
    EXPECT_EQ(back->samples.size(), t.samples.size());
    for (qsizetype i = 0; i < t.samples.size(); ++i) {
        EXPECT_EQ(back->samples[i].ms, t.samples[i].ms);
        EXPECT_EQ(back->samples[i].position, t.samples[i].position);
        EXPECT_EQ(back->samples[i].speed, t.samples[i].speed);
    }
    EXPECT_EQ(back->events, t.events);
}

// The 99s given for Y are not written with false, and the empty Y cells read back as 0.
TEST(PlotCsv, OneAxisLeavesYEmptyAndReadsBackAsZero)
{
    PlotTable t;
    t.samples = {{40, {7, 99}, {3, 99}}};
    ParamSet params;
    const QString text = plotCsv(t, params, false);
    EXPECT_TRUE(text.contains(QStringLiteral("\n40,7,3,,,")));
    const std::optional<PlotTable> back = readPlotCsv(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples[0].position, (std::array<qint32, 2>{7, 0}));
}

// error is a prefix that the reader's message must start with, naming the line at fault.
struct BadCsv
{
    const char *name;
    const char *text;
    const char *error;
};

class PlotCsvRejects : public ::testing::TestWithParam<BadCsv>
{};

TEST_P(PlotCsvRejects, NamesTheLine)
{
    QString error;
    EXPECT_FALSE(readPlotCsv(QString::fromLatin1(GetParam().text), &error));
    EXPECT_TRUE(error.startsWith(QLatin1String(GetParam().error))) << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotCsvRejects,
    ::testing::Values(
        BadCsv{"Empty", "", "line 1"},
        BadCsv{"OtherHeader", "ms,x_reg,x_pulses,x,y_reg,y_pulses,y\n", "line 1"},
        BadCsv{"ShortLine", "ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event\n0,1,2\n",
               "line 2"},
        BadCsv{"Letters",
               "ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event\n0,1,2,3,4,,,,,\n"
               "5,a,2,3,4,,,,,\n",
               "line 3"},
        BadCsv{"UnknownEvent",
               "ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event\n"
               "0,,,,,,,,,X drive sideways\n",
               "line 2"}),
    [](const auto &info) { return std::string(info.param.name); });

// The session's window logic on a recording of its own clock.
class PlotView : public ::testing::Test
{
protected:
    // Members start in declaration order, so the directory exists before the settings file path is
    // made, and the settings exist before the session takes them. Each test gets its own fresh
    // settings file.
    QTemporaryDir dir;
    Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    Session s{prompter, settings};

    // Both ends are included, one sample every 100 ms with X at ms, Y at -ms and speeds 10 and
    // -10, so record(0, 500) adds six samples.
    void record(qint64 fromMs, qint64 toMs)
    {
        for (qint64 ms = fromMs; ms <= toMs; ms += 100)
            s.plotData.addSample({ms, {qint32(ms), qint32(-ms)}, {10, -10}});
    }
};

// While the data is shorter than the window, the span starts at 0 and ends at 10000 ms. Later it
// ends at the newest sample. A pause holds the end at 25000 with the start 10 s before it at
// 15000, and unpausing jumps to the newest, 40000.
TEST_F(PlotView, FollowsTheNewestSampleUntilPaused)
{
    PlotWindowChosen(s, 0); // 10 s
    record(0, 4000);
    EXPECT_EQ(PlotVisibleSpan(s).fromMs, 0); // the first 10 s fill from the left
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 10000);
    record(4100, 25000);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 25000);
    PlotPauseClicked(s, true);
    record(25100, 40000);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 25000);
    EXPECT_EQ(PlotVisibleSpan(s).fromMs, 15000);
    PlotPauseClicked(s, false);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 40000);
}

// Clear starts a fresh recording to watch: a pause held over it would leave an empty picture.
TEST_F(PlotView, ClearWhilePausedFollowsTheNewRecording)
{
    PlotWindowChosen(s, 0);
    record(0, 30000);
    PlotPauseClicked(s, true);
    PlotClear(s);
    EXPECT_FALSE(s.plot.chkPause.checked);
    record(0, 12000);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 12000);
    EXPECT_EQ(PlotVisibleSpan(s).fromMs, 2000);
}

// Halving the 30 s span around 45000, the middle of 30000 to 60000, keeps 45000 in the middle:
// 15000 ms from 37500 to 52500. Repeated zooms stop at 1000 ms one way and 600000 ms the other.
TEST_F(PlotView, ZoomKeepsTheTimeUnderTheMouseAndStaysWithinItsBounds)
{
    record(0, 60000);
    PlotWindowChosen(s, 1); // 30 s: 30..60 s
    PlotPauseClicked(s, true);
    PlotZoom(s, 0.5, 45000);
    EXPECT_EQ(PlotVisibleSpan(s).fromMs, 37500);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 52500);
    for (int i = 0; i < 30; ++i)
        PlotZoom(s, 0.5, 45000);
    EXPECT_EQ(s.plot.spanMs, 1000);
    for (int i = 0; i < 30; ++i)
        PlotZoom(s, 2, 45000);
    EXPECT_EQ(s.plot.spanMs, 600000);
}

// A pan back by 5000 checks the pause box and moves the end from 60000 to 55000. Huge pans either
// way stop at the recording's end, 60000, and its start, 0.
TEST_F(PlotView, APanPausesAndStaysWithinTheRecording)
{
    record(0, 60000);
    PlotWindowChosen(s, 0);
    PlotPan(s, -5000);
    EXPECT_TRUE(s.plot.chkPause.checked);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 55000);
    PlotPan(s, 1e9);
    EXPECT_EQ(PlotVisibleSpan(s).toMs, 60000);
    PlotPan(s, -1e9);
    EXPECT_EQ(PlotVisibleSpan(s).fromMs, 0);
}

// With 4000 over 1000, X counts four pulses a unit. true shows pulses and false shows user units,
// so X's 300 and 10/s become 75.0 and 2.5/s, while Y reads the same text both times. 340 ms is
// nearer the 300 ms sample than the 400 ms one.
TEST_F(PlotView, CursorReadsTheNearestSampleInTheChosenUnits)
{
    s.params.ParamTable[17][0] = 4000; // X: four pulses a unit (the denominator is 1000)
    record(0, 1000);
    PlotUnitsChosen(s, true);
    PlotCursorAt(s, 340);
    EXPECT_EQ(s.plot.lblCursor.text,
              QStringLiteral("0.340 s    X: 300 at 10/s    Y: -300 at -10/s"));
    PlotUnitsChosen(s, false); // the read-out follows at once
    EXPECT_EQ(s.plot.lblCursor.text,
              QStringLiteral("0.340 s    X: 75.0 at 2.5/s    Y: -300 at -10/s"));
    EXPECT_EQ(plotValue(s, s.plotData.sample(3), 0, 0), 75.0);
    // A negative time empties the read-out.
    PlotCursorAt(s, -1);
    EXPECT_TRUE(s.plot.lblCursor.text.isEmpty());
    PlotCursorAt(s, 5000); // past the end: the newest sample
    EXPECT_TRUE(s.plot.lblCursor.text.contains(QStringLiteral("X: 250.0 at")));
}

// The queued file answers the save request, and the file read back holds all six samples and the
// one event with no message shown. The second export, into a folder that does not exist, shows
// exactly one message with the exclamation icon.
TEST_F(PlotView, ExportWritesTheRecordingToTheChosenFile)
{
    record(0, 500);
    s.plotData.addEvent({200, 0, PlotEventKind::DriveStart, 0});
    const QString file = dir.filePath(QStringLiteral("plot.csv"));
    prompter.files.push_back(file);
    PlotExportCsv(s);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_TRUE(prompter.fileRequests[0].save);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::optional<PlotTable> back = readPlotCsv(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples.size(), 6);
    EXPECT_EQ(back->events.size(), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
    // A folder that is not there: told, nothing else happens.
    prompter.files.push_back(dir.filePath(QStringLiteral("missing/plot.csv")));
    PlotExportCsv(s);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Exclamation);
}

} // namespace
