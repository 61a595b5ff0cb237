/*
 * Checks how LineFramer cuts a byte stream into lines. Chunks go in one after another, and the
 * lines returned across all calls are compared with the expected list, together with whether a
 * partial line is left over. The cases fix the rules: CR ends a line, LF is dropped wherever it
 * stands, 49 characters pass, a 50-character line comes out empty, and the bytes after an overlong
 * run begin a new line. A second test checks the lineEnded flag and that clear drops the partial.
 */
#include "link/line_framer.h"

#include <gtest/gtest.h>

using klx::LineFramer;

namespace {

struct FramingCase
{
    const char *name;
    std::vector<QByteArray> chunks;
    QStringList lines;
    bool partialLeft;
};

// These two lengths sit on either side of the limit that the FortyNineCharacters and
// FiftyCharactersDropped cases show.
const QByteArray k49(49, 'A');
const QByteArray k50(50, 'B');

class FramingTest : public ::testing::TestWithParam<FramingCase>
{};

TEST_P(FramingTest, CutsLines)
{
    LineFramer f;
    QStringList got;
    for (const QByteArray &c : GetParam().chunks)
        got += f.feed(c).lines;
    EXPECT_EQ(got, GetParam().lines);
    EXPECT_EQ(f.hasPartial(), GetParam().partialLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FramingTest,
    ::testing::Values(
        FramingCase{"CrLf", {"POS 00000001,00000002\r\n"}, {"POS 00000001,00000002"}, false},
        FramingCase{"CrInLaterChunk",
                    {"POS 0000", "0001,00000002", "\r"},
                    {"POS 00000001,00000002"},
                    false},
        FramingCase{
            "LfAnywhereDropped", {"\nIN\nR X0800\n", "  0000\r"}, {"INR X0800  0000"}, false},
        FramingCase{"TwoLinesOneChunk", {"IXS\rIHS\r"}, {"IXS", "IHS"}, false},
        FramingCase{"EmptyLine", {"\r", "\n\r"}, {"", ""}, false},
        FramingCase{"FortyNineCharacters", {k49 + "\r"}, {QString::fromLatin1(k49)}, false},
        FramingCase{"FiftyCharactersDropped", {k50 + "\r"}, {""}, false},
        FramingCase{"RestAfterOverlongStartsNewLine", {k50 + "POS\r"}, {"POS"}, false},
        FramingCase{"UnfinishedLineKept", {"POS 0000"}, {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// lineEnded is set whenever a chunk completes a line, even when that chunk also begins a new
// partial one ("SPD").
TEST(LineFramer, ReportsThatALineEndedSoTheDeadlineRestarts)
{
    LineFramer f;
    EXPECT_FALSE(f.feed("POS").lineEnded);
    EXPECT_TRUE(f.feed(" 1\rSPD").lineEnded);
    EXPECT_TRUE(f.hasPartial());
    f.clear();
    EXPECT_FALSE(f.hasPartial());
}

} // namespace
