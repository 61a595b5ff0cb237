/*
 * Checks the helpers that move between stored parameter values and pulses: GetParamData reads a
 * row by one-based number and axis text, ToPulses and FromPulses apply numerator over denominator
 * from rows 17 and 18, userDecimals picks the decimals that ratio needs and FormatUserValue shows
 * a value with them. Each scale case starts from a default ParamSet with one axis's scale changed
 * by scaled.
 */
#include "parameter/scaling.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

constexpr int kNumeratorRow = 17;
constexpr int kDenominatorRow = 18;

ParamSet scaled(double n, double d, Axis axis = AxisX)
{
    ParamSet p;
    p.ParamTable[kNumeratorRow][axis] = n;
    p.ParamTable[kDenominatorRow][axis] = d;
    return p;
}

// Parameter number n reads row n - 1; only the text "X" picks column 0, while "x" and an empty
// string read column 1, as the last two checks show.
TEST(GetParamData, CountsParametersFromOneAndPicksTheColumnByAxisText)
{
    ParamSet p;
    p.ParamTable[4][0] = 11;
    p.ParamTable[7][1] = 7777;
    p.ParamTable[kNumeratorRow][1] = 2000;
    p.ParamTable[kDenominatorRow][0] = 500;
    EXPECT_EQ(GetParamData(p, 5, QStringLiteral("X")), 11);
    EXPECT_EQ(GetParamData(p, 8, QStringLiteral("Y")), 7777);
    EXPECT_EQ(GetParamData(p, 18, QStringLiteral("Y")), 2000);
    EXPECT_EQ(GetParamData(p, 19, QStringLiteral("X")), 500);
    // Row 0 keeps its default of 10.
    EXPECT_EQ(GetParamData(p, 1, QStringLiteral("X")), 10);
    EXPECT_EQ(GetParamData(p, 8, QStringLiteral("x")), 7777);
    EXPECT_EQ(GetParamData(p, 8, QString()), 7777);
}

TEST(GetParamData, RoundsHalvesToEven)
{
    ParamSet p;
    const double values[] = {2.5, 3.5, -2.5, 2.4999, 1000.5};
    // 1000.5 goes down to the even 1000 and -2.5 to -2.
    const qint32 expected[] = {2, 4, -2, 2, 1000};
    for (int i = 0; i < 5; ++i) {
        p.ParamTable[0][0] = values[i];
        EXPECT_EQ(GetParamData(p, 1, QStringLiteral("X")), expected[i]) << values[i];
    }
}

TEST(GetParamData, FailuresGiveZero)
{
    ParamSet p;
    // Numbers outside 1 to 19 give 0.
    EXPECT_EQ(GetParamData(p, 0, QStringLiteral("X")), 0);
    EXPECT_EQ(GetParamData(p, 20, QStringLiteral("X")), 0);
    EXPECT_EQ(GetParamData(p, -1, QStringLiteral("Y")), 0);
    // 3e9 does not fit in qint32, so the result is 0.
    p.ParamTable[0][0] = 3e9;
    EXPECT_EQ(GetParamData(p, 1, QStringLiteral("X")), 0);
}

struct ToPulsesCase
{
    double n, d, user, pulses;
};

class ToPulses_ : public testing::TestWithParam<ToPulsesCase>
{};

TEST_P(ToPulses_, MultipliesByTheRatioWithoutRounding)
{
    const ToPulsesCase c = GetParam();
    EXPECT_EQ(ToPulses(scaled(c.n, c.d), AxisX, c.user), c.pulses)
        << c.n << "/" << c.d << " of " << c.user;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ToPulses_,
    testing::Values(ToPulsesCase{1000, 1000, 12.5, 12.5}, ToPulsesCase{1000, 1, 1.5, 1500},
                    ToPulsesCase{3, 1, 0.1, 0.3}, ToPulsesCase{2000, 1000, 4194303.5, 8388607},
                    ToPulsesCase{2000, 1000, -4194304, -8388608}, ToPulsesCase{1, 3, 3, 1},
                    ToPulsesCase{1000, 1, 0.001, 1}, ToPulsesCase{1000, 0, 12.5, 0},
                    ToPulsesCase{1000, 0.4, 12.5, 0}, ToPulsesCase{0, 1000, 12.5, 0}));

TEST(ToPulses, UsesTheScaleOfTheAxisAsked)
{
    const ParamSet p = scaled(1000, 1, AxisY);
    EXPECT_EQ(ToPulses(p, AxisY, 2), 2000);
    EXPECT_EQ(ToPulses(p, AxisX, 2), 2);
}

struct FromPulsesCase
{
    double n, d, pulses;
    double user;
    const char *shown;
};

class FromPulses_ : public testing::TestWithParam<FromPulsesCase>
{};

TEST_P(FromPulses_, ConvertsAndShowsWithTheScaleDecimals)
{
    const FromPulsesCase c = GetParam();
    const ParamSet p = scaled(c.n, c.d);
    const double user = FromPulses(p, AxisX, c.pulses);
    EXPECT_DOUBLE_EQ(user, c.user) << c.n << "/" << c.d << " of " << c.pulses;
    EXPECT_EQ(FormatUserValue(p, AxisX, user), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, FromPulses_,
    testing::Values(FromPulsesCase{1000, 1000, 1234, 1234, "1,234"},
                    FromPulsesCase{1000, 1, 1234, 1.234, "1.234"},
                    FromPulsesCase{1000, 1, -5, -0.005, "-0.005"},
                    FromPulsesCase{3, 1, 10, 10.0 / 3.0, "3.3"}, FromPulsesCase{1, 3, 10, 30, "30"},
                    FromPulsesCase{2000, 1000, 8388607, 4194303.5, "4,194,303.5"},
                    FromPulsesCase{65535, 1, 1, 1.0 / 65535.0, "0.00002"},
                    FromPulsesCase{0, 1000, 1234, 0, "0"}, FromPulsesCase{1000, 0, 1234, 0, "0"}));

struct DecimalsCase
{
    double n, d;
    int decimals;
};

class UserDecimals : public testing::TestWithParam<DecimalsCase>
{};

TEST_P(UserDecimals, FollowTheRatioWithInclusiveBounds)
{
    const DecimalsCase c = GetParam();
    EXPECT_EQ(userDecimals(scaled(c.n, c.d), AxisX), c.decimals) << c.n << "/" << c.d;
}

INSTANTIATE_TEST_SUITE_P(Ratios, UserDecimals,
                         testing::Values(DecimalsCase{1000, 1000, 0}, DecimalsCase{1, 3, 0},
                                         DecimalsCase{1001, 1000, 1}, DecimalsCase{3, 1, 1},
                                         DecimalsCase{10, 1, 1}, DecimalsCase{10001, 1000, 2},
                                         DecimalsCase{100, 1, 2}, DecimalsCase{101, 1, 3},
                                         DecimalsCase{1000, 1, 3}, DecimalsCase{1001, 1, 4},
                                         DecimalsCase{10000, 1, 4}, DecimalsCase{10001, 1, 5},
                                         DecimalsCase{65535, 1, 5}, DecimalsCase{65535, 0, 0},
                                         DecimalsCase{0, 1000, 0}));

TEST(FormatUserValue, RoundsHalvesAwayAtTheShownDecimals)
{
    // Ratio 100 shows two decimals and keeps trailing zeros, as in "1,234.50".
    const ParamSet p = scaled(100, 1);
    EXPECT_EQ(FormatUserValue(p, AxisX, 12.345), QStringLiteral("12.35"));
    EXPECT_EQ(FormatUserValue(p, AxisX, -12.345), QStringLiteral("-12.35"));
    EXPECT_EQ(FormatUserValue(p, AxisX, 1234.5), QStringLiteral("1,234.50"));
    // Y has zero decimals and 12.5 becomes 13, unlike the half-to-even rounding of GetParamData.
    EXPECT_EQ(FormatUserValue(p, AxisY, 12.5), QStringLiteral("13"));
}

} // namespace
