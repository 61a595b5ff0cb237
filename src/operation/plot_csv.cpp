/*
 * Converts a plot recording to a comma-separated text table and reads such a table back. plotTable
 * copies the rings oldest first into plain lists, plotCsv writes the header and then merges event
 * lines and sample lines by time, and readPlotCsv checks the header and passes each later line to
 * readLine. A line whose last field is empty is read as a sample; any other line is read as an
 * event, whose caption must be one that plotEventText produces. Only the pulse columns are read
 * back; the user-unit columns are written for the reader of the file.
 */
#include "operation/plot_csv.h"

#include "core/axis.h"
#include "parameter/scaling.h"

#include <QStringList>

namespace klx {

namespace {

const QString kHeader =
    QStringLiteral("ms,x_pulses,x_pulses_s,y_pulses,y_pulses_s,x,x_s,y,y_s,event");
// Must equal the number of names in kHeader: readLine refuses any line with another field count,
// and eventLine pads with kFields - 1 commas.
constexpr int kFields = 10;

QString plainUser(const ParamSet &params, Axis axis, double pulses)
{
    // The display form groups thousands with commas, which would split the field.
    return FormatUserValue(params, axis, FromPulses(params, axis, pulses)).remove(QLatin1Char(','));
}

// Fields follow kHeader's order, and the last one is always empty, which is what marks the line as
// a sample. With twoAxis false the four Y fields are empty, so a line looks like
// "1200,500,40,,,<x>,<x_s>,,,".
QString sampleLine(const PlotSample &s, const ParamSet &params, bool twoAxis)
{
    QStringList f{QString::number(s.ms), QString::number(s.position[0]),
                  QString::number(s.speed[0])};
    f << (twoAxis ? QString::number(s.position[1]) : QString())
      << (twoAxis ? QString::number(s.speed[1]) : QString());
    f << plainUser(params, AxisX, s.position[0]) << plainUser(params, AxisX, double(s.speed[0]));
    f << (twoAxis ? plainUser(params, AxisY, s.position[1]) : QString())
      << (twoAxis ? plainUser(params, AxisY, double(s.speed[1])) : QString()) << QString();
    return f.join(QLatin1Char(','));
}

QString eventLine(const PlotEvent &e)
{
    // Nine commas after the time give ten fields, so an X drive start at 1500 ms reads
    // "1500,,,,,,,,,X drive start".
    return QString::number(e.ms) + QString(kFields - 1, QLatin1Char(',')) + plotEventText(e);
}

bool readSample(const QStringList &f, PlotSample &s)
{
    // ok[3] and ok[4] start true so that a one-axis line, with both Y fields empty, still passes.
    bool ok[5] = {true, true, true, true, true};
    s.ms = f[0].toLongLong(&ok[0]);
    s.position[0] = f[1].toInt(&ok[1]);
    s.speed[0] = f[2].toLongLong(&ok[2]);
    // The one-axis model's Y stays 0.
    if (!f[3].isEmpty() || !f[4].isEmpty()) {
        // When only one of the two Y fields is empty, converting the empty one fails and the whole
        // line is refused.
        s.position[1] = f[3].toInt(&ok[3]);
        s.speed[1] = f[4].toLongLong(&ok[4]);
    }
    return ok[0] && ok[1] && ok[2] && ok[3] && ok[4];
}

bool readLine(const QString &line, PlotTable &table)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() != kFields)
        return false;
    if (f[kFields - 1].isEmpty()) {
        PlotSample s;
        if (!readSample(f, s))
            return false;
        table.samples.append(s);
        return true;
    }
    bool ok = false;
    // The parsed event carries time 0; the time comes from the first field just below.
    std::optional<PlotEvent> e = parsePlotEvent(f[kFields - 1]);
    const qint64 ms = f[0].toLongLong(&ok);
    if (!ok || !e)
        return false;
    e->ms = ms;
    table.events.append(*e);
    return true;
}

} // namespace

PlotTable plotTable(const PlotRecording &recording)
{
    PlotTable t;
    t.samples.reserve(recording.sampleCount());
    for (qsizetype i = 0; i < recording.sampleCount(); ++i)
        t.samples.append(recording.sample(i));
    for (qsizetype i = 0; i < recording.eventCount(); ++i)
        t.events.append(recording.event(i));
    return t;
}

QString plotCsv(const PlotTable &table, const ParamSet &params, bool twoAxis)
{
    QString text = kHeader + QLatin1Char('\n');
    qsizetype e = 0;
    for (const PlotSample &s : table.samples) {
        // An event goes before the samples of its time or later.
        for (; e < table.events.size() && table.events[e].ms <= s.ms; ++e)
            text += eventLine(table.events[e]) + QLatin1Char('\n');
        text += sampleLine(s, params, twoAxis) + QLatin1Char('\n');
    }
    // Events later than the newest sample, or every event when there are no samples, follow at the
    // end.
    for (; e < table.events.size(); ++e)
        text += eventLine(table.events[e]) + QLatin1Char('\n');
    return text;
}

std::optional<PlotTable> readPlotCsv(const QString &text, QString *error)
{
    // Dropping trailing blank lines accepts a file ending in a newline; a blank line in the middle
    // splits into one field and fails readLine.
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Trimming accepts CRLF line ends here and in each data line.
    if (lines.isEmpty() || lines.first().trimmed() != kHeader) {
        if (error)
            *error = QStringLiteral("line 1: not a plot table");
        return std::nullopt;
    }
    PlotTable table;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!readLine(lines[i].trimmed(), table)) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(lines[i]);
            return std::nullopt;
        }
    }
    return table;
}

} // namespace klx
