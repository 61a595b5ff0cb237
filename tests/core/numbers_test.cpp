/*
 * Pins down the number helpers: parsing operator input, the two rounding rules, conversion to a
 * 32-bit integer, display formatting, hexadecimal text and the 24- and 32-bit two's complement
 * forms. Each parameterised suite keeps an input next to its expected output, and a failure prints
 * the input.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace klx;

namespace {

struct ParseCase
{
    const char *text;
    std::optional<double> value;
};

class ParseNumber : public testing::TestWithParam<ParseCase>
{};

TEST_P(ParseNumber, ReadsOperatorTexts)
{
    const ParseCase c = GetParam();
    EXPECT_EQ(parseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Accepted input includes surrounding blanks or tabs, a sign, comma thousands separators,
// exponents, and a missing digit on either side of the point. Refused input includes a lone sign
// or point, a blank inside, a leading comma, a hex prefix, inf and nan, and values beyond the
// double range such as 1e999.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumber,
    testing::Values(ParseCase{"1000", 1000}, ParseCase{"1,000", 1000},
                    ParseCase{"-8,388,608", -8388608}, ParseCase{"  12.50 ", 12.5},
                    ParseCase{"+7", 7}, ParseCase{"1.5e3", 1500}, ParseCase{"2E-3", 0.002},
                    ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"\t42\t", 42},
                    ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                    ParseCase{"-", std::nullopt}, ParseCase{".", std::nullopt},
                    ParseCase{"1-2", std::nullopt}, ParseCase{"12a", std::nullopt},
                    ParseCase{",5", std::nullopt}, ParseCase{"1 000", std::nullopt},
                    ParseCase{"0x10", std::nullopt}, ParseCase{"inf", std::nullopt},
                    ParseCase{"nan", std::nullopt}, ParseCase{"1e999", std::nullopt},
                    ParseCase{"--1", std::nullopt}));

struct RoundCase
{
    double value;
    qint64 halfEven;
    qint64 halfAway;
};

class Rounding : public testing::TestWithParam<RoundCase>
{};

TEST_P(Rounding, HalvesGoToEvenOrAwayFromZero)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(roundHalfEven(c.value), c.halfEven) << c.value;
    EXPECT_EQ(roundHalfAway(c.value), c.halfAway) << c.value;
}

// 2.5 shows the difference: half to even gives 2, half away gives 3. 3.5 gives 4 under both rules,
// and 2.4999 and 2.5001 round as usual.
INSTANTIATE_TEST_SUITE_P(Values, Rounding,
                         testing::Values(RoundCase{2.5, 2, 3}, RoundCase{3.5, 4, 4},
                                         RoundCase{-2.5, -2, -3}, RoundCase{-3.5, -4, -4},
                                         RoundCase{0.5, 0, 1}, RoundCase{2.4999, 2, 2},
                                         RoundCase{2.5001, 3, 3}, RoundCase{-0.4, 0, 0},
                                         RoundCase{12.5, 12, 13}));

TEST(ToInt32, RoundsHalvesToEvenWithinThe32BitRange)
{
    EXPECT_EQ(toInt32(2.5), 2);
    EXPECT_EQ(toInt32(3.5), 4);
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    // 2147483647.4 rounds down to the 32-bit maximum and is accepted, while 2147483648.0 gives
    // nullopt, so the range is checked after rounding.
    EXPECT_EQ(toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(toInt32(-2147483648.0), std::numeric_limits<qint32>::min());
    EXPECT_EQ(toInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(toInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(toInt32(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(toInt32(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(RoundHalf, HugeValuesSaturateInsteadOfOverflowing)
{
    // Doubles beyond the qint64 range clamp to its limits, and NaN gives 0, instead of converting
    // out of range.
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(roundHalfAway(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct FormatCase
{
    double value;
    int decimals;
    bool grouping;
    const char *text;
};

class FormatNumber : public testing::TestWithParam<FormatCase>
{};

TEST_P(FormatNumber, FollowsTheDisplayPattern)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.decimals, c.grouping), QString::fromUtf8(c.text))
        << c.value << " decimals " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatNumber,
    testing::Values(FormatCase{12.5, 0, false, "13"}, FormatCase{-12.5, 0, false, "-13"},
                    FormatCase{0.5, 0, false, "1"}, FormatCase{2.5, 0, true, "3"},
                    FormatCase{1000, 0, false, "1000"}, FormatCase{1000, 0, true, "1,000"},
                    FormatCase{999, 0, true, "999"}, FormatCase{-65535, 0, true, "-65,535"},
                    FormatCase{-8388608, 0, true, "-8,388,608"},
                    FormatCase{1234567.891, 3, true, "1,234,567.891"},
                    FormatCase{1.234, 3, true, "1.234"}, FormatCase{-0.005, 3, true, "-0.005"},
                    FormatCase{0, 3, true, "0.000"}, FormatCase{-0.0004, 3, true, "0.000"},
                    FormatCase{-0.0005, 3, true, "-0.001"}, FormatCase{-0.0, 0, true, "0"},
                    FormatCase{-0.4, 0, false, "0"}, FormatCase{999.9995, 3, true, "1,000.000"},
                    FormatCase{999999.5, 0, true, "1,000,000"}, FormatCase{2.675, 2, true, "2.68"},
                    FormatCase{1.0005, 3, true, "1.001"}, FormatCase{3.3333333333, 1, true, "3.3"},
                    FormatCase{4194303.5, 1, true, "4,194,303.5"},
                    FormatCase{0.00001525902, 5, true, "0.00002"},
                    FormatCase{12.5, 2, true, "12.50"}, FormatCase{1e-20, 3, true, "0.000"},
                    FormatCase{123456789012.0, 0, true, "123,456,789,012"}));

struct HexCase
{
    quint32 value;
    int width;
    const char *text;
};

class ToHex : public testing::TestWithParam<HexCase>
{};

TEST_P(ToHex, IsUpperCaseAndZeroFilled)
{
    const HexCase c = GetParam();
    EXPECT_EQ(toHex(c.value, c.width), QString::fromUtf8(c.text));
}

// Width pads with zeros on the left, width 0 gives the shortest form, and the digits are always
// upper case.
INSTANTIATE_TEST_SUITE_P(Values, ToHex,
                         testing::Values(HexCase{0x3F, 0, "3F"}, HexCase{5, 0, "5"},
                                         HexCase{0, 0, "0"}, HexCase{0x101, 4, "0101"},
                                         HexCase{0, 4, "0000"}, HexCase{0xA, 4, "000A"},
                                         HexCase{0xC5000010, 8, "C5000010"},
                                         HexCase{0xFFFFFFFF, 8, "FFFFFFFF"},
                                         HexCase{0x64, 8, "00000064"}));

// One to eight hex digits of either case. A prefix, sign, blank or ninth digit is refused rather
// than wrapped.
TEST(ParseHex, AcceptsUpToEightDigitsWithoutPrefix)
{
    EXPECT_EQ(parseHex(QStringLiteral("FFFFFFFF")), 0xFFFFFFFFu);
    EXPECT_EQ(parseHex(QStringLiteral("c5000010")), 0xC5000010u);
    EXPECT_EQ(parseHex(QStringLiteral("0")), 0u);
    EXPECT_EQ(parseHex(QString()), std::nullopt);
    EXPECT_EQ(parseHex(QStringLiteral("0x10")), std::nullopt);
    EXPECT_EQ(parseHex(QStringLiteral("12G4")), std::nullopt);
    EXPECT_EQ(parseHex(QStringLiteral(" 12")), std::nullopt);
    EXPECT_EQ(parseHex(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(parseHex(QStringLiteral("123456789")), std::nullopt);
}

TEST(TwosComplement, TwentyFourBitPositionsSurviveTheRoundTrip)
{
    EXPECT_EQ(signExtend24(0xFFFFFF), -1);
    EXPECT_EQ(signExtend24(0x800000), -8388608);
    EXPECT_EQ(signExtend24(0x7FFFFF), 8388607);
    // Only the low 24 bits count, so 0xAB000001 reads as 1. Bit 23 is the sign, so 0x800000 reads
    // as -8388608.
    EXPECT_EQ(signExtend24(0xAB000001), 1);
    EXPECT_EQ(toTwosComplement24(-1), 0xFFFFFFu);
    EXPECT_EQ(toTwosComplement24(-8388608), 0x800000u);
    // The round trip holds at both ends of the 24-bit range and around zero.
    for (qint32 v : {-8388608, -1, 0, 1, 8388607})
        EXPECT_EQ(signExtend24(toTwosComplement24(v)), v);
}

TEST(TwosComplement, ThirtyTwoBitWords)
{
    EXPECT_EQ(fromTwosComplement32(0xFFFFFFFF), -1);
    EXPECT_EQ(fromTwosComplement32(0x80000000), std::numeric_limits<qint32>::min());
    // For example, -4000 becomes 2^32 - 4000, which is 0xFFFFF060.
    EXPECT_EQ(toTwosComplement32(-4000), 0xFFFFF060u);
    EXPECT_EQ(toTwosComplement32(100), 0x64u);
}

} // namespace
