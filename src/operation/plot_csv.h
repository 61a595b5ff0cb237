#pragma once

#include "operation/plot_recording.h"
#include "parameter/param_set.h"

#include <QList>
#include <QString>

#include <optional>

namespace klx {

// What a plot CSV holds: the samples and the events, in time order each.
struct PlotTable
{
    QList<PlotSample> samples;
    QList<PlotEvent> events;
};

PlotTable plotTable(const PlotRecording &recording);

// One line a sample or an event, in time order, after a header:
// ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event
// Positions and speeds in pulses and in user units; an event line has only its time and its
// caption ("X drive start"). The one-axis model leaves the Y fields empty.
QString plotCsv(const PlotTable &table, const ParamSet &params, bool twoAxis);
// The samples and events back from that text (in pulses); nothing, with the line that fails
// in `error`, when the text is not such a table.
std::optional<PlotTable> readPlotCsv(const QString &text, QString *error = nullptr);

} // namespace klx
