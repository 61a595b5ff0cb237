// The dry run on its own: programs given as register words, times on the virtual clock.
#include "dryrun/dry_run.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

using namespace klx;

namespace {

// Register words as a download writes them.
quint32 inc(qint32 pulses, int speed = 1, int timer = 0, bool both = false)
{
    return (both ? 0x40000000u : 0) | quint32(timer) << 27 | quint32(speed - 1) << 25 |
           (quint32(pulses) & 0xFFFFFFu);
}
quint32 absw(qint32 pulses, int speed = 1, int timer = 0)
{
    return inc(pulses, speed, timer) | 0x01000000u;
}
constexpr quint32 kNop = 0xC0000000u;
constexpr quint32 kRpe = 0xC7000000u;
constexpr quint32 kEnd = 0xDF000000u;
quint32 rep(int n)
{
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

// Speed multiplier 10; drive speed 1 = 100 (1000 pulses/s), drive speed 2 = 50 (500
// pulses/s); post timer 1 = 20 ms; software limits off unless a test sets them.
DryRunAxisCode axisCode(std::initializer_list<quint32> program)
{
    DryRunAxisCode code;
    code.program.fill(0xFFFFFFFFu);
    int reg = 0;
    for (quint32 w : program)
        code.program[reg++] = w;
    code.params = {0x00002000u, 10u,  0x01900190u, 100u << 16 | 50u, 1000u << 16 | 50u, 0x03E81F40u,
                   0x010A0014u, 100u, 0x007FFFFFu, 0xFF800000u,      100u << 16 | 20u,  0x006403E8u,
                   1000u,       1000u};
    return code;
}

DryRunSetup setupX(std::initializer_list<quint32> program)
{
    DryRunSetup s;
    s.axes[0] = axisCode(program);
    s.axes[1] = axisCode({});
    return s;
}

bool hasSample(const DryRunResult &r, qint64 ms, qint32 x, qint32 y = 0)
{
    for (const DryRunSample &s : r.samples) {
        if (s.ms == ms)
            return s.position[0] == x && s.position[1] == y;
    }
    return false;
}

bool visits(const DryRunResult &r, int axis, int reg)
{
    for (const DryRunSample &s : r.samples) {
        if (s.reg[axis] == reg)
            return true;
    }
    return false;
}

// Every register takes one millisecond to execute; a move then takes pulses x 1000 / speed
// ms, a post timer or TIM its milliseconds.
TEST(DryRun, LoopAndJumpGiveThePathAndTheTime)
{
    const DryRunResult r = runDryRun(setupX({
        rep(3),        // 0: 1 ms
        inc(1000),     // 1: 1 + 1000 ms at 1000 pulses/s
        kRpe,          // 2: 1 ms; registers 1-2 three times: 3 x 1002 ms
        jmp(6),        // 3: 1 ms
        inc(5000),     // 4: jumped over
        kEnd,          // 5
        absw(0, 2, 1), // 6: 1 + 3000 pulses at 500/s (6000 ms) + post timer 20 ms
        kEnd,          // 7: 1 ms
    }));
    EXPECT_EQ(r.totalMs, 1 + 3 * 1002 + 1 + 6021 + 1);
    EXPECT_TRUE(r.warnings.isEmpty());
    EXPECT_EQ(r.executed[0], 1 + 3 * 2 + 1 + 1 + 1);
    // The turning points: each loop pass ends 1002 ms after the one before; the ABS move
    // back to 0 starts at 3009 and ends 6000 ms later.
    EXPECT_TRUE(hasSample(r, 1002, 1000));
    EXPECT_TRUE(hasSample(r, 2004, 2000));
    EXPECT_TRUE(hasSample(r, 3006, 3000));
    EXPECT_TRUE(hasSample(r, 3009, 3000));
    EXPECT_TRUE(hasSample(r, 9009, 0));
    EXPECT_EQ(r.samples.first(), (DryRunSample{0, {0, 0}, {0, -1}}));
    EXPECT_EQ(r.samples.last(), (DryRunSample{r.totalMs, {0, 0}, {-1, -1}}));
    EXPECT_FALSE(visits(r, 0, 4));
    EXPECT_FALSE(visits(r, 0, 5));
    for (qsizetype i = 1; i < r.samples.size(); ++i)
        EXPECT_LT(r.samples[i - 1].ms, r.samples[i].ms);
}

TEST(DryRun, TwoAxes)
{
    // Both: Y moves to its own register's target at its own speed along with X, and the
    // register ends when the longer move does (Y: 2000 pulses at 500/s).
    DryRunSetup both = setupX({inc(1000, 1, 0, true), kEnd});
    both.axes[1] = axisCode({inc(2000, 2), kEnd});
    DryRunResult r = runDryRun(both);
    EXPECT_EQ(r.totalMs, 1 + 4000 + 1);
    EXPECT_TRUE(hasSample(r, 1001, 1000, 500)); // X arrives; Y is half way
    EXPECT_TRUE(hasSample(r, 4001, 1000, 2000));

    // Each axis runs its own program; the run ends with the later one.
    DryRunSetup own = setupX({inc(1000), kEnd});
    own.axes[1] = axisCode({tim(500), inc(-500, 2), kEnd});
    own.run = {true, true};
    r = runDryRun(own);
    EXPECT_EQ(r.totalMs, (1 + 500) + (1 + 1000) + 1);
    // X arrives at 1001; Y, moving since 503 at half a pulse a millisecond, is at -249.
    EXPECT_TRUE(hasSample(r, 1001, 1000, -249));
    EXPECT_TRUE(hasSample(r, 1502, 1000, -500));
    EXPECT_EQ(r.executed, (std::array<int, 2>{2, 3}));
}

TEST(DryRun, StartsFromTheChosenRegisterAndPosition)
{
    DryRunSetup s = setupX({inc(100), kEnd, absw(300), kEnd});
    s.fromRegister = 2;
    s.startPosition = {500, 7};
    const DryRunResult r = runDryRun(s);
    EXPECT_EQ(r.totalMs, 1 + 200 + 1);
    EXPECT_TRUE(hasSample(r, 201, 300, 7));
    EXPECT_FALSE(visits(r, 0, 0));
}

TEST(DryRun, EndlessLoopsAreCutAtTheBound)
{
    DryRunSetup self = setupX({kNop, jmp(1)});
    self.registerLimit = 500;
    DryRunResult r = runDryRun(self);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].issue, DryRunIssue::Cut);
    EXPECT_EQ(std::tie(r.warnings[0].reg, r.warnings[0].toReg), std::make_tuple(1, 1));
    EXPECT_EQ(r.totalMs, 500);
    EXPECT_EQ(r.samples.last().reg[0], -1);

    // A loop that moves is cut by the time bound: 10 pulses and a jump take 12 ms a pass,
    // 1000 passes in 12 s.
    DryRunSetup moving = setupX({kNop, inc(10), jmp(1)});
    moving.timeLimitMs = 12000;
    r = runDryRun(moving);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].issue, DryRunIssue::Cut);
    EXPECT_EQ(std::tie(r.warnings[0].reg, r.warnings[0].toReg), std::make_tuple(1, 2));
    EXPECT_EQ(r.totalMs, 12000);
    EXPECT_NEAR(r.samples.last().position[0], 10000, 10);

    // One move that outlasts the bound is no loop: cut while its register runs.
    DryRunSetup longMove = setupX({kNop, inc(100000)});
    longMove.timeLimitMs = 5000;
    r = runDryRun(longMove);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].issue, DryRunIssue::CutWhileRunning);
    EXPECT_EQ(std::tie(r.warnings[0].reg, r.warnings[0].toReg), std::make_tuple(1, -1));
}

TEST(DryRun, EmptyRegistersAndRefusedWordsAreReported)
{
    struct Case
    {
        const char *name;
        std::initializer_list<quint32> program;
        DryRunIssue issue;
        int reg;
        int toReg;
    };
    const Case cases[] = {
        {"jump", {jmp(5)}, DryRunIssue::EmptyRegister, 0, 5},
        {"falls through", {kNop, inc(10)}, DryRunIssue::EmptyRegister, 1, 2},
        {"starts empty", {}, DryRunIssue::EmptyRegister, -1, 0},
        {"loop end without loop", {kRpe}, DryRunIssue::ProgramError, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DryRunResult r = runDryRun(setupX(c.program));
        ASSERT_EQ(r.warnings.size(), 1);
        EXPECT_EQ(r.warnings[0].issue, c.issue);
        EXPECT_EQ(r.warnings[0].reg, c.reg);
        EXPECT_EQ(r.warnings[0].toReg, c.toReg);
    }
}

TEST(DryRun, SoftLimitStopsThePath)
{
    DryRunSetup s = setupX({inc(1000), kEnd});
    s.axes[0].params[0] = 0;       // software limits on
    s.axes[0].params[8] = 400;     // +
    s.axes[0].params[9] = 0u - 50; // -
    const DryRunResult r = runDryRun(s);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].issue, DryRunIssue::SoftLimitPlus);
    EXPECT_EQ(r.warnings[0].reg, 0);
    EXPECT_EQ(r.warnings[0].position, 400);
    EXPECT_EQ(r.samples.last().position[0], 400);
}

TEST(DryRun, LimitValuesPassedWhileTheLimitsAreOffAreReported)
{
    // Limits off (the fixture's mode word); - at -300: the INC -1000 at 1000 pulses/s from
    // 1 ms on passes it 300 ms after it starts moving, then comes back inside.
    DryRunSetup s = setupX({kNop, inc(-1000), inc(2000), kEnd});
    s.axes[0].params[8] = 5000;
    s.axes[0].params[9] = 0u - 300;
    const DryRunResult r = runDryRun(s);
    EXPECT_EQ(r.totalMs, 1 + 1001 + 2001 + 1);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings[0].issue, DryRunIssue::PassesLimitMinus);
    EXPECT_EQ(r.warnings[0].reg, 1);
    EXPECT_EQ(r.warnings[0].position, -300);
    EXPECT_EQ(r.warnings[0].ms, 2 + 300);
}

TEST(DryRun, InputsAreSetBeforehandOrAskedWhenReached)
{
    // Input 21 (the strobe) active: to register 3 and down; inactive: on and up.
    const auto program = {ijp(21, 3), inc(100), kEnd, inc(-100), kEnd};
    DryRunSetup preset = setupX(program);
    preset.inputs.insert(21, false);
    preset.askInput = [](int, int, int) -> std::optional<bool> {
        ADD_FAILURE() << "asked for a preset input";
        return true;
    };
    DryRunResult r = runDryRun(preset);
    EXPECT_EQ(r.samples.last().position[0], 100);
    EXPECT_TRUE(r.inputsAsked.isEmpty());

    DryRunSetup asked = setupX(program);
    QList<std::tuple<int, int, int>> questions;
    asked.askInput = [&](int axis, int reg, int input) -> std::optional<bool> {
        questions.append({axis, reg, input});
        return true;
    };
    r = runDryRun(asked);
    EXPECT_EQ(r.samples.last().position[0], -100);
    EXPECT_EQ(questions, (QList<std::tuple<int, int, int>>{{0, 0, 21}}));
}

} // namespace
