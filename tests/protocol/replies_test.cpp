/*
 * Checks recognizeReply and ixrValue against tables of raw lines. Each line maps either to a
 * ReplyName or to nullopt, and each IXR line either to its eight-character value or to nullopt.
 * The tables fix the layout rules the parser keeps: names are case-sensitive, no leading blank is
 * allowed, the text after the three-letter name has a minimum length, and an IXR line needs
 * exactly one comma.
 */
#include "protocol/replies.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// One row of the recognition table; name is nullopt when the line must be ignored rather than
// named.
struct ReplyCase
{
    const char *line;
    std::optional<ReplyName> name;
};

class RecognizeReply : public testing::TestWithParam<ReplyCase>
{};

TEST_P(RecognizeReply, NamesTheLineOrIgnoresIt)
{
    const ReplyCase c = GetParam();
    // The line is streamed in quotes on failure, so an empty case or one padded with blanks stays
    // visible in the report.
    EXPECT_EQ(recognizeReply(QString::fromUtf8(c.line)), c.name) << '"' << c.line << '"';
}

// Length cases come in pairs that pin each threshold: "POS 00000064,FF" is accepted but one
// character shorter is not, and SPD and VER have the same kind of pair.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RecognizeReply,
    testing::Values(
        ReplyCase{"POS 00000064,FFFFFF9C", ReplyName::POS},
        ReplyCase{"POS 00000064,FF", ReplyName::POS}, ReplyCase{"POS 00000064,F", std::nullopt},
        ReplyCase{"SPD     1000,    2000", ReplyName::SPD},
        ReplyCase{"SPD     1000,  ", ReplyName::SPD}, ReplyCase{"SPD     1000, ", std::nullopt},
        ReplyCase{"SPD", std::nullopt}, ReplyCase{"VER 1.00 QT850K      2 0", ReplyName::VER},
        ReplyCase{"VER 12", ReplyName::VER}, ReplyCase{"VER 1", std::nullopt},
        ReplyCase{"VER 1    ", std::nullopt}, ReplyCase{"  VER  ", std::nullopt},
        ReplyCase{"VER  ", std::nullopt}, ReplyCase{"IDC X05", ReplyName::IDC},
        ReplyCase{"INR X0800  0000", ReplyName::INR}, ReplyCase{"INR", ReplyName::INR},
        ReplyCase{"ERD Y4085", ReplyName::ERD}, ReplyCase{"IXS", ReplyName::IXS},
        ReplyCase{"IHS XE6", ReplyName::IHS}, ReplyCase{"IXR X5,C5000010", ReplyName::IXR},
        ReplyCase{"IHR", ReplyName::IHR}, ReplyCase{"", std::nullopt},
        ReplyCase{"PO", std::nullopt}, ReplyCase{"pos 00000064,FFFFFF9C", std::nullopt},
        ReplyCase{" POS 00000064,FFFFFF9C", std::nullopt}, ReplyCase{"OUT 0101", std::nullopt},
        ReplyCase{"XYZ 123456789012345", std::nullopt}));

struct IxrCase
{
    const char *line;
    std::optional<QString> value;
};

class IxrValue : public testing::TestWithParam<IxrCase>
{};

// The expected value keeps its letter case, as "0000000a" shows. "Y3F, FFFF FFFF " expects
// FFFFFFFF, so blanks after the comma are dropped before the eight digits are counted.
TEST_P(IxrValue, IsTheEightDigitsAfterTheFirstComma)
{
    const IxrCase c = GetParam();
    EXPECT_EQ(ixrValue(QString::fromUtf8(c.line)), c.value) << c.line;
}

// The rejections cover seven digits, nine digits, a non-hex digit, a second comma, no comma at
// all, the IXS name and an empty value.
INSTANTIATE_TEST_SUITE_P(Lines, IxrValue,
                         testing::Values(IxrCase{"IXR X5,C5000010", QStringLiteral("C5000010")},
                                         IxrCase{"IXR Y3F, FFFF FFFF ", QStringLiteral("FFFFFFFF")},
                                         IxrCase{"IXR X72,0000000a", QStringLiteral("0000000a")},
                                         IxrCase{"IXR X5,C500001", std::nullopt},
                                         IxrCase{"IXR X5,C50000100", std::nullopt},
                                         IxrCase{"IXR X5,C500001G", std::nullopt},
                                         IxrCase{"IXR X5,C5000010,1", std::nullopt},
                                         IxrCase{"IXR X5 C5000010", std::nullopt},
                                         IxrCase{"IXS X5,C5000010", std::nullopt},
                                         IxrCase{"IXR X5,", std::nullopt}));

} // namespace
