#pragma once

#include "operation/plot_recording.h"

#include <QString>

namespace klx {

class Session;

// The plot window, opened from the main window's View menu. The recording runs from the
// session's start whether or not the window shows; off line it keeps the last one.

// Records every position and speed reply and the events of the status, error and input
// replies into s.plotData.
void AttachPlotRecording(Session &s);

void PlotShow(Session &s);
void PlotClose(Session &s);
// Keeps the window's state line and scales current; true when the recording changed since
// `shownSerial` (the window then draws again).
bool PlotTick(Session &s, quint64 shownSerial);

// The time the pictures show, in ms of the recording.
struct PlotSpan
{
    double fromMs = 0;
    double toMs = 0;
};
PlotSpan PlotVisibleSpan(const Session &s);

void PlotWindowChosen(Session &s, int index);
void PlotPauseClicked(Session &s, bool paused);
void PlotUnitsChosen(Session &s, bool pulses);
// The mouse wheel: the span times `factor` around `atMs`, from 1 s to 10 minutes.
void PlotZoom(Session &s, double factor, double atMs);
// A drag: the span moves by `deltaMs` (later when positive); the view stops following.
void PlotPan(Session &s, double deltaMs);
// The read-out for the time under the mouse; below 0 when the mouse left.
void PlotCursorAt(Session &s, double ms);
void PlotClear(Session &s);
void PlotExportCsv(Session &s);
// The file the picture goes to (PNG or SVG by its suffix); empty when cancelled.
QString PlotImageFileName(Session &s);

// The value drawn for an axis: position (quantity 0) or speed (1), in the record's units.
double plotValue(const Session &s, const PlotSample &sample, int axis, int quantity);

} // namespace klx
