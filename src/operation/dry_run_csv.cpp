/*
 * Turns a dry run's samples into CSV text and back. dryRunCsv writes the header, then one line per
 * sample with register, pulses and a user-unit value for each axis. readDryRunCsv checks the
 * header and rebuilds each sample from the numeric columns only, so the user-unit columns are
 * never read back.
 */
#include "operation/dry_run_csv.h"

#include "parameter/scaling.h"

#include <QStringList>

namespace klx {

namespace {

const QString kHeader = QStringLiteral("ms,x_reg,x_pulses,x,y_reg,y_pulses,y");

// For example, a display form of 1,234.5 becomes 1234.5, which keeps every line at seven fields.
QString plainUser(const ParamSet &params, Axis axis, qint32 pulses)
{
    // The display form groups thousands with commas, which would split the field.
    return FormatUserValue(params, axis, FromPulses(params, axis, pulses)).remove(QLatin1Char(','));
}

// Fields 3 and 6, the user-unit values, are not parsed: a sample is the time, the two registers
// and the two pulse positions, and any of those five that fails to read as an integer rejects the
// line.
std::optional<DryRunSample> readLine(const QString &line)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() != 7)
        return std::nullopt;
    bool ok[5] = {};
    DryRunSample s;
    s.ms = f[0].toLongLong(&ok[0]);
    s.reg = {f[1].toInt(&ok[1]), f[4].toInt(&ok[3])};
    s.position = {f[2].toInt(&ok[2]), f[5].toInt(&ok[4])};
    for (bool b : ok) {
        if (!b)
            return std::nullopt;
    }
    return s;
}

} // namespace

QString dryRunCsv(const QList<DryRunSample> &samples, const ParamSet &params)
{
    QString text = kHeader + QLatin1Char('\n');
    for (const DryRunSample &s : samples) {
        text += QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                    .arg(s.ms)
                    .arg(s.reg[0])
                    .arg(s.position[0])
                    .arg(plainUser(params, AxisX, s.position[0]))
                    .arg(s.reg[1])
                    .arg(s.position[1])
                    .arg(plainUser(params, AxisY, s.position[1]));
    }
    return text;
}

std::optional<QList<DryRunSample>> readDryRunCsv(const QString &text, QString *error)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a newline splits into a final empty piece, which is dropped so it does not
    // fail as a bad line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().trimmed() != kHeader) {
        if (error)
            *error = QStringLiteral("line 1: not a dry run path");
        return std::nullopt;
    }
    QList<DryRunSample> samples;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<DryRunSample> s = readLine(lines[i].trimmed());
        if (!s) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(lines[i]);
            return std::nullopt;
        }
        samples.append(*s);
    }
    return samples;
}

} // namespace klx
