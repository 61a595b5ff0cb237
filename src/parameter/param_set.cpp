/*
 * Holds the parameter set of both axes and the fixed description of every row, mode item and home
 * item. The row metadata pairs each row with its text id, default and maximum, and marks rows
 * 13..15 as positions; the mode and home tables give each list item its label, choices and default
 * choice. The constructor fills both axes from these defaults, and the range checks and formatters
 * read the same tables, converting position rows through the axis's scale.
 */
#include "parameter/param_set.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "parameter/scaling.h"

#include <cmath>
#include <vector>

namespace klx {

namespace {

// Pulse counts travel as 24-bit two's complement numbers.
constexpr double kMinPositionPulses = -8388608;
constexpr double kMaxPositionPulses = 8388607;
// Parameters are counted from 1 by GetParamData, so 19 names row 18, the scale denominator.
constexpr int kScaleDenominatorParam = 19;

// Row r is named by text 51 + r.
constexpr int kRowTextIds[kParamRows] = {51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                                         61, 62, 63, 64, 65, 66, 67, 68, 69};
// Position rows 13..15 hold user units; the others hold whole numbers.
constexpr double kRowDefaults[kParamRows] = {10,      400,      400, 50,   10,  100,  1000,
                                             8000,    10,       100, 1000, 20,  1000, 100,
                                             8388607, -8388608, 100, 1000, 1000};
// For rows 13..15 the entry is the largest pulse count, not a user value, and acceptsParamValue
// tests those rows against the 24-bit range instead.
constexpr double kRowMaximums[kParamRows] = {500,     8000,    8000,  8000,  8000, 8000, 8000,
                                             8000,    65535,   65535, 65535, 8000, 8000, 8388607,
                                             8388607, 8388607, 65535, 65535, 65535};

bool isPositionRow(int row)
{
    // Rows 13..15 are the rows carried by the position registers 242, 244 and 246.
    return row >= 13 && row <= 15;
}

std::vector<ParamRowInfo> buildRows()
{
    std::vector<ParamRowInfo> rows;
    for (int r = 0; r < kParamRows; ++r)
        rows.push_back({kRowTextIds[r], Str(kRowTextIds[r]), kRowDefaults[r], kRowMaximums[r],
                        isPositionRow(r)});
    return rows;
}

QStringList offOn()
{
    return {QStringLiteral("Disable"), QStringLiteral("Enable")};
}

QStringList lowHigh()
{
    return {QStringLiteral("Low"), QStringLiteral("High")};
}

QStringList plusMinus()
{
    return {QStringLiteral("+"), QStringLiteral("-")};
}

// Each default is a list position, which is also the value of the item's bit; for Soft Ware Limit
// the default 1 therefore means Disable.
std::vector<ListItemInfo> buildModeItems()
{
    return {
        {QStringLiteral(" Limit Stop Mode"),
         {QStringLiteral("Instant"), QStringLiteral("Slow")},
         0},
        {QStringLiteral(" Limit Active Level"), lowHigh(), 0},
        {QStringLiteral(" Servo Inposition Enable"), offOn(), 0},
        {QStringLiteral(" Servo Inposition Level"), lowHigh(), 0},
        {QStringLiteral(" Servo Alarm Enable"), offOn(), 0},
        {QStringLiteral(" Servo Alarm Level"), lowHigh(), 0},
        {QStringLiteral(" End Pulse"), offOn(), 0},
        {QStringLiteral(" Deceleration Value"),
         {QStringLiteral("Accel"), QStringLiteral("Decel")},
         0},
        {QStringLiteral(" Soft Ware Limit"),
         {QStringLiteral("Enable"), QStringLiteral("Disable")},
         1},
        {QStringLiteral("Power On Home Search Start"), offOn(), 0},
        {QStringLiteral("Power On Program Start"), offOn(), 0},
    };
}

QStringList dccWidths()
{
    // Eight widths, indexed 0..7 by the three-bit home item 12.
    return {QStringLiteral("10"),    QStringLiteral("20"),   QStringLiteral("100"),
            QStringLiteral("200"),   QStringLiteral("1000"), QStringLiteral("2000"),
            QStringLiteral("10000"), QStringLiteral("20000")};
}

std::vector<ListItemInfo> buildHomeItems()
{
    return {
        {QStringLiteral(" Step 1 Enable"), offOn(), 0},
        {QStringLiteral(" Step 1 Direction"), plusMinus(), 1},
        {QStringLiteral(" Step 2 Enable"), offOn(), 0},
        {QStringLiteral(" Step 2 Direction"), plusMinus(), 1},
        {QStringLiteral(" Step 3 Enable"), offOn(), 0},
        {QStringLiteral(" Step 3 Direction"), plusMinus(), 0},
        {QStringLiteral(" Step 4 Enable"), offOn(), 0},
        {QStringLiteral(" Step 4 Direction"), plusMinus(), 0},
        {QStringLiteral(" Position Clear"), offOn(), 1},
        {QStringLiteral(" Using Limit Signal"), offOn(), 0},
        {QStringLiteral(" DCC Enable"), offOn(), 0},
        {QStringLiteral(" DCC Level"), {QStringLiteral("0"), QStringLiteral("1")}, 0},
        {QStringLiteral(" DCC Width(uSEC)"), dccWidths(), 0},
        {QStringLiteral(" Near Home Signal Level(nSTOP0)"), lowHigh(), 0},
        {QStringLiteral(" Home Signal Level(nSTOP1)"), lowHigh(), 0},
        {QStringLiteral(" Z Signal Level(nSTOP2)"), lowHigh(), 0},
    };
}

} // namespace

// Both axes start with every row, mode item and home item at its default and with all change flags
// cleared.
ParamSet::ParamSet() : ParaChanged{false, false}, ScaleChanged{false, false, false, false}
{
    for (int a = 0; a < 2; ++a) {
        for (int r = 0; r < kParamRows; ++r)
            ParamTable[r][a] = kRowDefaults[r];
        for (int i = 0; i < kModeItems; ++i)
            ModeItem[a][i] = modeItem(i).defaultPosition;
        for (int i = 0; i < kHomeItems; ++i)
            HomeItem[a][i] = homeItem(i).defaultPosition;
    }
}

const ParamRowInfo &paramRow(int row)
{
    // Built once on first call; .at throws std::out_of_range for rows outside 0..18.
    static const std::vector<ParamRowInfo> rows = buildRows();
    return rows.at(size_t(row));
}

const ListItemInfo &modeItem(int item)
{
    static const std::vector<ListItemInfo> items = buildModeItems();
    return items.at(size_t(item));
}

const ListItemInfo &homeItem(int item)
{
    static const std::vector<ListItemInfo> items = buildHomeItems();
    return items.at(size_t(item));
}

bool acceptsParamValue(const ParamSet &p, int row, Axis axis, double value)
{
    // NaN and infinities are refused before rounding, which has no whole result for them.
    if (!std::isfinite(value))
        return false;
    if (!paramRow(row).isPosition) {
        // Halves round to even: with maximum 500, 500.5 rounds to 500 and is taken, 0.4 rounds to
        // 0 and is refused.
        const qint64 whole = roundHalfEven(value);
        return whole >= 1 && whole <= qint64(paramRow(row).maximum);
    }
    // Without a denominator no pulse count exists for the value, so nothing can be accepted.
    if (GetParamData(p, kScaleDenominatorParam, axisText(axis)) == 0)
        return false;
    // The pulse count is tested unrounded, as paramPulses tests it at write time.
    const double pulses = ToPulses(p, axis, value);
    return pulses >= kMinPositionPulses && pulses <= kMaxPositionPulses;
}

QStringList paramValueProblems(const ParamSet &p, Axis axis)
{
    QStringList problems;
    for (int row = 0; row < kParamRows; ++row) {
        const double value = p.ParamTable[row][axis];
        // Positions are checked as they are encoded: reported and left out one by one.
        if (paramRow(row).isPosition || acceptsParamValue(p, row, axis, value))
            continue;
        // The value is printed with up to 15 significant digits, so the line shows the refused
        // value as stored.
        problems << QStringLiteral("%1 %2: %3 (%4)")
                        .arg(axisText(axis), paramRow(row).name.trimmed(),
                             QString::number(value, 'g', 15), paramRangeText(p, row, axis));
    }
    return problems;
}

QString paramRangeText(const ParamSet &p, int row, Axis axis)
{
    const ParamRowInfo &info = paramRow(row);
    if (!info.isPosition)
        return QStringLiteral("1 - ") + formatNumber(info.maximum, 0, true);
    // The ends are the 24-bit pulse limits converted to user units with the axis's decimals; the
    // line break puts the upper end on its own line.
    const QString low = FormatUserValue(p, axis, FromPulses(p, axis, kMinPositionPulses));
    const QString high = FormatUserValue(p, axis, FromPulses(p, axis, kMaxPositionPulses));
    return low + QStringLiteral(" - ") + QLatin1Char('\n') + high;
}

QString formatParamValue(const ParamSet &p, int row, Axis axis, double value)
{
    if (paramRow(row).isPosition)
        return FormatUserValue(p, axis, value);
    // Whole-number rows show no decimals and grouped digits.
    return formatNumber(value, 0, true);
}

} // namespace klx
