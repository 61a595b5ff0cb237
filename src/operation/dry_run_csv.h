#pragma once

#include "dryrun/dry_run.h"
#include "parameter/param_set.h"

#include <QList>
#include <QString>

#include <optional>

namespace klx {

// The path of a dry run as comma-separated values, one line a sample after a header:
// ms,x_reg,x_pulses,x,y_reg,y_pulses,y (positions in pulses and in user units; a register
// of -1 when the axis's program does not run).
QString dryRunCsv(const QList<DryRunSample> &samples, const ParamSet &params);
// The samples back from that text; nothing, with the line that fails in `error`, when the
// text is not such a table.
std::optional<QList<DryRunSample>> readDryRunCsv(const QString &text, QString *error = nullptr);

} // namespace klx
