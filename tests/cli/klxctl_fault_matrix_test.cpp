// Every fault klx-sim can put on its replies, struck while an upload or a download runs over
// a pseudo-terminal. A transfer either ends with the controller's true data (in the file, or
// in the controller) or fails with its exit code and message, leaving the old file untouched;
// never a wrong file, never a false success. A retry after the fault is cleared succeeds.
#include "cli_process.h"
#include "klx_sim.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FaultCase
{
    const char *name;
    const char *strike; // control command sent once the transfer runs
    int exitCode;       // 0: the faults are ridden out
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

// Replies a little slow, so the fault lands well inside the transfer.
const QStringList kSimArgs = {QStringLiteral("--trace"), QStringLiteral("--turnaround"),
                              QStringLiteral("5")};
constexpr int kCommandsBeforeStrike = 20;

class KlxctlFaultMatrix : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        plugIn();
        ASSERT_TRUE(writeFile(sampleFile, dataFileBytes(sampleLines())));
        const CliResult loaded = on({QStringLiteral("download"), sampleFile});
        ASSERT_EQ(loaded.exitCode, 0) << ::testing::PrintToString(loaded);
        const CliResult read = on({QStringLiteral("upload"), referenceFile});
        ASSERT_EQ(read.exitCode, 0) << ::testing::PrintToString(read);
        reference = bodyLines(readFile(referenceFile));
    }

    void plugIn()
    {
        sim = std::make_unique<KlxSim>();
        ASSERT_TRUE(sim->start(kSimArgs));
    }

    CliResult on(const QStringList &args) const
    {
        return ctl.run(QStringList{QStringLiteral("--device"), sim->device} + args);
    }

    // Runs the command and strikes once the controller has heard enough of it.
    CliResult struck(const QStringList &args, const QString &heard)
    {
        const qsizetype from = traceEnd();
        QProcess p;
        ctl.prepare(p, QStringList{QStringLiteral("--device"), sim->device} + args);
        QElapsedTimer clock;
        clock.start();
        p.start();
        const bool running =
            waitFor([&] { return sim->trace().sliced(from).count(heard) >= kCommandsBeforeStrike; },
                    Klxctl::kRunMs);
        EXPECT_TRUE(running) << "the transfer never reached the controller";
        EXPECT_TRUE(sim->control(QString::fromLatin1(GetParam().strike)));
        return Klxctl::finish(p, clock);
    }

    // Where the trace of the runs so far ends: a marker command is sent and waited for, as
    // the trace of earlier runs may still be on its way through the pipe.
    qsizetype traceEnd()
    {
        const QString marker = QStringLiteral("> ERD X\\r");
        const qsizetype before = sim->trace().count(marker);
        EXPECT_EQ(on({QStringLiteral("send"), QStringLiteral("ERD X")}).exitCode, 0);
        EXPECT_TRUE(waitFor([&] { return sim->trace().count(marker) > before; }, Klxctl::kRunMs));
        return sim->trace().lastIndexOf(marker);
    }

    // The fault cleared, or for an unplugged device a fresh one holding the same data.
    void recover()
    {
        if (QString::fromLatin1(GetParam().strike) != QLatin1String("unplug")) {
            ASSERT_TRUE(sim->control(QStringLiteral("fault clear")));
            return;
        }
        plugIn();
        ASSERT_EQ(on({QStringLiteral("download"), sampleFile}).exitCode, 0);
    }

    Klxctl ctl;
    std::unique_ptr<KlxSim> sim;
    const QString sampleFile = ctl.file(QStringLiteral("sample.qtd"));
    const QString referenceFile = ctl.file(QStringLiteral("reference.qtd"));
    QStringList reference;
};

TEST_P(KlxctlFaultMatrix, UploadGivesTheTrueFileOrFailsAndKeepsTheOldOne)
{
    const QString target = ctl.file(QStringLiteral("kept.qtd"));
    QStringList older = sampleLines();
    older[10].replace(QStringLiteral("12/ 450/"), QStringLiteral("13/ 451/"));
    const QByteArray before = dataFileBytes(older);
    ASSERT_TRUE(writeFile(target, before));

    const CliResult r = struck({QStringLiteral("upload"), target}, QStringLiteral("IXR"));
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << ::testing::PrintToString(r);
    if (r.exitCode == 0) {
        EXPECT_EQ(bodyLines(readFile(target)), reference);
    } else {
        EXPECT_EQ(readFile(target), before);
        EXPECT_TRUE(r.err.contains(QStringLiteral("upload failed: no answer from the controller")))
            << r.err.toStdString();
    }
    EXPECT_EQ(QDir(ctl.dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("kept.qtd"), QStringLiteral("reference.qtd"),
                           QStringLiteral("sample.qtd")}))
        << "a temporary file was left behind";

    recover();
    const CliResult retry = on({QStringLiteral("upload"), target});
    ASSERT_EQ(retry.exitCode, 0) << ::testing::PrintToString(retry);
    EXPECT_EQ(bodyLines(readFile(target)), reference);
}

TEST_P(KlxctlFaultMatrix, DownloadArrivesWholeOrSaysTheControllerHoldsMixedData)
{
    // The controller first holds other data, so a download that stops short shows.
    QStringList other = sampleLines();
    other[22] = QStringLiteral("00/ X/ ABS/ 2000/ 1/ 0/ 0/ 0/  Y/INC/ 75/ 2/ 1/ 0");
    const QString otherFile = ctl.file(QStringLiteral("other.qtd"));
    ASSERT_TRUE(writeFile(otherFile, dataFileBytes(other)));
    ASSERT_EQ(on({QStringLiteral("download"), otherFile}).exitCode, 0);

    const CliResult r = struck({QStringLiteral("download"), sampleFile}, QStringLiteral("IXS"));
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << ::testing::PrintToString(r);
    if (r.exitCode != 0) {
        EXPECT_TRUE(r.err.contains(QStringLiteral(
            "the controller now holds a mix of old and new data: repeat the download")))
            << r.err.toStdString();
    }

    recover();
    if (r.exitCode == 0) {
        const CliResult arrived = on({QStringLiteral("verify"), sampleFile});
        EXPECT_EQ(arrived.exitCode, 0)
            << "reported done but differs: " << ::testing::PrintToString(arrived);
        return;
    }
    const CliResult retry = on({QStringLiteral("download"), sampleFile});
    ASSERT_EQ(retry.exitCode, 0) << ::testing::PrintToString(retry);
    const CliResult holds = on({QStringLiteral("verify"), sampleFile});
    EXPECT_EQ(holds.exitCode, 0) << ::testing::PrintToString(holds);
}

// Faults the link must ride out end in success; a controller gone for good ends in exit 5.
INSTANTIATE_TEST_SUITE_P(
    Faults, KlxctlFaultMatrix,
    ::testing::Values(FaultCase{"Silent", "fault silent 1", 5},
                      FaultCase{"EverySeventhReplyDropped", "fault drop 7", 0},
                      FaultCase{"RepliesLaterThanATry", "fault delay 150", 0},
                      FaultCase{"RepliesSplitInTwo", "fault split 30", 0},
                      FaultCase{"LineFeedAfterCr", "fault lf 1", 0},
                      FaultCase{"GarbageLineBeforeEveryFifth", "fault garbage 5", 0},
                      FaultCase{"OverlongLineBeforeEveryFifth", "fault overlong 5", 0},
                      FaultCase{"EverySeventhReplyWithoutCr", "fault nocr 7", 0},
                      FaultCase{"Unplugged", "unplug", 5}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
