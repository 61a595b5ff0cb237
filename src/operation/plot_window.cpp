/*
 * Connects the plot window's controls to the session's recording and its PlotRecord.
 * AttachPlotRecording hooks the controller's status signal: each position or speed reply adds a
 * sample of both axes, and each axis status or error reply is compared with that axis's last
 * snapshot to find events. The other handlers change only the view (span, end time while paused,
 * units, cursor read-out) and call views.touch for a redraw. While following, the span is derived
 * from the newest sample; pausing freezes endMs, which zoom, pan and the window choice then
 * adjust.
 */
#include "operation/plot_window.h"

#include "core/axis.h"
#include "operation/csv_export.h"
#include "operation/plot_csv.h"
#include "operation/session.h"
#include "operation/status_presenter.h"
#include "parameter/scaling.h"

#include <algorithm>
#include <array>
#include <memory>

namespace klx {

namespace {

// In the order of PlotRecord::windowChoices, indexed by cboWindow's selection; kMaxSpanMs equals
// the largest choice.
constexpr double kWindowMs[] = {10e3, 30e3, 60e3, 120e3, 300e3, 600e3};
constexpr double kMinSpanMs = 1000;
constexpr double kMaxSpanMs = 600e3;

// Both axes' latest readings go into each sample, and an axis with no reading yet is recorded as
// 0.
void recordSample(Session &s)
{
    PlotSample sample;
    sample.ms = s.plotData.now();
    for (int a = 0; a < 2; ++a) {
        const AxisReadings &r = s.controller.axis(a);
        sample.position[a] = r.positionPulses.value_or(0);
        sample.speed[a] = r.speed.value_or(0);
    }
    s.plotData.addSample(sample);
}

// The snapshot of the axis as the reply leaves it; false when the reply says nothing new.
bool takeReport(const Session &s, const StatusReport &r, AxisSnapshot &snap)
{
    if (r.kind == StatusKind::AxisStatus) {
        // An axis status reply leaves errorBits as the last error reply set them, and an error
        // reply leaves the status fields as they were.
        snap.driving = r.statusWord & kDriveBit;
        snap.inputs = activeInputs(s.params, *r.axis, r.statusWord);
        snap.program = r.reportWord & kProgramReport;
        snap.home = r.reportWord & kHomeReport;
        return true;
    }
    if (r.kind == StatusKind::Errors && r.errorsRead) {
        snap.errorBits = r.errorBits;
        return true;
    }
    return false;
}

void recordReport(Session &s, std::array<AxisSnapshot, 2> &snaps, const StatusReport &r)
{
    // One of positions or speeds being present is enough for a sample.
    if (r.kind == StatusKind::Positions || r.kind == StatusKind::Speeds) {
        if (r.positions || r.speeds)
            recordSample(s);
        return;
    }
    if (!r.axis)
        return;
    // Starting from the axis's last snapshot keeps the fields this reply does not carry. The first
    // reply is compared with the all-false default, so an input active at start is marked as
    // turning on.
    AxisSnapshot now = snaps[*r.axis];
    if (!takeReport(s, r, now))
        return;
    for (const PlotEvent &e : detectEvents(s.plotData.now(), *r.axis, snaps[*r.axis], now))
        s.plotData.addEvent(e);
    snaps[*r.axis] = now;
}

void applyUnits(Session &s)
{
    PlotRecord &r = s.plot;
    const bool pulses = r.optPulses.checked;
    for (int a = 0; a < 2; ++a)
        r.scale[a] = pulses ? 1.0 : FromPulses(s.params, a == 0 ? AxisX : AxisY, 1.0);
    r.positionTitle = pulses ? QStringLiteral("Position (pulses)") : QStringLiteral("Position");
    r.speedTitle = pulses ? QStringLiteral("Speed (pulses/s)") : QStringLiteral("Speed (/s)");
    r.twoAxis = !s.isOneAxis();
}

QString stateText(const Session &s)
{
    // 0 when nothing is recorded; 12345 ms shows as "12.3 s recorded".
    const double seconds = s.plotData.lastMs().value_or(0) / 1000.0;
    const QString length = QStringLiteral("%1 s recorded").arg(seconds, 0, 'f', 1);
    if (!s.state.OnLine)
        return QStringLiteral("Off Line: the last recording, ") + length;
    return (s.plot.chkPause.checked ? QStringLiteral("Paused, ") : QStringLiteral("Recording, ")) +
           length;
}

QString valueText(const Session &s, int axis, double pulses)
{
    // The conversion to qint64 truncates toward zero.
    if (s.plot.optPulses.checked)
        return QString::number(qint64(pulses));
    const Axis a = axis == 0 ? AxisX : AxisY;
    return FormatUserValue(s.params, a, FromPulses(s.params, a, pulses));
}

const PlotSample *sampleNear(const PlotRecording &rec, double ms)
{
    if (rec.sampleCount() == 0)
        return nullptr;
    qsizetype i = rec.firstSampleFrom(qint64(ms));
    // Takes the nearer neighbour, a tie going to the later one. With samples at 100 and 200, ms
    // 140 picks 100 and ms 150 picks 200; past the newest sample, the newest is taken.
    if (i == rec.sampleCount() || (i > 0 && ms - rec.sample(i - 1).ms < rec.sample(i).ms - ms))
        --i;
    return &rec.sample(i);
}

} // namespace

void AttachPlotRecording(Session &s)
{
    // One snapshot per axis, starting at defaults, owned by the lambda so it lives as long as the
    // connection, which Qt drops along with s.link.
    auto snaps = std::make_shared<std::array<AxisSnapshot, 2>>();
    QObject::connect(&s.controller, &ControllerState::statusReceived, &s.link,
                     [&s, snaps](const StatusReport &r) { recordReport(s, *snaps, r); });
}

void PlotShow(Session &s)
{
    applyUnits(s);
    s.plot.lblState.text = stateText(s);
    s.plot.windowVisible = true;
    s.views.touch();
}

void PlotClose(Session &s)
{
    s.plot.windowVisible = false;
    s.plot.cursorMs = -1;
    s.views.touch();
}

// Units are worked out again each tick, so a change of parameters or model reaches the scales and
// titles.
bool PlotTick(Session &s, quint64 shownSerial)
{
    applyUnits(s);
    s.plot.lblState.text = stateText(s);
    return s.plotData.serial() != shownSerial;
}

PlotSpan PlotVisibleSpan(const Session &s)
{
    const PlotRecord &r = s.plot;
    if (r.chkPause.checked)
        return {r.endMs - r.spanMs, r.endMs};
    // The end never falls below the span, so a 4 s recording in a 30 s window shows 0 to 30000.
    const double end = std::max<double>(double(s.plotData.lastMs().value_or(0)), r.spanMs);
    return {end - r.spanMs, end};
}

void PlotWindowChosen(Session &s, int index)
{
    if (index < 0 || index >= int(std::size(kWindowMs)))
        return;
    // The current end is taken before the span changes, so while paused the view keeps its end and
    // only its width changes.
    const PlotSpan shown = PlotVisibleSpan(s);
    s.plot.cboWindow.selected = index;
    s.plot.spanMs = kWindowMs[index];
    s.plot.endMs = shown.toMs;
    s.views.touch();
}

void PlotPauseClicked(Session &s, bool paused)
{
    // The end is frozen only on the change to paused, so pausing again keeps an end already moved
    // by pan or zoom.
    if (paused && !s.plot.chkPause.checked)
        s.plot.endMs = PlotVisibleSpan(s).toMs;
    s.plot.chkPause.checked = paused;
    s.plot.lblState.text = stateText(s);
    s.views.touch();
}

void PlotUnitsChosen(Session &s, bool pulses)
{
    s.plot.optPulses.checked = pulses;
    s.plot.optUnits.checked = !pulses;
    applyUnits(s);
    PlotCursorAt(s, s.plot.cursorMs);
}

void PlotZoom(Session &s, double factor, double atMs)
{
    PlotRecord &r = s.plot;
    const PlotSpan shown = PlotVisibleSpan(s);
    // Paused with span 30000, end 30000, factor 0.5 and atMs 20000: span becomes 15000 and end
    // 20000 + 10000 × 0.5 = 25000, so 20000 stays two thirds across the view.
    const double span = std::clamp(r.spanMs * factor, kMinSpanMs, kMaxSpanMs);
    const double kept = span / r.spanMs;
    r.spanMs = span;
    // Paused, the time under the mouse stays where it is; following, the end stays the newest.
    if (r.chkPause.checked)
        r.endMs = atMs + (shown.toMs - atMs) * kept;
    s.views.touch();
}

void PlotPan(Session &s, double deltaMs)
{
    PlotRecord &r = s.plot;
    // Panning pauses first, which freezes endMs at the current view before it is shifted.
    if (!r.chkPause.checked)
        PlotPauseClicked(s, true);
    const double last = double(s.plotData.lastMs().value_or(0));
    const double first = s.plotData.sampleCount() ? double(s.plotData.sample(0).ms) : 0.0;
    // The lower bound never exceeds the upper, as the smaller is at most `last` and the larger at
    // least `last`. With samples from 0 to 100000 and span 30000, the end stays between 30000 and
    // 100000.
    r.endMs =
        std::clamp(r.endMs + deltaMs, std::min(first + r.spanMs, last), std::max(last, r.spanMs));
    s.views.touch();
}

void PlotCursorAt(Session &s, double ms)
{
    PlotRecord &r = s.plot;
    r.cursorMs = ms;
    // A negative time means the mouse left, and the read-out is cleared.
    const PlotSample *near = ms < 0 ? nullptr : sampleNear(s.plotData, ms);
    if (!near) {
        r.lblCursor.text.clear();
        s.views.touch();
        return;
    }
    QString text = QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 3);
    // The time shown is the mouse's, not the sample's; a one-axis model shows X only.
    for (int a = 0; a < (r.twoAxis ? 2 : 1); ++a) {
        text +=
            QStringLiteral("    %1: %2 at %3/s")
                .arg(a == 0 ? QLatin1Char('X') : QLatin1Char('Y'))
                .arg(valueText(s, a, near->position[a]), valueText(s, a, double(near->speed[a])));
    }
    r.lblCursor.text = text;
    s.views.touch();
}

void PlotClear(Session &s)
{
    // The new recording starts at time 0, so the frozen end goes back to 0 too.
    s.plotData.clear();
    s.plot.endMs = 0;
    s.plot.chkPause.checked = false; // a fresh recording is there to be watched
    s.plot.lblState.text = stateText(s);
    PlotCursorAt(s, -1);
}

void PlotExportCsv(Session &s)
{
    // The user-unit columns use the parameters current at export, and the Y columns follow the
    // model.
    SaveCsvAs(s, [&s] { return plotCsv(plotTable(s.plotData), s.params, !s.isOneAxis()); });
}

QString PlotImageFileName(Session &s)
{
    FileDialogRequest request;
    request.save = true;
    request.startFolder = s.state.DefDataDir;
    request.defaultSuffix = QStringLiteral("png");
    request.nameFilters = {QStringLiteral("PNG Image(*.png)"), QStringLiteral("SVG Image(*.svg)"),
                           QStringLiteral("All File(*)")};
    request.confirmOverwrite = true;
    return s.prompter.chooseFile(request);
}

double plotValue(const Session &s, const PlotSample &sample, int axis, int quantity)
{
    // Any quantity other than 0 is taken as speed.
    const double raw = quantity == 0 ? double(sample.position[axis]) : double(sample.speed[axis]);
    return raw * s.plot.scale[axis];
}

} // namespace klx
