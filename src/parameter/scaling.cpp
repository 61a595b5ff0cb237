/*
 * Converts between user units and pulses with the ratio of rows 17 and 18 (parameters 18 and 19
 * counted from 1), and picks how many decimals user values show.
 */
#include "parameter/scaling.h"

#include "core/numbers.h"

namespace klx {

namespace {

constexpr int kScaleNumeratorParam = 18;
constexpr int kScaleDenominatorParam = 19;
constexpr int kProductDigits = 15;

// Decimals shown per ratio: each row covers ratios up to its bound, inclusive.
constexpr struct
{
    double maxRatio;
    int decimals;
} kDecimalsByRatio[] = {{1, 0}, {10, 1}, {100, 2}, {1000, 3}, {10000, 4}};
constexpr int kMostDecimals = 5;

qint32 numerator(const ParamSet &p, Axis axis)
{
    return GetParamData(p, kScaleNumeratorParam, axisText(axis));
}

qint32 denominator(const ParamSet &p, Axis axis)
{
    return GetParamData(p, kScaleDenominatorParam, axisText(axis));
}

} // namespace

qint32 GetParamData(const ParamSet &p, int ParaNo, const QString &AxisFlg)
{
    if (ParaNo < 1 || ParaNo > kParamRows)
        return 0;
    const int column = axisIndex(axisFromText(AxisFlg));
    // Parameters count from 1, so ParaNo 19 reads row 18; a value toInt32 cannot convert gives 0.
    return toInt32(p.ParamTable[ParaNo - 1][column]).value_or(0);
}

double ToPulses(const ParamSet &p, Axis axis, double userValue)
{
    const qint32 d = denominator(p, axis);
    if (d == 0)
        return 0;
    const double ratio = double(numerator(p, axis)) / double(d);
    const double product = userValue * ratio;
    // Passing through 15-digit text drops binary noise: 0.1 times 3 gives 0.30000000000000004,
    // which comes back as 0.3.
    return QString::number(product, 'g', kProductDigits).toDouble();
}

double FromPulses(const ParamSet &p, Axis axis, double pulses)
{
    const qint32 n = numerator(p, axis);
    if (n == 0)
        return 0;
    // The inverse ratio D / N: with N = 1000 and D = 1, 5000 pulses give 5 user units.
    const double ratio = double(denominator(p, axis)) / double(n);
    return ratio * pulses;
}

int userDecimals(const ParamSet &p, Axis axis)
{
    const qint32 d = denominator(p, axis);
    if (d == 0)
        return 0;
    // More pulses per unit shows more decimals: ratio 1000 gives 3, ratio 2.5 gives 1, anything
    // above 10000 gives 5.
    const double ratio = double(numerator(p, axis)) / double(d);
    for (const auto &row : kDecimalsByRatio) {
        if (ratio <= row.maxRatio)
            return row.decimals;
    }
    return kMostDecimals;
}

QString FormatUserValue(const ParamSet &p, Axis axis, double userValue)
{
    return formatNumber(userValue, userDecimals(p, axis), true);
}

} // namespace klx
