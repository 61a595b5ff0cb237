// The input rules of the main window's Speed5, preset and register boxes.
#include "operation/main_entries.h"

#include "support/link_fixture.h"

#include <gtest/gtest.h>

namespace {

using klx::Session;

// Each case types text, checks the complaint code, and then checks the text after the box is left.
struct Entry
{
    const char *typed;
    const char *code;    // complaint on the error line while typing; "" none
    const char *cleaned; // text after the box is left
};

// GoogleTest uses this to name a failing case by its typed text.
void PrintTo(const Entry &e, std::ostream *os)
{
    *os << '"' << e.typed << '"';
}

class Speed5Box : public ::testing::TestWithParam<Entry>
{};

TEST_P(Speed5Box, ComplainsWhileTypingAndCleansUpOnLeaving)
{
    LinkFixture f;
    klx::Speed5Changed(f.s, 1, QLatin1String(GetParam().typed));
    EXPECT_EQ(f.s.main.lblError[0].text, QLatin1String(GetParam().code));
    // The box is named for selection only when a complaint is shown.
    EXPECT_EQ(f.s.main.selectTextIn, *GetParam().code ? QStringLiteral("txtSpeed5(1)") : QString());
    klx::Speed5CleanUp(f.s, 1);
    EXPECT_EQ(f.s.main.txtSpeed5[1].text, QLatin1String(GetParam().cleaned));
}

// Speed5 takes 1 to 8,000. "9000" gives 506 and becomes 8,000, zero or a negative number gives 506
// and becomes 1, and a non-number or empty text gives 505 and becomes 1. Accepted values gain
// separators, and "99.5" rounds to "100".
INSTANTIATE_TEST_SUITE_P(Texts, Speed5Box,
                         ::testing::Values(Entry{"9000", "506", "8,000"}, Entry{"0", "506", "1"},
                                           Entry{"-5", "506", "1"}, Entry{"abc", "505", "1"},
                                           Entry{"", "505", "1"}, Entry{"1234", "", "1,234"},
                                           Entry{"8,000", "", "8,000"}, Entry{"99.5", "", "100"}));

class PresetBox : public ::testing::TestWithParam<Entry>
{};

TEST_P(PresetBox, ComplainsWhileTypingAndCleansUpOnLeaving)
{
    LinkFixture f;
    klx::PresetChanged(f.s, 0, QLatin1String(GetParam().typed));
    EXPECT_EQ(f.s.main.lblError[0].text, QLatin1String(GetParam().code));
    klx::PresetCleanUp(f.s, 0);
    EXPECT_EQ(f.s.main.txtPulse[0].text, QLatin1String(GetParam().cleaned));
}

// One pulse per unit: the largest preset is 268,435,455.
INSTANTIATE_TEST_SUITE_P(Texts, PresetBox,
                         ::testing::Values(Entry{"-5", "506", "0"}, Entry{"x", "505", "0"},
                                           Entry{"268435456", "506", "268,435,455"},
                                           Entry{"268,435,455", "", "268,435,455"},
                                           Entry{"2500", "", "2,500"}));

// With rows 17 and 18 at 10000 and 1000 there are 10 pulses per unit. The 268,435,455-pulse limit
// therefore becomes 268435455 / 10 = 26,843,545.5 units, and "30000000" is clamped to that.
TEST(PresetBox, LargestValueFollowsThePulseScale)
{
    LinkFixture f;
    f.s.params.ParamTable[17][0] = 10000; // numerator: 10 pulses per unit
    f.s.params.ParamTable[18][0] = 1000;
    klx::PresetChanged(f.s, 0, QStringLiteral("30000000"));
    EXPECT_EQ(f.s.main.lblError[0].text, QStringLiteral("506"));
    klx::PresetCleanUp(f.s, 0);
    EXPECT_EQ(f.s.main.txtPulse[0].text, QStringLiteral("26,843,545.5"));
}

// The register box's text can differ after typing and after leaving, so both are checked, along
// with the scroll position.
struct RegCase
{
    const char *typed;
    const char *code;
    const char *textAfterTyping;
    const char *textAfterLeaving;
    int scroll;
};

void PrintTo(const RegCase &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class RegBox : public ::testing::TestWithParam<RegCase>
{};

TEST_P(RegBox, FollowsTheRangeAndMovesTheScrollBar)
{
    LinkFixture f;
    // The scroll bar starts at 9, which no case expects, so every case shows it was moved.
    f.s.main.VScroll1.selected = 9;
    klx::RegChanged(f.s, QLatin1String(GetParam().typed));
    EXPECT_EQ(f.s.main.lblError[0].text, QLatin1String(GetParam().code));
    EXPECT_EQ(f.s.main.txtReg.text, QLatin1String(GetParam().textAfterTyping));
    klx::RegCleanUp(f.s);
    EXPECT_EQ(f.s.main.txtReg.text, QLatin1String(GetParam().textAfterLeaving));
    EXPECT_EQ(f.s.main.VScroll1.selected, GetParam().scroll);
}

// The register range is 0 to 63, and each complaint is 504. A number out of range is clamped while
// typing ("99" to "63", "-3" to "0"). Text that is no number stays until the box is left and then
// becomes "0". A blank raises no complaint and also becomes "0".
INSTANTIATE_TEST_SUITE_P(Texts, RegBox,
                         ::testing::Values(RegCase{"99", "504", "63", "63", 63},
                                           RegCase{"-3", "504", "0", "0", 0},
                                           RegCase{"ab", "504", "ab", "0", 0},
                                           RegCase{"12", "", "12", "12", 12},
                                           RegCase{" ", "", " ", "0", 0}));

// Scrolling writes the box and clears the earlier 504. regNumber then reads 17 back and returns
// true.
TEST(RegBox, ScrollBarWritesTheBoxAndAnEditClearsAnEarlierComplaint)
{
    LinkFixture f;
    klx::RegChanged(f.s, QStringLiteral("99"));
    ASSERT_EQ(f.s.main.lblError[0].text, QStringLiteral("504"));
    klx::RegScrolled(f.s, 17);
    EXPECT_EQ(f.s.main.txtReg.text, QStringLiteral("17"));
    EXPECT_EQ(f.s.main.VScroll1.selected, 17);
    EXPECT_TRUE(f.s.main.lblError[0].text.isEmpty());
    int reg = -1;
    EXPECT_TRUE(klx::regNumber(f.s, &reg));
    EXPECT_EQ(reg, 17);
}

// Rate item 2 sets a step of 100, so 7,950 + 100 is clamped to 8,000. Item 0 sets a step of 1, so
// 1 − 1 is held at 1. Item 5 does not exist, so the step of 1 remains.
TEST(Speed5Step, StaysWithinLimitsAtTheChosenRate)
{
    LinkFixture f;
    klx::SpeedRateClicked(f.s, 0, 2);
    EXPECT_EQ(f.s.main.upSpeed5[0].selected, 100);
    f.s.main.txtSpeed5[0].text = QStringLiteral("7,950");
    klx::Speed5Step(f.s, 0, 1);
    EXPECT_EQ(f.s.main.txtSpeed5[0].text, QStringLiteral("8,000"));
    klx::SpeedRateClicked(f.s, 0, 0);
    f.s.main.txtSpeed5[0].text = QStringLiteral("1");
    klx::Speed5Step(f.s, 0, -1);
    EXPECT_EQ(f.s.main.txtSpeed5[0].text, QStringLiteral("1"));
    klx::SpeedRateClicked(f.s, 0, 5); // no such item: the step stays
    EXPECT_EQ(f.s.main.upSpeed5[0].selected, 1);
    EXPECT_TRUE(f.port->writes.isEmpty()); // nothing drives: nothing is sent
}

} // namespace
