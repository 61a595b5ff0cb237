// The dry run of the program table: words and parameters as a download writes them, the
// report, the segments of the pictures and the path as CSV.
#include "operation/dry_run_csv.h"
#include "operation/dry_run_input.h"
#include "operation/dry_run_report.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace klx {
namespace {

RegisterFields fields(const QStringList &texts)
{
    RegisterFields f;
    for (int i = 0; i < texts.size(); ++i)
        f[i] = texts.at(i);
    return f;
}

// 10 pulses a unit; speed multiplier 10, drive speed 1 = 100 (1000 pulses/s), drive speed
// 2 = 50 (500 pulses/s), post timer 1 = 20 ms.
class DryRunTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setUp(true);
        for (int a = 0; a < 2; ++a) {
            params.ParamTable[0][a] = 10;
            params.ParamTable[4][a] = 100;
            params.ParamTable[5][a] = 50;
            params.ParamTable[8][a] = 20;
            params.ParamTable[17][a] = 10;
            params.ParamTable[18][a] = 1;
        }
        const QList<QStringList> x = {
            {"REP", "2"}, {"INC", "50", "1", "0", "0", "0"}, // 500 pulses: 500 ms
            {"RPE"},      {"JMP", "5"},
            {"END"},      {"ABS", "0", "2", "1", "0", "0"}, // back 1000 pulses at 500/s, then 20 ms
            {"END"},
        };
        for (int r = 0; r < x.size(); ++r)
            table.setRegisterFields(AxisX, r, fields(x[r]));
        table.setRegisterFields(AxisY, 0, fields({"INC", "-20", "2", "0", "0"})); // 400 ms
        table.setRegisterFields(AxisY, 1, fields({"END"}));
    }

    DryRunResult run(int from = 0) { return runDryRun(dryRunSetup(table, params, true, from)); }

    static bool hasSample(const DryRunResult &r, qint64 ms, qint32 x, qint32 y)
    {
        for (const DryRunSample &s : r.samples) {
            if (s.ms == ms)
                return s.position == std::array<qint32, 2>{x, y};
        }
        return false;
    }

    ProgramTable table;
    ParamSet params;
};

TEST_F(DryRunTable, RunsBothAxesWithTheirSpeedsAndLeavesTheTableAlone)
{
    const QString before = table.blockText({1, 64, 1, 11});
    const DryRunResult r = run();
    // X: REP 1 + 2 x (1 + 500 + 1) + JMP 1 + ABS (1 + 2000 + 20) + END 1; Y ends at 402.
    EXPECT_EQ(r.totalMs, 1 + 2 * 502 + 1 + 2021 + 1);
    EXPECT_TRUE(hasSample(r, 401, 399, -200)); // Y arrives at its 200 pulses
    EXPECT_TRUE(hasSample(r, 502, 500, -200));
    EXPECT_TRUE(hasSample(r, 1004, 1000, -200));
    EXPECT_TRUE(hasSample(r, 3007, 0, -200));
    QList<int> labels;
    for (const DryRunSegment &s : dryRunSegments(r))
        labels << s.reg;
    EXPECT_EQ(labels, (QList<int>{1, 1, 5}));
    EXPECT_EQ(
        dryRunReport(r, table, params),
        (QStringList{"Total time: 3.028 s", "Registers executed: X 8, Y 2", "No problems found."}));
    EXPECT_EQ(table.blockText({1, 64, 1, 11}), before);
    EXPECT_FALSE(table.PrgChanged[0] || table.PrgChanged[1]);
}

TEST_F(DryRunTable, OnlyAxesWithACommandAtTheStartRun)
{
    // The default limits (+-8,388,607 units) are beyond the 24 bits at 10 pulses a unit:
    // named, and taken as far as the register goes.
    QStringList problems;
    const DryRunSetup s = dryRunSetup(table, params, true, 3, &problems);
    EXPECT_EQ(problems.size(), 4);
    EXPECT_EQ(problems.first(), "X Soft Ware Limit + : Maximum Error");
    EXPECT_EQ(s.axes[1].params[8], 0x007FFFFFu);
    EXPECT_EQ(s.axes[1].params[9], 0xFF800000u);
    EXPECT_EQ(s.run, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(s.fromRegister, 3);
    EXPECT_EQ(dryRunSetup(table, params, false, 0).run, (std::array<bool, 2>{true, false}));
}

TEST_F(DryRunTable, ReportsWhatGoesWrongInUserUnits)
{
    table.setRegisterFields(AxisX, 3, fields({"JMP", "9"}));
    params.ModeItem[AxisY][8] = 0; // software limits on
    params.ParamTable[15][AxisY] = -15;
    const DryRunResult r = run();
    // Y passes -150 pulses after 302 ms of moving at half a pulse a millisecond; X jumps
    // from 3 after 1 + 2 x 502 ms and fails on fetching register 9 a millisecond later.
    EXPECT_EQ(
        dryRunReport(r, table, params),
        (QStringList{"Total time: 1.007 s", "Registers executed: X 7, Y 1",
                     "Y: REG 0 crosses the software limit - (-15.0) at 0.303 s; the axis stops",
                     "X: REG 3 (JMP) jumps to the empty register 9 at 1.007 s"}));
}

TEST_F(DryRunTable, ListsTheInputsTheProgramsWaitOn)
{
    table.setRegisterFields(AxisX, 10, fields({"IJP", "21-3"}));
    table.setRegisterFields(AxisY, 4, fields({"IJP", "2-0"}));
    table.setRegisterFields(AxisY, 5, fields({"IJP", "21-0"}));
    EXPECT_EQ(dryRunInputs(table, true), (QList<int>{21, 2}));
    EXPECT_EQ(dryRunInputName(21), "CN3 Strobe");
    EXPECT_EQ(dryRunInputName(12), "Y Stop2");
}

TEST_F(DryRunTable, PathRoundTripsThroughCsv)
{
    const DryRunResult r = run();
    const QString csv = dryRunCsv(r.samples, params);
    EXPECT_TRUE(csv.startsWith("ms,x_reg,x_pulses,x,y_reg,y_pulses,y\n0,0,0,0.0,0,0,0.0\n"));
    QString error;
    const std::optional<QList<DryRunSample>> back = readDryRunCsv(csv, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, r.samples);

    for (const QString &bad : {QString("ms,x\n"), QString(csv).replace(",-200,", ",x,")}) {
        EXPECT_FALSE(readDryRunCsv(bad, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// What a download refuses is reported first, never "No problems found.": the run that
// follows is of the words the download would write after Continue.
TEST_F(DryRunTable, ReportsWhatTheDownloadsChecksFindFirst)
{
    for (int a = 0; a < 2; ++a) {
        params.ParamTable[14][a] = 1000; // limits within the 24 bits at 10 pulses a unit
        params.ParamTable[15][a] = -1000;
    }
    struct Case
    {
        const char *name;
        std::function<void(ProgramTable &, ParamSet &)> change;
        QString firstProblem; // empty: none
    };
    const Case cases[] = {
        {"valid", [](ProgramTable &, ParamSet &) {}, {}},
        {"hexadecimal jump",
         [](ProgramTable &t, ParamSet &) {
             t.setRegisterFields(AxisX, 3, fields({"JMP", "0x10"}));
         },
         "Download check: REG NO:3 X Please input number."},
        {"empty jump",
         [](ProgramTable &t, ParamSet &) {
             t.setRegisterFields(AxisX, 3, fields({"JMP", ""}));
         },
         "Download check: REG NO:3 X Please input number."},
        {"beyond 24 bits",
         [](ProgramTable &t, ParamSet &) {
             t.setRegisterFields(AxisX, 5, fields({"ABS", "900000", "2", "1", "0", "0"}));
         },
         "Download check: REG NO:5 X Please input number within the limits."},
        {"zero parameters",
         [](ProgramTable &, ParamSet &p) {
             for (int row = 0; row < kParamRows; ++row)
                 p.ParamTable[row][AxisX] = p.ParamTable[row][AxisY] = 0;
         },
         "Download check: X Speed Multiplier: 0 (1 - 500)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramTable t = table;
        ParamSet p = params;
        c.change(t, p);
        QStringList problems;
        const DryRunResult r = runDryRun(dryRunSetup(t, p, true, 0, &problems));
        const QStringList report = dryRunReport(r, t, p, problems);
        EXPECT_EQ(problems.value(0), c.firstProblem);
        EXPECT_EQ(report.contains("No problems found."), c.firstProblem.isEmpty());
        if (!c.firstProblem.isEmpty()) {
            EXPECT_EQ(report.first(), c.firstProblem);
        }
    }
}

TEST_F(DryRunTable, OneLongMoveCutByTheTimeBoundIsNoLoop)
{
    table.setRegisterFields(AxisX, 0, fields({"ABS", "50000", "1", "0", "0", "0"})); // 500 s
    DryRunSetup s = dryRunSetup(table, params, true, 0);
    s.run = {true, false};
    s.timeLimitMs = 2000;
    const QStringList report = dryRunReport(runDryRun(s), table, params);
    EXPECT_EQ(report.last(), "X: no END after 2.000 s: cut there while REG 0 (ABS) still runs");
}

} // namespace
} // namespace klx
