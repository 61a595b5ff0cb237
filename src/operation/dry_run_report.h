#pragma once

#include "dryrun/dry_run.h"
#include "parameter/param_set.h"
#include "program/program_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace klx {

// The lines that say how a dry run went: the `problems` its set-up found, its total time,
// then what would go wrong, positions in user units.
QStringList dryRunReport(const DryRunResult &r, const ProgramTable &table, const ParamSet &params,
                         const QStringList &problems = {});
// "9.030 s"
QString formatDryRunTime(qint64 ms);

// A stretch of the path that one register moves: samples first..last of the result. The
// register is that of the axis whose program runs (X when both do).
struct DryRunSegment
{
    int axis = 0;
    int reg = 0;
    qsizetype first = 0;
    qsizetype last = 0;
    bool operator==(const DryRunSegment &) const = default;
};
QList<DryRunSegment> dryRunSegments(const DryRunResult &r);

} // namespace klx
