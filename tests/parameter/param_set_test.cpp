/*
 * Checks the fixed description of the nineteen parameter rows and of the mode and home items, the
 * defaults a new ParamSet starts with, and the validation and text that depend on the pulse scale
 * in rows 17 and 18. ParamRows is instantiated once per row and compares name, string id, default
 * and range text on both axes. The position rows 13 to 15 are limited by the signed 24-bit pulse
 * range divided by numerator over denominator, so what they accept and how their range is shown
 * follow the scale of the axis asked.
 */
#include "parameter/param_set.h"

#include "core/strings.h"
#include "parameter/scaling.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

constexpr int kNumeratorRow = 17;
constexpr int kDenominatorRow = 18;

// Only one axis gets the scale; the other keeps the default 1000/1000.
ParamSet scaled(double n, double d, Axis axis)
{
    ParamSet p;
    p.ParamTable[kNumeratorRow][axis] = n;
    p.ParamTable[kDenominatorRow][axis] = d;
    return p;
}

struct RowCase
{
    int row;
    const char *name;
    int textId;
    double defaultValue;
    const char *rangeText;
};

class ParamRows : public testing::TestWithParam<RowCase>
{};

TEST_P(ParamRows, NameTextDefaultAndRangeOfBothAxes)
{
    const RowCase c = GetParam();
    const ParamSet p;
    EXPECT_EQ(paramRow(c.row).name, QString::fromUtf8(c.name));
    EXPECT_EQ(paramRow(c.row).textId, c.textId);
    // The row's name and the string found by its text id must agree.
    EXPECT_EQ(Str(c.textId), QString::fromUtf8(c.name));
    EXPECT_EQ(paramRow(c.row).defaultValue, c.defaultValue);
    for (Axis axis : {AxisX, AxisY}) {
        EXPECT_EQ(p.ParamTable[c.row][axis], c.defaultValue);
        EXPECT_EQ(paramRangeText(p, c.row, axis), QString::fromUtf8(c.rangeText));
    }
}

// Grouped thousands, with a line break before the upper bound.
const char *const kDefaultPositionRange = "-8,388,608 - \n8,388,607";

INSTANTIATE_TEST_SUITE_P(
    Table, ParamRows,
    testing::Values(RowCase{0, "Speed Multiplier", 51, 10, "1 - 500"},
                    RowCase{1, "Acceleration Rate", 52, 400, "1 - 8,000"},
                    RowCase{2, "Deceleration Rate", 53, 400, "1 - 8,000"},
                    RowCase{3, "Start Speed", 54, 50, "1 - 8,000"},
                    RowCase{4, "Drive Speed 1", 55, 10, "1 - 8,000"},
                    RowCase{5, "Drive Speed 2", 56, 100, "1 - 8,000"},
                    RowCase{6, "Drive Speed 3", 57, 1000, "1 - 8,000"},
                    RowCase{7, "Drive Speed 4", 58, 8000, "1 - 8,000"},
                    RowCase{8, "Post Timer 1", 59, 10, "1 - 65,535"},
                    RowCase{9, "Post Timer 2", 60, 100, "1 - 65,535"},
                    RowCase{10, "Post Timer 3", 61, 1000, "1 - 65,535"},
                    RowCase{11, "Home Search Low Speed", 62, 20, "1 - 8,000"},
                    RowCase{12, "Home Search High Speed", 63, 1000, "1 - 8,000"},
                    RowCase{13, "Home Search Offset", 64, 100, kDefaultPositionRange},
                    RowCase{14, "Soft Ware Limit +", 65, 8388607, kDefaultPositionRange},
                    RowCase{15, "Soft Ware Limit -", 66, -8388608, kDefaultPositionRange},
                    RowCase{16, "End Pulse Width(msec)", 67, 100, "1 - 65,535"},
                    RowCase{17, "Pulse Scale Numerator", 68, 1000, "1 - 65,535"},
                    RowCase{18, "Pulse Scale Denominator", 69, 1000, "1 - 65,535"}));

TEST(ParamSetDefaults, FlagsStartClear)
{
    const ParamSet p;
    for (bool changed : p.ParaChanged)
        EXPECT_FALSE(changed);
    for (bool asked : p.ScaleChanged)
        EXPECT_FALSE(asked);
}

TEST(ParamSetDefaults, ModeItemsShowTheirDefaultEntries)
{
    const ParamSet p;
    const char *shown[kModeItems] = {"Instant", "Low",   "Disable", "Low",     "Disable", "Low",
                                     "Disable", "Accel", "Disable", "Disable", "Disable"};
    for (Axis axis : {AxisX, AxisY}) {
        // Each default value is used as an index into the item's choice list.
        for (int i = 0; i < kModeItems; ++i)
            EXPECT_EQ(modeItem(i).choices.at(p.ModeItem[axis][i]), QString::fromUtf8(shown[i]))
                << "item " << i;
    }
    // Item 8 defaults to index 1, which still reads "Disable", so choice order differs from item
    // to item.
    EXPECT_EQ(p.ModeItem[AxisX][8], 1);
    // The leading space is part of the stored label.
    EXPECT_EQ(modeItem(8).label, QStringLiteral(" Soft Ware Limit"));
    EXPECT_EQ(modeItem(9).label, QStringLiteral("Power On Home Search Start"));
}

TEST(ParamSetDefaults, HomeItemsShowTheirDefaultEntries)
{
    const ParamSet p;
    const char *shown[kHomeItems] = {"Disable", "-",   "Disable", "-",       "Disable", "+",
                                     "Disable", "+",   "Enable",  "Disable", "Disable", "0",
                                     "10",      "Low", "Low",     "Low"};
    for (Axis axis : {AxisX, AxisY}) {
        for (int i = 0; i < kHomeItems; ++i)
            EXPECT_EQ(homeItem(i).choices.at(p.HomeItem[axis][i]), QString::fromUtf8(shown[i]))
                << "item " << i;
    }
    // Eight choices, so index 7 is 20000, the value behind the "DCC Width 20000" case of the
    // register tests.
    EXPECT_EQ(homeItem(12).choices,
              QStringList({"10", "20", "100", "200", "1000", "2000", "10000", "20000"}));
    EXPECT_EQ(homeItem(13).label, QStringLiteral(" Near Home Signal Level(nSTOP0)"));
}

struct AcceptCase
{
    int row;
    double value;
    bool accepted;
};

class AcceptWholeNumber : public testing::TestWithParam<AcceptCase>
{};

TEST_P(AcceptWholeNumber, WithinOneToTheRowMaximum)
{
    const AcceptCase c = GetParam();
    const ParamSet p;
    for (Axis axis : {AxisX, AxisY})
        EXPECT_EQ(acceptsParamValue(p, c.row, axis, c.value), c.accepted)
            << "row " << c.row << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Rows, AcceptWholeNumber,
                         testing::Values(AcceptCase{0, 0, false}, AcceptCase{0, 1, true},
                                         AcceptCase{0, 500, true}, AcceptCase{0, 501, false},
                                         AcceptCase{0, -1, false}, AcceptCase{0, 500.5, true},
                                         AcceptCase{0, 501.5, false}, AcceptCase{0, 0.5, false},
                                         AcceptCase{0, 1.5, true}, AcceptCase{1, 0, false},
                                         AcceptCase{1, 8000, true}, AcceptCase{1, 8001, false},
                                         AcceptCase{7, 8000, true}, AcceptCase{11, 8001, false},
                                         AcceptCase{12, 8000, true}, AcceptCase{8, 0, false},
                                         AcceptCase{8, 65535, true}, AcceptCase{9, 65535, true},
                                         AcceptCase{10, 65536, false}, AcceptCase{16, 65535, true},
                                         AcceptCase{17, 65535, true}, AcceptCase{18, 65535, true},
                                         AcceptCase{18, 0, false}, AcceptCase{17, 65536, false}));

TEST(AcceptPosition, DefaultScaleTakesThe24BitPulseRange)
{
    const ParamSet p;
    for (int row : {13, 14, 15}) {
        EXPECT_TRUE(acceptsParamValue(p, row, AxisX, 8388607)) << row;
        EXPECT_TRUE(acceptsParamValue(p, row, AxisX, -8388608)) << row;
        // 8388608 is 2^23, one past the signed 24-bit maximum.
        EXPECT_FALSE(acceptsParamValue(p, row, AxisX, 8388608)) << row;
        EXPECT_FALSE(acceptsParamValue(p, row, AxisX, -8388609)) << row;
        EXPECT_TRUE(acceptsParamValue(p, row, AxisX, 0)) << row;
    }
}

TEST(AcceptPosition, DoubledScaleHalvesTheUserRangeWithoutRounding)
{
    // Ratio 2: the limits become 8388607 / 2 = 4194303.5 and -8388608 / 2 = -4194304, kept exactly
    // and shown with one decimal.
    const ParamSet p = scaled(2000, 1000, AxisY);
    EXPECT_TRUE(acceptsParamValue(p, 14, AxisY, 4194303.5));
    EXPECT_FALSE(acceptsParamValue(p, 14, AxisY, 4194304));
    EXPECT_TRUE(acceptsParamValue(p, 15, AxisY, -4194304));
    EXPECT_FALSE(acceptsParamValue(p, 15, AxisY, -4194304.5));
    EXPECT_TRUE(acceptsParamValue(p, 14, AxisX, 8388607));
    EXPECT_EQ(paramRangeText(p, 13, AxisY), QStringLiteral("-4,194,304.0 - \n4,194,303.5"));
    // X still has the default scale and the whole-number range.
    EXPECT_EQ(paramRangeText(p, 13, AxisX), QStringLiteral("-8,388,608 - \n8,388,607"));
}

TEST(AcceptPosition, NothingIsAcceptedWithoutADenominator)
{
    // With a zero denominator even 0 is rejected.
    const ParamSet p = scaled(1000, 0, AxisX);
    EXPECT_FALSE(acceptsParamValue(p, 13, AxisX, 0));
    EXPECT_FALSE(acceptsParamValue(p, 13, AxisX, 100));
}

TEST(FormatParamValue, WholeRowsAreGroupedAndPositionsFollowTheScale)
{
    // Ratio 1000 gives three decimals on X; Y keeps the default scale with none, so 1.5 shows as
    // "2". The X range becomes 8388607 / 1000 = 8,388.607.
    const ParamSet p = scaled(1000, 1, AxisX);
    EXPECT_EQ(formatParamValue(p, 7, AxisX, 8000), QStringLiteral("8,000"));
    EXPECT_EQ(formatParamValue(p, 17, AxisX, 65535), QStringLiteral("65,535"));
    EXPECT_EQ(formatParamValue(p, 13, AxisX, 1.5), QStringLiteral("1.500"));
    EXPECT_EQ(formatParamValue(p, 13, AxisY, 1.5), QStringLiteral("2"));
    EXPECT_EQ(paramRangeText(p, 14, AxisX), QStringLiteral("-8,388.608 - \n8,388.607"));
}

} // namespace
