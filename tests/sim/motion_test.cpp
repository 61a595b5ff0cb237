// Manual motion on the virtual clock: jog, preset, speed change, stop, clear, limits.
#include "sim_fixture.h"

#include <gtest/gtest.h>

using namespace klxsim;

namespace {

class SimMotion : public ::testing::Test
{
protected:
    SimFixture f;
    Controller &ctl = *f.ctl;
};

} // namespace

TEST_F(SimMotion, JogRunsAtSpeedValueTimesMultiplier)
{
    f.send("SPD 100,");
    f.send("JOG X");
    const qint32 start = ctl.position(Axis::X);
    f.clock.advance(1000);
    // Multiplier 10: speed value 100 is 1000 pulses per second.
    EXPECT_EQ(ctl.position(Axis::X) - start, 1000);
    EXPECT_EQ(ctl.speed(Axis::X), 1000);
    // SPD reports actual pulses per second as eight decimal digits: 1000 for X, 0 for idle Y.
    EXPECT_EQ(f.askOne("SPD"), "SPD 00001000,00000000");
    f.send("JOG -Y");
    f.clock.advance(500);
    // Half a second at 100 pulses per second in the minus direction gives -50.
    EXPECT_EQ(ctl.position(Axis::Y), -50); // default speed: drive speed 1 = 10 x 10
}

TEST_F(SimMotion, PresetMoveEndsExactlyAndClearsDriveBit)
{
    f.send("SPD 8000,");
    // SPD 8000 gives 80000 pulses per second, so 12345 pulses take about 154 and 1000 on the clock
    // is ample. Drive bit 0x0800 in the first INR word is set during the move.
    f.send("PIC -12345,0");
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    EXPECT_EQ(f.askOne("INR X").mid(5, 4).toUInt(nullptr, 16) & 0x0800, 0x0800u);
    f.clock.advance(1000);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.position(Axis::X), -12345);
    // -12345 in 32-bit two's complement is FFFFCFC7.
    EXPECT_EQ(f.askOne("POS"), "POS FFFFCFC7,00000000");
    EXPECT_EQ(f.askOne("INR X").mid(5, 4).toUInt(nullptr, 16) & 0x0800, 0u);
}

TEST_F(SimMotion, BothAxesInOneCommand)
{
    f.send("SPD 100,200");
    f.send("PIC -1000,2000");
    // Speeds 100 and 200 become 1000 and 2000 pulses per second, so each target takes one second
    // and 2000 covers both.
    f.clock.advance(2000);
    EXPECT_EQ(ctl.position(Axis::X), -1000);
    EXPECT_EQ(ctl.position(Axis::Y), 2000);
    f.send("JOG X-Y");
    // JOG X-Y drives X plus and Y minus from one command, and STO XY then stops both at once.
    f.clock.advance(100);
    EXPECT_GT(ctl.position(Axis::X), -1000);
    EXPECT_LT(ctl.position(Axis::Y), 2000);
    f.send("STO XY");
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_FALSE(ctl.isBusy(Axis::Y));
}

TEST_F(SimMotion, SpeedChangeWhileDriving)
{
    f.send("SPD 100,");
    f.send("JOG X");
    f.clock.advance(100);
    f.send("SPD 1000,");
    // The new speed value reaches the running jog at once: 1000 times 10 gives 10000 pulses per
    // second, so 1000 pulses in 100.
    EXPECT_EQ(ctl.speed(Axis::X), 10000);
    const qint32 before = ctl.position(Axis::X);
    f.clock.advance(100);
    EXPECT_EQ(ctl.position(Axis::X) - before, 1000);
}

TEST_F(SimMotion, StopClearAndBusyAxisRefusesANewDrive)
{
    f.send("JOG X");
    f.send("PIC 5000,0"); // ignored: X already drives
    f.clock.advance(100);
    f.send("STO X");
    const qint32 stopped = ctl.position(Axis::X);
    f.clock.advance(100);
    EXPECT_EQ(ctl.position(Axis::X), stopped);
    // At the default 100 pulses per second the jog covers about 10 in 100, far below 200, so the
    // ignored PIC 5000 never took over.
    EXPECT_LT(stopped, 200);
    f.send("CLL X");
    EXPECT_EQ(ctl.position(Axis::X), 0);
}

TEST_F(SimMotion, PositionIsA32BitCounter)
{
    MachineLayout layout;
    layout.limitsFitted = false;
    ctl.setMachineLayout(Axis::X, layout);
    // Raising register 0x73 to 500 makes SPD 8000 mean 4,000,000 pulses per second once SET
    // applies it.
    ctl.setRegisterValue(Axis::X, 0x73, 500); // multiplier 500
    f.send("SET X");
    f.send("SPD 8000,");
    f.send("JOG X");
    // 4,000,000 pulses per second: past 2^31 after about 537 s.
    f.clock.advance(540000);
    EXPECT_LT(ctl.position(Axis::X), 0);
    // The position counter wraps negative while machinePosition keeps counting, yet their low 32
    // bits agree after subtracting startPosition.
    EXPECT_EQ(quint32(ctl.position(Axis::X)),
              quint32(ctl.machinePosition(Axis::X) - layout.startPosition));
}

TEST_F(SimMotion, SoftLimitsOnlyWhenEnabled)
{
    f.ask("IXS X7A,00000064"); // + limit 100
    f.ask("IXS X7B,FFFFFF9C"); // - limit -100
    f.send("SET X");
    f.send("SPD 100,");
    f.send("PIC 500,0");
    f.clock.advance(1000);
    EXPECT_EQ(ctl.position(Axis::X), 500) << "software limit is off by default";
    f.send("CLL X");
    // With the E4 value 0000 the limits apply: PIC 500 stops at +100 with ERD X0100, and later a
    // minus jog stops at -100 with ERD X0200.
    f.ask("IHS XE4,0000"); // software limit on
    f.send("SET X");
    f.send("PIC 500,0");
    f.clock.advance(1000);
    EXPECT_EQ(ctl.position(Axis::X), 100);
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0100");
    f.send("JOG X"); // still at the limit: refused
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    // RST clears the error but leaves the position at 100; the minus jog then runs until the -
    // limit.
    f.send("RST");
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0000");
    f.send("JOG -X");
    f.clock.advance(3000);
    EXPECT_EQ(ctl.position(Axis::X), -100);
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0200");
}

TEST_F(SimMotion, SafetyInputsStopTheAxisWithTheirErrors)
{
    struct Case
    {
        AxisInput input;
        QByteArray jog;
        quint8 bit;
    };
    const Case cases[] = {
        {AxisInput::LimitPlus, "JOG Y", 0x04},
        {AxisInput::LimitMinus, "JOG -Y", 0x08},
        {AxisInput::Emg, "JOG Y", 0x20},
    };
    // Each case jogs Y, forces one input and expects its error bit. The input returns to Auto, and
    // RST clears the error before the next case.
    for (const Case &c : cases) {
        f.send("RST");
        f.send(c.jog);
        f.clock.advance(50);
        EXPECT_TRUE(ctl.isBusy(Axis::Y));
        ctl.forceInput(Axis::Y, c.input, InputForce::Active);
        f.clock.advance(2);
        EXPECT_FALSE(ctl.isBusy(Axis::Y)) << int(c.input);
        EXPECT_EQ(ctl.errorBits(Axis::Y), c.bit);
        ctl.forceInput(Axis::Y, c.input, InputForce::Auto);
    }
}

TEST_F(SimMotion, AlarmCountsOnlyWhenEnabled)
{
    // An active alarm input is ignored until the E4 value 2010 enables it. Then JOG is refused
    // with error 0x10, and RST cannot clear it while the alarm stays active.
    ctl.forceInput(Axis::X, AxisInput::Alarm, InputForce::Active);
    f.send("JOG X");
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    f.send("STO X");
    f.ask("IHS XE4,2010"); // servo alarm enabled
    f.send("SET X");
    f.send("JOG X");
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.errorBits(Axis::X), 0x10);
    f.send("RST"); // the alarm is still active: the error comes back
    EXPECT_EQ(ctl.errorBits(Axis::X), 0x10);
}

TEST_F(SimMotion, HardLimitOfTheMachineStopsAtItsEdge)
{
    MachineLayout layout;
    layout.startPosition = 0;
    layout.limitPlus = 3000;
    // The machine limit sits 3000 from the start. At 80000 pulses per second the jog would pass it
    // in about 37.5, but X halts exactly on it with error 0x04 and LimitPlus active.
    ctl.setMachineLayout(Axis::X, layout);
    f.send("SPD 8000,");
    f.send("JOG X");
    f.clock.advance(1000);
    EXPECT_EQ(ctl.machinePosition(Axis::X), 3000);
    EXPECT_EQ(ctl.errorBits(Axis::X), 0x04);
    EXPECT_TRUE(ctl.inputActive(Axis::X, AxisInput::LimitPlus));
}

TEST_F(SimMotion, AccelerationRampsUpAndPresetStillEndsOnTarget)
{
    ctl.setAcceleration(true);
    f.send("SPD 8000,");
    f.send("PIC 100000,0");
    f.clock.advance(100);
    const int early = ctl.speed(Axis::X);
    // With acceleration on, the speed after 100 sits between 500 and the full 80000, yet the
    // preset still ends exactly on 100000.
    EXPECT_GT(early, 500);
    EXPECT_LT(early, 80000);
    f.clock.advance(10000);
    EXPECT_EQ(ctl.position(Axis::X), 100000);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
}

TEST_F(SimMotion, OneAxisModelHasNoYDrive)
{
    // The test expects the QT830K fixture to take single-value commands for X and to leave Y
    // unmoved by JOG Y.
    SimFixture one(Model::QT830K);
    one.send("SPD 100");
    one.send("PIC -1000");
    one.send("JOG Y");
    one.clock.advance(2000);
    EXPECT_EQ(one.ctl->position(Axis::X), -1000);
    EXPECT_EQ(one.ctl->position(Axis::Y), 0);
}
