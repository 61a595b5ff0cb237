/*
 * Pins texts of the numbered string table returned by Str, together with the title and message
 * constants used with them.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

struct TextCase
{
    int number;
    const char *text;
};

class StringTable : public testing::TestWithParam<TextCase>
{};

TEST_P(StringTable, HoldsTheExactText)
{
    const TextCase c = GetParam();
    // The comparison is exact, so any change of spelling, quote or blank fails.
    EXPECT_EQ(Str(c.number), QString::fromUtf8(c.text)) << c.number;
}

// A sample across the ranges: odd spellings, embedded quotes and trailing blanks are the
// points a retyped table gets wrong.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringTable,
    testing::Values(TextCase{51, "Speed Multiplier"}, TextCase{65, "Soft Ware Limit +"},
                    TextCase{67, "End Pulse Width(msec)"}, TextCase{69, "Pulse Scale Denominator"},
                    TextCase{103, "Cominucation Open Error."}, TextCase{106, "Paramater Upload."},
                    TextCase{113, "Please input numcer from 0 to 63 for REG."},
                    TextCase{120, "This data is necessary marked off by \"-\"."},
                    TextCase{122, "Communication setup of the "}, TextCase{123, " is rewritten."},
                    TextCase{128, "This program already sterted up. Do you need another?"},
                    TextCase{152,
                             "Present Register is Editing. Push \"Enter\" or \"Reset\" Button."},
                    TextCase{198, "Axis:"}, TextCase{199, "regNo.:"},
                    TextCase{206, "Program Error. "}, TextCase{207, "Home Error."}));

TEST(StringTable, UnknownNumbersAreEmpty)
{
    // Numbers between the used ranges, beyond them or negative give an empty string rather than an
    // error.
    for (int n : {0, 30, 70, 100, 102, 208, -1})
        EXPECT_TRUE(Str(n).isEmpty()) << n;
}

TEST(StringTable, ConnectionQuestionIsBuiltAroundTheTitle)
{
    // Texts 122 and 123 carry the trailing and leading blanks that separate them from kAppTitle.
    EXPECT_EQ(Str(122) + kAppTitle + Str(123),
              QStringLiteral("Communication setup of the KLX-1RT/2RT is rewritten."));
}

TEST(StringTable, ErrorBitMessagesFollowEachOther)
{
    const char *expected[] = {"Software Limit + Error.",
                              "Software Limit - Error.",
                              "Hardware Limit + Error.",
                              "Hardware Limit - Error.",
                              "Alarm Error.",
                              "EMG Error.",
                              "Program Error. ",
                              "Home Error."};
    // The eight messages sit at 200 to 207 in this order, so Str(200 + d) yields the message for
    // d.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(Str(200 + d), QString::fromUtf8(expected[d])) << d;
}

TEST(StringTable, VersionWindowMessageKeepsItsHalfWidthKatakana)
{
    // Checks the length in UTF-16 units and that character 5 is U+FF7C, so the half-width
    // characters survive as written.
    EXPECT_EQ(kNoSystemInfoText.size(), 19);
    EXPECT_EQ(kNoSystemInfoText.at(5).unicode(), 0xFF7C);
}

} // namespace
