// A backup of a controller that holds words outside the tool's command set (written by
// another program, a raw line or other firmware): klxctl names every word the data file
// cannot hold instead of reporting a faithful backup.
#include "cli_process.h"
#include "pty_controller.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using klxsim::Axis;

class KlxctlBackupWords : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sim.ok()); }

    CliResult run(const QStringList &args) { return sim.run(ctl, args); }

    PtyController sim;
    Klxctl ctl;
};

struct HeldWord
{
    Axis axis;
    int reg;
    quint32 word;
    const char *named;      // how upload names it
    const char *difference; // how verify names it against the file upload wrote
};

const HeldWord kHeld[] = {
    {Axis::X, 5, 0xE5123456u, "X REG 5 holds E5123456; a download writes FFFFFFFF",
     "X  register 5 word: file FFFFFFFF, controller E5123456"},
    {Axis::X, 6, 0xC5000040u, "X REG 6 holds C5000040; a download writes C5000000",
     "X  register 6 word: file C5000000, controller C5000040"},
    {Axis::Y, 7, 0x80000000u, "Y REG 7 holds 80000000; a download writes FFFFFFFF",
     "Y  register 7 word: file FFFFFFFF, controller 80000000"},
    {Axis::Y, 8, 0xC8FFFFFFu, "Y REG 8 holds C8FFFFFF; a download writes C800FFFF",
     "Y  register 8 word: file C800FFFF, controller C8FFFFFF"},
    // Acceleration Rate of X in the low half of register 74: 16 bits held, 13 kept.
    {Axis::X, 0x74, 0x01902001u, "X parameter register E8 holds 2001; a download writes 0001",
     "X  parameter register E8 word: file 0001, controller 2001"},
};

TEST_F(KlxctlBackupWords, UploadAndVerifyNameEveryWordTheFileCannotHold)
{
    sim.controller.setRegisterValue(Axis::X, 0, 0xC5000001u); // JMP 1: held faithfully
    QStringList named;
    QStringList differences;
    for (const HeldWord &h : kHeld) {
        sim.controller.setRegisterValue(h.axis, h.reg, h.word);
        named << QStringLiteral("klxctl: ") + h.named;
        differences << h.difference;
    }
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    const CliResult up = run({QStringLiteral("upload"), f});
    EXPECT_EQ(up.exitCode, 10) << ::testing::PrintToString(up);
    const QStringList errors = up.err.split('\n', Qt::SkipEmptyParts);
    for (const QString &line : named)
        EXPECT_TRUE(errors.contains(line)) << line.toStdString() << "\n" << up.err.toStdString();
    EXPECT_TRUE(up.err.contains(QStringLiteral("cannot hold 5 of the controller's words")));
    EXPECT_TRUE(QFileInfo(f).size() > 0); // everything else is kept

    const CliResult verify = run({QStringLiteral("verify"), f});
    EXPECT_EQ(verify.exitCode, 10) << ::testing::PrintToString(verify);
    QStringList listed = verify.outLines().filter(QRegularExpression(QStringLiteral("^[XY]  ")));
    listed.sort();
    differences.sort();
    EXPECT_EQ(listed, differences);
    EXPECT_FALSE(verify.out.contains(QStringLiteral("no differences")));

    // Restoring the file writes other words: what verify said it would change.
    ASSERT_EQ(run({QStringLiteral("download"), f}).exitCode, 0);
    EXPECT_EQ(sim.controller.registerValue(Axis::X, 6), 0xC5000000u);
    EXPECT_EQ(sim.controller.registerValue(Axis::X, 0), 0xC5000001u);
}

TEST_F(KlxctlBackupWords, AFaithfulBackupIsASuccess)
{
    sim.controller.setRegisterValue(Axis::X, 0, 0x7EFFFFFFu);    // INC -1, every option set
    sim.controller.setRegisterValue(Axis::Y, 0, 0xC800FFFFu);    // TIM 65,535
    sim.controller.setRegisterValue(Axis::Y, 0x7B, 0x00800000u); // -8388608 in 24 bits
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    const CliResult r = run({QStringLiteral("upload"), f, QStringLiteral("verify"), f});
    EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("no differences")));
}

TEST_F(KlxctlBackupWords, ATooLongFileNameIsRefusedBeforeTheControllerIsRead)
{
    const CliResult r = run({QStringLiteral("upload"), ctl.file(QString(300, 'p') + ".qtd")});
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("too long"))) << r.err.toStdString();
    EXPECT_FALSE(sim.controller.receivedLines().contains(QStringLiteral("IXR X0")));
}

} // namespace
