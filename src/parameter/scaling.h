#pragma once

#include "core/axis.h"
#include "parameter/param_set.h"

#include <QString>
#include <QtGlobal>

namespace klx {

// A parameter converted from user units to whole pulses; AxisFlg is "X" or "Y".
qint32 GetParamData(const ParamSet &p, int ParaNo, const QString &AxisFlg);

// User units to pulses, kept to 15 significant digits, not rounded; 0 when D = 0.
double ToPulses(const ParamSet &p, Axis axis, double userValue);
// Pulses to user units; 0 when N = 0.
double FromPulses(const ParamSet &p, Axis axis, double pulses);

// Decimals shown for user values of the axis, from its scale ratio.
int userDecimals(const ParamSet &p, Axis axis);
QString FormatUserValue(const ParamSet &p, Axis axis, double userValue);

} // namespace klx
