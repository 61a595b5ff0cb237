// Program execution from the register words, on the virtual clock.
#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace klxsim;

namespace {

// Register words as the host encodes them.
quint32 inc(qint32 pulses, int speed = 3, int timer = 0, bool endP = false, bool both = false)
{
    // Packs a move word: bit 30 for both axes, bit 29 for the end pulse, the timer from bit 27,
    // speed minus one at bit 25, and the low 24 bits of pulses, so negatives are stored as 24-bit
    // two's complement. For example, inc(1000) is 0x04000000 | 0x3E8 = 0x040003E8.
    return (both ? 0x40000000u : 0) | (endP ? 0x20000000u : 0) | quint32(timer) << 27 |
           quint32(speed - 1) << 25 | (quint32(pulses) & 0xFFFFFFu);
}
quint32 absw(qint32 pulses, int speed = 3)
{
    // The same word with bit 24 set, which these tests use as the absolute form.
    return inc(pulses, speed) | 0x01000000u;
}
constexpr quint32 kNop = 0xC0000000u;
constexpr quint32 kRpe = 0xC7000000u;
constexpr quint32 kEnd = 0xDF000000u;
constexpr quint32 kEmpty = 0xFFFFFFFFu;
quint32 rep(int n)
{
    // The repeat count goes from bit 16 upward.
    return 0xC6000000u | quint32(n) << 16;
}
quint32 tim(int ms)
{
    return 0xC8000000u | quint32(ms);
}
quint32 jmp(int reg)
{
    return 0xC5000000u | quint32(reg);
}
quint32 ijp(int input, int reg)
{
    return 0xC2000000u | quint32(input) << 16 | quint32(reg);
}
quint32 out(int output, int state)
{
    // The output number goes at bit 16 and its state at bit 23.
    return 0xC3000000u | quint32(output) << 16 | quint32(state) << 23;
}
quint32 otp(int output, int width)
{
    return 0xC4000000u | quint32(output) << 16 | quint32(width);
}

class SimProgram : public ::testing::Test
{
protected:
    void load(Axis axis, std::initializer_list<quint32> words)
    {
        // Writes the words into consecutive registers starting at 0.
        int reg = 0;
        for (quint32 w : words)
            ctl.setRegisterValue(axis, reg++, w);
    }
    // X's Out0 is output bit 0x1 and Y's Out0 is 0x100.
    bool out0(Axis axis) const { return ctl.outputs() & (axis == Axis::X ? 0x1 : 0x100); }
    quint16 inr1(Axis axis)
    {
        // Reads the first INR word, characters 5 to 8, as hex.
        return quint16(f.askOne(axis == Axis::X ? "INR X" : "INR Y").mid(5, 4).toUInt(nullptr, 16));
    }

    SimFixture f;
    Controller &ctl = *f.ctl;
};

} // namespace

TEST_F(SimProgram, LoopOfMovesOnBothAxesWithIdcFollowing)
{
    // X repeats +1000 and -500 three times, ending at 1500. Y goes to absolute -2000, then adds
    // 300 twice, ending at -1400, so POS reads 000005DC,FFFFFA88.
    load(Axis::X, {rep(3), inc(1000), inc(-500), kRpe, kEnd});
    load(Axis::Y, {absw(-2000), rep(2), inc(300), kRpe, kEnd});
    f.send("PRG XY00");
    QList<QByteArray> seen;
    for (int i = 0; i < 100 && ctl.isBusy(Axis::X); ++i) {
        const QByteArray idc = f.askOne("IDC X");
        // Only changes are recorded, so registers 01 and 02 alternate three times before 04, the
        // end word.
        if (seen.isEmpty() || seen.last() != idc)
            seen.append(idc);
    }
    seen.append(f.askOne("IDC X"));
    EXPECT_EQ(seen, (QList<QByteArray>{"IDC X01", "IDC X02", "IDC X01", "IDC X02", "IDC X01",
                                       "IDC X02", "IDC X04"}));
    f.clock.advance(1000);
    EXPECT_EQ(ctl.position(Axis::X), 1500);
    EXPECT_EQ(ctl.position(Axis::Y), -1400);
    EXPECT_EQ(f.askOne("POS"), "POS 000005DC,FFFFFA88");
    EXPECT_EQ(ctl.programState(Axis::X), ProgramState::Idle);
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0000");
}

TEST_F(SimProgram, TimerWaitsThenOutputSwitches)
{
    load(Axis::X, {tim(250), out(0, 1), kEnd});
    f.send("PRG X00");
    // The 250 timer holds the program: at 200 it is still busy with Out0 low; at 260 it is done
    // with Out0 high and bit 0x2000 set in the first INR word.
    f.clock.advance(200);
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    EXPECT_FALSE(out0(Axis::X));
    f.clock.advance(60);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_TRUE(out0(Axis::X));
    EXPECT_EQ(inr1(Axis::X) & 0x2000, 0x2000);
}

TEST_F(SimProgram, InputJumpWaitsForTheInput)
{
    // ijp(20, 3) jumps to register 3 once input 20 is on; until then jmp(0) loops back. Output 10
    // then lights Y's Out0, and IDC shows register 4.
    load(Axis::X, {ijp(20, 3), jmp(0), kEnd, out(10, 1), kEnd});
    f.send("PRG X00");
    f.clock.advance(500);
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    ctl.setCn3Input(Cn3Input::Home, true);
    // Setting CN3 Home turns the second INR word from 3F3F to 3F3E.
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "3F3E");
    f.clock.advance(20);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_TRUE(out0(Axis::Y));
    EXPECT_EQ(f.askOne("IDC X"), "IDC X04");
}

TEST_F(SimProgram, InputNumbersReachAxisSensors)
{
    load(Axis::X, {ijp(12, 2), kEnd, out(0, 1), kEnd});
    // Input 12 is read from Y's Stop2, so forcing it makes the jump to register 2 switch X's Out0
    // on.
    ctl.forceInput(Axis::Y, AxisInput::Stop2, InputForce::Active);
    f.send("PRG X00");
    f.clock.advance(20);
    EXPECT_TRUE(out0(Axis::X));
}

TEST_F(SimProgram, StepRunsOneRegister)
{
    load(Axis::X, {inc(1000), inc(2000), kEnd});
    // PST runs only the named register and then halts: 1000 after the first step, 3000 after the
    // second.
    f.send("PST X00");
    EXPECT_EQ(ctl.programState(Axis::X), ProgramState::Stepping);
    f.clock.advance(300);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.position(Axis::X), 1000);
    f.send("PST X01");
    f.clock.advance(300);
    EXPECT_EQ(ctl.position(Axis::X), 3000);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
}

TEST_F(SimProgram, PauseHoldsTheMoveAndResumeFinishesIt)
{
    load(Axis::X, {inc(10000), kEnd});
    f.send("PRG X00");
    f.clock.advance(300);
    f.send("PSP X");
    const qint32 held = ctl.position(Axis::X);
    EXPECT_GT(held, 2000);
    // After 300 more than 2000 pulses are done. PSP freezes the position and sets 0x1000 next to
    // drive bit 0x0800, and PRS clears 0x1000 again.
    EXPECT_EQ(inr1(Axis::X) & 0x1800, 0x1800) << "paused and still counted as driving";
    f.clock.advance(500);
    EXPECT_EQ(ctl.position(Axis::X), held);
    f.send("PRS X");
    EXPECT_EQ(inr1(Axis::X) & 0x1000, 0);
    f.clock.advance(1500);
    EXPECT_EQ(ctl.position(Axis::X), 10000);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
}

TEST_F(SimProgram, EndStopsTheProgram)
{
    load(Axis::Y, {inc(100000), kEnd});
    f.send("PRG Y00");
    f.clock.advance(100);
    // EDP stops the program mid-move, short of 100000.
    f.send("EDP Y");
    f.clock.advance(10);
    EXPECT_FALSE(ctl.isBusy(Axis::Y));
    EXPECT_LT(ctl.position(Axis::Y), 100000);
}

TEST_F(SimProgram, InvalidWordsStopWithAProgramErrorNamingTheRegister)
{
    struct Case
    {
        QList<quint32> words;
        QByteArray erd;
    };
    // Each row runs from register 0 after RST, and the ERD's last byte is 0x80 plus the failing
    // register. kEmpty at 1 gives 81, rep(0) at 2 gives 82, and 0x80000000 at 3 gives 83. The
    // remaining rows fail at register 0.
    const Case cases[] = {
        {{kNop, kEmpty}, "ERD X4081"}, {{kNop, kNop, rep(0)}, "ERD X4082"},
        {{kRpe}, "ERD X4080"},         {{kNop, kNop, kNop, 0x80000000u}, "ERD X4083"},
        {{ijp(5, 0)}, "ERD X4080"},    {{out(1, 1)}, "ERD X4080"},
        {{jmp(64)}, "ERD X4080"},
    };
    for (const Case &c : cases) {
        f.send("RST");
        for (int r = 0; r < c.words.size(); ++r)
            ctl.setRegisterValue(Axis::X, r, c.words[r]);
        f.send("PRG X00");
        f.clock.advance(20);
        EXPECT_EQ(f.askOne("ERD X"), c.erd);
        EXPECT_FALSE(ctl.isBusy(Axis::X));
    }
}

TEST_F(SimProgram, RunningOffTheLastRegisterEnds)
{
    // A NOP in the last register, with nothing after it, ends without an error.
    ctl.setRegisterValue(Axis::X, 63, kNop);
    f.send("PRG X63");
    f.clock.advance(10);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_EQ(ctl.errorBits(Axis::X), 0);
}

TEST_F(SimProgram, BothFlagMovesYWithX)
{
    // The both flag starts Y's program as well. X reaches 1000 first but stays busy until Y
    // reaches -3000.
    load(Axis::X, {inc(1000, 3, 0, false, true), kEnd});
    load(Axis::Y, {inc(-3000), kEnd});
    f.send("PRG X00");
    f.clock.advance(150);
    EXPECT_TRUE(ctl.isBusy(Axis::Y));
    EXPECT_EQ(ctl.position(Axis::X), 1000);
    EXPECT_TRUE(ctl.isBusy(Axis::X)) << "X waits for Y";
    f.clock.advance(300);
    EXPECT_EQ(ctl.position(Axis::Y), -3000);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
    EXPECT_FALSE(ctl.isBusy(Axis::Y));
}

TEST_F(SimProgram, PostTimerAndEndPulse)
{
    // Post timer 3 = 1000 ms; end pulse width 100 ms on Out0.
    load(Axis::X, {inc(100, 4, 3, true), kEnd});
    // The move ends within 20 and Out0 goes high. The pulse is over by 220, and the 1000 post
    // timer keeps the program busy until it ends by 1120.
    f.send("PRG X00");
    f.clock.advance(20);
    EXPECT_EQ(ctl.position(Axis::X), 100);
    EXPECT_TRUE(out0(Axis::X));
    f.clock.advance(200);
    EXPECT_FALSE(out0(Axis::X));
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    f.clock.advance(900);
    EXPECT_FALSE(ctl.isBusy(Axis::X));
}

TEST_F(SimProgram, OutputPulseHoldsTheProgram)
{
    // otp(0, 50) holds the program for the pulse: busy with Out0 high at 30, both off at 70.
    load(Axis::X, {otp(0, 50), kEnd});
    f.send("PRG X00");
    f.clock.advance(30);
    EXPECT_TRUE(out0(Axis::X));
    EXPECT_TRUE(ctl.isBusy(Axis::X));
    f.clock.advance(40);
    EXPECT_FALSE(out0(Axis::X));
    EXPECT_FALSE(ctl.isBusy(Axis::X));
}

TEST_F(SimProgram, SoftLimitInAProgramNamesTheRegister)
{
    // This sets the soft + limit to 1000 and enables it, so absw(5000) in register 1 stops at 1000
    // with ERD X0181.
    f.ask("IXS X7A,000003E8");
    f.ask("IHS XE4,0000");
    f.send("SET X");
    load(Axis::X, {kNop, absw(5000), kEnd});
    f.send("PRG X00");
    f.clock.advance(1000);
    EXPECT_EQ(f.askOne("ERD X"), "ERD X0181");
    EXPECT_EQ(ctl.position(Axis::X), 1000);
}

TEST_F(SimProgram, ExternalStartIsReportedUntilTheProgramEnds)
{
    load(Axis::X, {tim(100), kEnd});
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "3F3F");
    ctl.startProgramExternally(Axis::X, 0);
    // An external start raises 0x8000 in the second INR word, 3F3F to BF3F, until the 100 timer
    // ends. A start by PRG from the host leaves it clear.
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "BF3F");
    f.clock.advance(150);
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "3F3F");
    f.send("PRG X00"); // started by the host: not reported
    EXPECT_EQ(f.askOne("INR X").mid(11, 4), "3F3F");
}

TEST_F(SimProgram, PowerOnProgramStart)
{
    load(Axis::X, {inc(500), kEnd});
    // With the E4 value A000, powerCycle starts the program, reporting 0x8000 in statusWord2 until
    // the 500-pulse move ends.
    f.ask("IHS XE4,A000");
    f.send("SET X");
    ctl.powerCycle();
    EXPECT_EQ(ctl.programState(Axis::X), ProgramState::Running);
    EXPECT_EQ(ctl.statusWord2(Axis::X) & 0x8000, 0x8000);
    f.clock.advance(200);
    EXPECT_EQ(ctl.position(Axis::X), 500);
    EXPECT_EQ(ctl.statusWord2(Axis::X) & 0x8000, 0);
}
