// klxctl dry-run: a data file's programs on a simulated controller, without a controller.
#include "cli_process.h"

#include "operation/dry_run_csv.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// 10 pulses a unit on both axes; speed multiplier 10, drive speed 1 = 100 (1000 pulses/s),
// drive speed 2 = 50 (500 pulses/s), post timer 1 = 20 ms; software limits off.
QByteArray dryRunFile(const QHash<int, QString> &replaced = {})
{
    const QString mode = QStringLiteral("0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 0");
    const QString home = QStringLiteral("0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0");
    const QString param = QStringLiteral("10/ 400/ 400/ 50/ 100/ 50/ 1000/ 8000/ 20/ 100/ "
                                         "1000/ 20/ 1000/ 100/ 800000/ -800000/ 100/ 10/ 1");
    const QStringList lines = {
        QStringLiteral("# QT850KW-V1.00 Data File   05-Mar-24  14:05"),
        QStringLiteral("#"),
        QStringLiteral("# Contorl Parameter"),
        QString(),
        QStringLiteral("# X axis"),
        QStringLiteral("# MODE"),
        mode,
        QStringLiteral("# HOME SEARCH"),
        home,
        QStringLiteral("# PARAMETER"),
        param,
        QString(),
        QStringLiteral("# Y axis"),
        QStringLiteral("# MODE"),
        mode,
        QStringLiteral("# HOME SEARCH"),
        home,
        QStringLiteral("# PARAMETER"),
        param,
        QString(),
        QStringLiteral("# PROGRAM"),
        QStringLiteral("00/ X/ INC/ 100/ 1/ 0/ 0/ 1/  Y/INC/ 50/ 2/ 0/ 0"),
        QStringLiteral("01/ X/ TIM/ 250/ / / / /  Y/ / / / / "),
        QStringLiteral("02/ X/ JMP/ 4/ / / / /  Y/ / / / / "),
        QStringLiteral("03/ X/ END/ / / / / /  Y/ / / / / "),
        QStringLiteral("04/ X/ ABS/ 0/ 1/ 1/ 0/ 0/  Y/ / / / / "),
        QStringLiteral("05/ X/ END/ / / / / /  Y/ / / / / "),
    };
    QStringList out = lines;
    for (auto it = replaced.begin(); it != replaced.end(); ++it)
        out[it.key()] = it.value();
    return (out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

class KlxctlDryRun : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(writeFile(k.file("prog.qtd"), dryRunFile())); }
    Klxctl k;
};

TEST_F(KlxctlDryRun, PrintsTheTimeAndWritesThePath)
{
    // Register 0 moves X 1000 pulses and, by Both, Y 500 pulses in 1000 ms each; TIM 250;
    // JMP; ABS back 1000 pulses with post timer 1; END. One millisecond per register.
    const CliResult r =
        k.run({"dry-run", k.file("prog.qtd"), "--axis", "X", "--csv", k.file("path.csv")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(), (QStringList{"Total time: 2.275 s", "Registers executed: X 5, Y 0",
                                         "No problems found."}));
    QFile csv(k.file("path.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const std::optional<QList<klx::DryRunSample>> path =
        klx::readDryRunCsv(QString::fromUtf8(csv.readAll()));
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->contains(klx::DryRunSample{1001, {1000, 500}, {1, -1}}));
    EXPECT_EQ(path->last(), (klx::DryRunSample{2275, {0, 500}, {-1, -1}}));
}

TEST_F(KlxctlDryRun, ReportsProblemsWithItsExitCode)
{
    // Y's register 0 runs on its own now: its move (1 + 1000 ms) runs into the empty
    // register 1, and X's Both finds Y busy.
    CliResult r = k.run({"dry-run", k.file("prog.qtd")});
    EXPECT_EQ(r.exitCode, 9) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(),
              (QStringList{"Total time: 2.275 s", "Registers executed: X 5, Y 2",
                           "Y: REG 0 runs on into the empty register 1 (no END) at 1.002 s"}));

    r = k.run({"dry-run", k.file("prog.qtd"), "--from", "64"});
    EXPECT_EQ(r.exitCode, 2);
    r = k.run({"dry-run", k.file("missing.qtd")});
    EXPECT_EQ(r.exitCode, 6);
    r = k.run({"info", "--csv", "x.csv"});
    EXPECT_EQ(r.exitCode, 2);
}

// A file without a program, or a start where no axis has a command, runs nothing: said so,
// not reported as a run without problems.
TEST_F(KlxctlDryRun, SaysWhenThereIsNothingToRun)
{
    const QByteArray file = dryRunFile();
    const QByteArray programs = "# PROGRAM\r\n";
    ASSERT_TRUE(
        writeFile(k.file("empty.qtd"), file.left(file.indexOf(programs) + programs.size())));
    const struct
    {
        QStringList args;
        QString said;
    } cases[] = {
        {{"empty.qtd"}, "Nothing to run: the program of X and Y is empty."},
        {{"empty.qtd", "--axis", "Y"}, "Nothing to run: the program of Y is empty."},
        {{"prog.qtd", "--from", "6"}, "Nothing to run: register 6 of X and Y is empty."},
        {{"prog.qtd", "--from", "1", "--axis", "Y"}, "Nothing to run: register 1 of Y is empty."},
    };
    for (const auto &c : cases) {
        QStringList args = c.args;
        args[0] = k.file(args[0]);
        const CliResult r = k.run(QStringList{"dry-run"} + args);
        EXPECT_EQ(r.exitCode, 9) << c.args.join(' ').toStdString() << ::testing::PrintToString(r);
        EXPECT_EQ(r.outLines(), QStringList{c.said}) << c.args.join(' ').toStdString();
    }
}

// A file the download would refuse or ask about is not passed: the download's checks come
// first in the report, and the exit code says so.
TEST_F(KlxctlDryRun, AppliesTheDownloadsChecksFirst)
{
    const QString zero = QStringLiteral("0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 0");
    struct Case
    {
        const char *name;
        QHash<int, QString> replaced; // file lines
        QString first;
    };
    const Case cases[] = {
        {"zero parameters",
         {{10, zero}, {18, zero}},
         "Download check: X Speed Multiplier: 0 (1 - 500)"},
        {"hexadecimal jump",
         {{23, "02/ X/ JMP/ 0x10/ / / / /  Y/ / / / / "}},
         "Download check: REG NO:2 X Please input number."},
        {"empty jump",
         {{23, "02/ X/ JMP/ / / / / /  Y/ / / / / "}},
         "Download check: REG NO:2 X Please input number."},
        {"beyond 24 bits",
         {{25, "04/ X/ ABS/ 900000/ 1/ 1/ 0/ 0/  Y/ / / / / "}},
         "Download check: REG NO:4 X Please input number within the limits."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(k.file("checked.qtd"), dryRunFile(c.replaced)));
        const CliResult r = k.run({"dry-run", k.file("checked.qtd"), "--axis", "X"});
        EXPECT_EQ(r.exitCode, 9) << ::testing::PrintToString(r);
        EXPECT_EQ(r.outLines().value(0), c.first) << ::testing::PrintToString(r);
        EXPECT_FALSE(r.out.contains("No problems found.")) << ::testing::PrintToString(r);
    }
}

TEST_F(KlxctlDryRun, OneMoveLongerThanTheHourIsNoLoop)
{
    // 500,000 units are 5,000,000 pulses: 5000 s at 1000 pulses a second.
    ASSERT_TRUE(writeFile(k.file("long.qtd"),
                          dryRunFile({{21, "00/ X/ INC/ 500000/ 1/ 0/ 0/ 0/  Y/ / / / / "}})));
    const CliResult r = k.run({"dry-run", k.file("long.qtd"), "--axis", "X"});
    EXPECT_EQ(r.exitCode, 9) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines().value(2),
              "X: no END after 3600.000 s: cut there while REG 0 (INC) still runs")
        << ::testing::PrintToString(r);
}

} // namespace
