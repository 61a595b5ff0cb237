/*
 * Checks each cmd builder against the exact command text it must produce, through one
 * parameterised test over a catalogue of expected strings and builder lambdas. The catalogue shows
 * the formats. A direction sign comes before the axis letter or value, and a comma separates X
 * from Y values, with either side left empty when unused. PRG pads registers to two decimal
 * digits, while IXS and IXR write registers in hex without padding. IXS data is always eight hex
 * digits, IHS writes two hex digits then four, and OUT writes four.
 */
#include "protocol/commands.h"

#include <gtest/gtest.h>

#include <functional>

using namespace klx;

namespace {

// Each case pairs the expected text with a lambda, so the builder runs inside the test rather than
// when the suite is instantiated.
struct CommandCase
{
    const char *expected;
    // Returns the command text under test.
    std::function<QString()> build;
};

// An empty fixture, present only to take CommandCase as its parameter.
class Commands : public testing::TestWithParam<CommandCase>
{};

TEST_P(Commands, FormatExactly)
{
    const CommandCase &c = GetParam();
    // Expected strings are plain literals, converted to QString so the two sides compare as the
    // same type.
    EXPECT_EQ(c.build(), QString::fromUtf8(c.expected));
}

// Direction prefix for jog and pic: kMinus puts "-" before the axis letter or the value.
const QString kMinus = QStringLiteral("-");
// Default-constructed and therefore empty, so a positive direction carries no sign, as in "JOG X".
const QString kPlus;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Catalogue, Commands, testing::Values(
    CommandCase{"VER", [] { return cmd::ver(); }},
    CommandCase{"POS", [] { return cmd::pos(); }},
    CommandCase{"SPD", [] { return cmd::spdQuery(); }},
    CommandCase{"IDC X", [] { return cmd::idc(AxisX); }},
    CommandCase{"INR Y", [] { return cmd::inr(AxisY); }},
    CommandCase{"ERD X", [] { return cmd::erd(AxisX); }},
    CommandCase{"SPD 100,", [] { return cmd::spdX(100, true); }},
    CommandCase{"SPD 100", [] { return cmd::spdX(100, false); }},
    CommandCase{"SPD 0,", [] { return cmd::spdX(0, true); }},
    CommandCase{"SPD ,100", [] { return cmd::spdY(100); }},
    CommandCase{"SPD 100,200", [] { return cmd::spdBoth("100", "200"); }},
    CommandCase{"SPD ,200", [] { return cmd::spdBoth("", "200"); }},
    CommandCase{"JOG -X", [] { return cmd::jog(kMinus, AxisX); }},
    CommandCase{"JOG Y", [] { return cmd::jog(kPlus, AxisY); }},
    CommandCase{"JOG X", [] { return cmd::jog(kPlus, AxisX); }},
    CommandCase{"JOG X-Y", [] { return cmd::jogBoth(kPlus, kMinus); }},
    CommandCase{"JOG -X-Y", [] { return cmd::jogBoth(kMinus, kMinus); }},
    CommandCase{"PIC 1000,0", [] { return cmd::picX(kPlus, 1000, true); }},
    CommandCase{"PIC -1000", [] { return cmd::picX(kMinus, 1000, false); }},
    CommandCase{"PIC ,-250", [] { return cmd::picY(kMinus, 250); }},
    CommandCase{"PIC ,250", [] { return cmd::picY(kPlus, 250); }},
    CommandCase{"PIC -1000,2000", [] { return cmd::picBoth(kMinus, 1000, kPlus, 2000); }},
    CommandCase{"PIC 268435455,0", [] { return cmd::picX(kPlus, 268435455, true); }},
    CommandCase{"STO X", [] { return cmd::sto("X"); }},
    CommandCase{"STO XY", [] { return cmd::sto("XY"); }},
    CommandCase{"CLL Y", [] { return cmd::cll(AxisY); }},
    CommandCase{"RST", [] { return cmd::rst(); }},
    CommandCase{"HOM XY", [] { return cmd::hom("XY"); }},
    CommandCase{"OGE X", [] { return cmd::oge("X"); }},
    CommandCase{"PRG X05", [] { return cmd::prg("X", 5); }},
    CommandCase{"PRG XY00", [] { return cmd::prg("XY", 0); }},
    CommandCase{"PRG Y63", [] { return cmd::prg("Y", 63); }},
    CommandCase{"PRS Y", [] { return cmd::prs("Y"); }},
    CommandCase{"PST X12", [] { return cmd::pst("X", 12); }},
    CommandCase{"PSP XY", [] { return cmd::psp("XY"); }},
    CommandCase{"EDP X", [] { return cmd::edp("X"); }},
    CommandCase{"OUT 0101", [] { return cmd::out(0x101); }},
    CommandCase{"OUT 0000", [] { return cmd::out(0); }},
    CommandCase{"OUT 0707", [] { return cmd::out(0x707); }},
    CommandCase{"SCI 115200,8,1,0", [] { return cmd::sci("115200"); }},
    CommandCase{"SET X", [] { return cmd::set(AxisX); }},
    CommandCase{"IHS XE6,000A", [] { return cmd::ihs(AxisX, 0xE6, 10); }},
    CommandCase{"IHS YFF,FFFF", [] { return cmd::ihs(AxisY, 0xFF, 0xFFFF); }},
    CommandCase{"IXS X5,C5000010", [] { return cmd::ixs(AxisX, 5, 0xC5000010); }},
    CommandCase{"IXS Y3F,FFFFFFFF", [] { return cmd::ixs(AxisY, 63, 0xFFFFFFFF); }},
    CommandCase{"IXS X79,00000064", [] { return cmd::ixs(AxisX, 0x79, 100); }},
    CommandCase{"IXS Y0,00000000", [] { return cmd::ixs(AxisY, 0, 0); }},
    CommandCase{"IXR X0", [] { return cmd::ixr(AxisX, 0); }},
    CommandCase{"IXR Y5", [] { return cmd::ixr(AxisY, 5); }},
    CommandCase{"IXR Y3F", [] { return cmd::ixr(AxisY, 63); }},
    CommandCase{"IXR X72", [] { return cmd::ixr(AxisX, 0x72); }}));
// clang-format on

} // namespace
