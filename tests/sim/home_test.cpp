// Home search by the home-search settings, on the virtual clock.
#include "sim_fixture.h"

#include <gtest/gtest.h>

using namespace klxsim;

namespace {

// Home-search word bits.
constexpr quint16 kStep1 = 0x0001, kStep1Minus = 0x0002, kStep2 = 0x0004, kStep2Minus = 0x0008,
                  kStep3 = 0x0010, kStep4 = 0x0040, kClear = 0x0100, kUseLimits = 0x0400;

class SimHome : public ::testing::Test
{
protected:
    void homeWord(quint16 word)
    {
        // Writes the word as four upper-case hex digits to F1, and SET applies it. For example,
        // kStep1 | kUseLimits is 0x401, sent as "IHS XF1,0401".
        f.ask("IHS XF1," + QByteArray::number(word, 16).toUpper().rightJustified(4, '0'));
        f.send("SET X");
    }
    void runUntilIdle(qint64 limitMs)
    {
        // Advances the clock in steps of 100 until X is idle or limitMs has passed, so a search
        // that never ends cannot hang the test.
        for (qint64 t = 0; t < limitMs && ctl.isBusy(Axis::X); t += 100)
            f.clock.advance(100);
    }

    SimFixture f;
    Controller &ctl = *f.ctl;
};

} // namespace

TEST_F(SimHome, AllStepsOffOnlyClearsThePosition)
{
    // PIC 700 at speed value 1000 completes well within 2000 on the clock.
    f.send("SPD 1000,");
    f.send("PIC 700,0");
    f.clock.advance(2000);
    EXPECT_EQ(ctl.position(Axis::X), 700);
    // With no step bit set, HOM ends at once and only zeroes the position.
    f.send("HOM X");
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.position(Axis::X), 0);
}

TEST_F(SimHome, FourStepsFindNearHomeHomeZAndOffset)
{
    homeWord(kStep1 | kStep1Minus | kStep2 | kStep2Minus | kStep3 | kStep4 | kClear);
    f.send("HOM X");
    EXPECT_TRUE(ctl.isHoming(Axis::X));
    EXPECT_EQ(ctl.speed(Axis::X), 10000); // high speed 1000 x 10
    f.clock.advance(2500);
    // Near home (5000 around home) reached at machine 5000 after 2.05 s; now at low speed.
    EXPECT_EQ(ctl.machinePosition(Axis::X), 5000 - 450 * 200 / 1000);
    EXPECT_EQ(ctl.speed(Axis::X), 200);
    runUntilIdle(60000);
    // Home sensor edge at 200, then up to the Z pulse at 1000, then offset 100.
    EXPECT_FALSE(ctl.isHoming(Axis::X));
    EXPECT_EQ(ctl.machinePosition(Axis::X), 1100);
    // kClear makes the logical position 0, although the machine stands at 1100.
    EXPECT_EQ(ctl.position(Axis::X), 0);
    EXPECT_EQ(ctl.errorBits(Axis::X), 0);
}

TEST_F(SimHome, ReversesAtALimitWhenAllowed)
{
    MachineLayout layout;
    layout.limitPlus = 40000;
    ctl.setMachineLayout(Axis::X, layout);
    // Step 1 hits the + limit at 40000; kUseLimits lets the search turn round and end at machine
    // 5000 without an error.
    homeWord(kStep1 | kUseLimits); // step 1 towards +, away from home
    f.send("HOM X");
    runUntilIdle(30000);
    EXPECT_EQ(ctl.errorBits(Axis::X), 0);
    EXPECT_EQ(ctl.machinePosition(Axis::X), 5000);
}

TEST_F(SimHome, LimitWithoutPermissionIsAHomeError)
{
    MachineLayout layout;
    layout.limitPlus = 40000;
    ctl.setMachineLayout(Axis::X, layout);
    homeWord(kStep1);
    f.send("HOM X");
    runUntilIdle(30000);
    // Without kUseLimits the same run stops at the limit, 40000, with ERD X8400.
    EXPECT_EQ(f.askOne("ERD X"), "ERD X8400");
    EXPECT_EQ(ctl.machinePosition(Axis::X), 40000);
}

TEST_F(SimHome, MissingSensorGivesUpWithAHomeError)
{
    MachineLayout layout;
    layout.limitsFitted = false;
    ctl.setMachineLayout(Axis::X, layout);
    homeWord(kStep1);
    f.send("HOM X");
    // With no limits fitted nothing turns the search round. The large bound lets runUntilIdle wait
    // until the controller gives up with error bit 0x80.
    runUntilIdle(20000000);
    EXPECT_EQ(ctl.errorBits(Axis::X), 0x80);
}

TEST_F(SimHome, StopEndsTheSearch)
{
    homeWord(kStep1 | kStep1Minus);
    f.send("HOM X");
    f.clock.advance(100);
    // OGE X ends the search at once and leaves no error bits.
    f.send("OGE X");
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.errorBits(Axis::X), 0);
}

TEST_F(SimHome, StoppingAnExternalSearchEndsItsReport)
{
    homeWord(kStep1 | kStep1Minus);
    ctl.startHomeExternally(Axis::X);
    f.clock.advance(100);
    // An external start raises bit 0x4000 of statusWord2, and a stop clears it.
    ASSERT_EQ(ctl.statusWord2(Axis::X) & 0x4000, 0x4000);
    f.send("OGE X");
    EXPECT_EQ(ctl.statusWord2(Axis::X) & 0x4000, 0);
}

TEST_F(SimHome, ForcedSignalCountsAsFound)
{
    homeWord(kStep1 | kStep1Minus | kClear);
    f.send("HOM X");
    f.clock.advance(100);
    // Forcing Stop0 active counts as the sensor found. Two more on the clock end the search, and
    // kClear zeroes the position.
    ctl.forceInput(Axis::X, AxisInput::Stop0, InputForce::Active);
    f.clock.advance(2);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.position(Axis::X), 0);
}

TEST_F(SimHome, ExternalAndPowerOnStartsAreReported)
{
    homeWord(kStep1 | kStep1Minus | kClear);
    ctl.startHomeExternally(Axis::X);
    // The second INR word sits at characters 11 to 14. It reads 7F3F during the external search
    // and 3F3F after it, a difference of bit 0x4000.
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "7F3F");
    runUntilIdle(10000);
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "3F3F");

    f.ask("IHS XE4,6000"); // power-on home search
    f.send("SET X");
    f.send("PIC 30000,0");
    f.clock.advance(5000);
    // The E4 value 6000, applied by SET, makes powerCycle start a search, which reports 0x4000 in
    // statusWord2.
    ctl.powerCycle();
    EXPECT_TRUE(ctl.isHoming(Axis::X));
    EXPECT_EQ(ctl.statusWord2(Axis::X) & 0x4000, 0x4000);
}

TEST_F(SimHome, HomeInAProgramWithBothAxes)
{
    ctl.setRegisterValue(Axis::X, 0, 0xF1000000u); // HOM, end pulse, both axes
    ctl.setRegisterValue(Axis::X, 1, 0xDF000000u);
    f.send("PIC 300,-400");
    f.clock.advance(5000);
    f.send("PRG X00");
    f.clock.advance(5);
    EXPECT_EQ(ctl.position(Axis::X), 0);
    EXPECT_EQ(ctl.position(Axis::Y), 0);
    // X's Out0 is bit 0x001 and Y's Out0 is bit 0x100, so 0x101 means both end pulses fired.
    EXPECT_EQ(ctl.outputs() & 0x101, 0x101) << "end pulses on both Out0";
}
