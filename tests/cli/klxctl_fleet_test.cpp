// klxctl --devices: a line of controllers backed up and verified in one command.
#include "cli_process.h"
#include "klx_sim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Fixture for the --devices tests: each test brings its own simulators and writes its controller
// list through list().
class KlxctlFleet : public ::testing::Test
{
protected:
    // Writes `text` to line3.txt in klxctl's folder and returns its path. Each call overwrites the
    // same file, which is why the refusal messages below all name line3.txt. A failed write is
    // only an expectation, so the test goes on and fails later on the missing list.
    QString list(const QString &text) const
    {
        const QString f = ctl.file(QStringLiteral("line3.txt"));
        EXPECT_TRUE(writeFile(f, text.toUtf8()));
        return f;
    }

    Klxctl ctl;
};

TEST_F(KlxctlFleet, BacksUpEveryAnsweringControllerAndReportsTheSilentOne)
{
    // press runs the default model (QT850KW in the table below), feeder runs QT830K, and silent
    // never answers, so its speed hunt fails.
    KlxSim press, feeder, silent;
    ASSERT_TRUE(press.start());
    ASSERT_TRUE(feeder.start({QStringLiteral("--model"), QStringLiteral("QT830K")}));
    ASSERT_TRUE(silent.start({QStringLiteral("--fault"), QStringLiteral("silent")}));
    // The list mixes a comment line, a blank line, a trailing comment, a tab separator and leading
    // spaces. All must be accepted, leaving the three names press-1, feeder and dead.
    const QString devices = list(QStringLiteral("# line 3\n"
                                                "press-1   %1   # at the press\n"
                                                "\n"
                                                "feeder\t%2\n"
                                                "  dead  %3\n")
                                     .arg(press.device, feeder.device, silent.device));
    const QString dir = ctl.file(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(dir));

    // The folder is given with a trailing slash; the files still land as DIR/NAME.qtd.
    const CliResult up =
        ctl.run({QStringLiteral("--devices"), devices, QStringLiteral("upload"), dir + '/'});
    EXPECT_EQ(up.exitCode, 3) << ::testing::PrintToString(up); // the silent one: no controller
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/press-1.qtd")).size() > 0);
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/feeder.qtd")).size() > 0);
    // A controller that failed gets no file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/dead.qtd")));
    // The table is a header row, then one row per controller in list order. Splitting on runs of
    // spaces turns "press-1 QT850KW Ver1.20 2 1 uploaded" into fields, so mid(0, 2) is the name
    // and the model.
    const QStringList table = up.outLines();
    ASSERT_GE(table.size(), 4) << up.out.toStdString();
    EXPECT_TRUE(table[0].startsWith(QStringLiteral("NAME")));
    const auto row = [](const QString &line) { return line.split(' ', Qt::SkipEmptyParts); };
    EXPECT_EQ(row(table[1]).mid(0, 2), (QStringList{"press-1", "QT850KW"}));
    EXPECT_TRUE(table[1].contains(QStringLiteral("Ver1.20  2 1  uploaded")))
        << table[1].toStdString();
    EXPECT_EQ(row(table[2]).mid(0, 2), (QStringList{"feeder", "QT830K"}));
    EXPECT_TRUE(table[2].contains(QStringLiteral("uploaded")));
    // With no controller answering, model and version are shown as "-".
    EXPECT_EQ(row(table[3]).mid(0, 3), (QStringList{"dead", "-", "-"}));
    EXPECT_TRUE(table[3].contains(QStringLiteral("no controller")));
    // What the failing one said stands under its name.
    EXPECT_TRUE(up.out.contains(QStringLiteral("dead: no controller answered on ") + silent.device))
        << up.out.toStdString();

    // verify compares each answering controller with its file from the upload. The silent one
    // still fails, so the exit code is not 0. value(n) gives an empty string for a missing row, so
    // a short table fails the check instead of indexing out of range.
    const CliResult check =
        ctl.run({QStringLiteral("--devices"), devices, QStringLiteral("verify"), dir});
    EXPECT_NE(check.exitCode, 0) << ::testing::PrintToString(check);
    EXPECT_TRUE(check.outLines().value(1).contains(QStringLiteral("no differences")));
    EXPECT_TRUE(check.outLines().value(2).contains(QStringLiteral("no differences")));
    EXPECT_TRUE(check.outLines().value(3).contains(QStringLiteral("no controller")));
}

TEST_F(KlxctlFleet, StopSignalEndsTheRunWithTheControllersNotYetServedInTheTable)
{
    KlxSim silent;
    ASSERT_TRUE(silent.start(
        {QStringLiteral("--fault"), QStringLiteral("silent"), QStringLiteral("--trace")}));
    // All four names point at the same silent device, so each one's hunt runs for seconds without
    // an answer.
    const QString devices = list(QStringLiteral("a %1\nb %1\nc %1\nd %1\n").arg(silent.device));
    const QString dir = ctl.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(dir));
    QProcess p;
    // With --jobs 1 the controllers are served one at a time, so when the signal lands only "a"
    // has been begun.
    ctl.prepare(p, {QStringLiteral("--devices"), devices, QStringLiteral("--jobs"),
                    QStringLiteral("1"), QStringLiteral("upload"), dir});
    QElapsedTimer clock;
    clock.start();
    p.start();
    // The first controller is being asked: the run is under way.
    ASSERT_TRUE(
        waitFor([&] { return silent.trace().contains(QStringLiteral("VER")); }, Klxctl::kRunMs));
    // SIGTERM is expected to end the run like an interrupt, with exit 130, while still printing
    // the table.
    p.terminate();
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_EQ(r.exitCode, 130) << ::testing::PrintToString(r);
    const QStringList table = r.outLines();
    // Header plus four rows: the row of "d" is table[4].
    ASSERT_GE(table.size(), 5) << r.out.toStdString();
    // Each hunt takes seconds: the last ones were never begun.
    EXPECT_TRUE(table[4].startsWith(QStringLiteral("d "))) << r.out.toStdString();
    EXPECT_TRUE(table[4].contains(QStringLiteral("not started"))) << r.out.toStdString();
}

TEST_F(KlxctlFleet, ListsAndCommandLinesThatCannotBeServedAreRefusedBeforeAnyConnection)
{
    const QString dir = ctl.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(dir));
    // DIR/NAME.qtd cannot be written: told before the controller is read.
    const QByteArray longLine = QByteArray(300, 'a') + " /dev/x\n";
    const char *const longName = longLine.constData();
    struct Case
    {
        const char *listText; // nullptr: the list is not written
        QStringList args;     // after --devices LIST
        int exitCode;
        const char *message;
    };
    // Mistakes in the list or the folder end with exit 6; a command line that --devices cannot
    // take ends with exit 2.
    const QList<Case> cases{
        {"a /dev/null extra\n", {"upload", dir}, 6, "line3.txt:1: expected NAME DEVICE"},
        {"# none\n\n", {"upload", dir}, 6, "lists no controller"},
        {"a /dev/x\nA /dev/y\n", {"upload", dir}, 6, "line3.txt:2: the name A is listed twice"},
        {"../a /dev/x\n", {"upload", dir}, 6, "the name ../a cannot name a file"},
        {longName, {"upload", dir}, 6, "line3.txt:1: the name aaaaaaaaaaaaaaaaaaaa... is too long"},
        {"a /dev/x\n", {"upload", ctl.file("missing")}, 6, "is not a folder"},
        {"a /dev/x\n", {"info"}, 2, "--devices takes one command"},
        {"a /dev/x\n", {"upload", dir, "verify", dir}, 2, "--devices takes one command"},
        {"a /dev/x\n", {"--device", "/dev/x", "upload", dir}, 2, "excludes --device"},
        {"a /dev/x\n", {"--jobs", "0", "upload", dir}, 2, "--jobs takes 1 to 32"},
    };
    // Each case rewrites line3.txt. Empty standard output shows nothing was served and no table
    // was printed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const QString f = list(QString::fromUtf8(c.listText));
        const CliResult r = ctl.run(QStringList{QStringLiteral("--devices"), f} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // --jobs without --devices is a command-line error on its own.
    const CliResult r =
        ctl.run({QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("upload"), dir});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--jobs applies only to --devices")));
}

} // namespace
