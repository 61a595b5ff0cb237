// klxctl on a device: klx-sim on a pseudo-terminal, named with --device or through the port
// table, in separate runs as a user types them one after another.
#include "cli_process.h"
#include "klx_sim.h"
#include "sample_data.h"

#include "core/settings.h"
#include "link/port_table.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// Three tries of 100 ms at each of the five speeds.
constexpr qint64 kHuntMs = 5 * 3 * 100;

// Each test owns a simulator on a pseudo-terminal and a klxctl runner; tests that call on() must
// call startSim() first, since sim.device names the pseudo-terminal.
class KlxctlDevice : public ::testing::Test
{
protected:
    void startSim(const QStringList &args = {}) { ASSERT_TRUE(sim.start(args)); }

    // Prefixes --device with the simulator's path, so the run addresses the device directly and
    // not through the port table.
    CliResult on(const QStringList &args) const
    {
        return ctl.run(QStringList{QStringLiteral("--device"), sim.device} + args);
    }

    KlxSim sim;
    Klxctl ctl;
};

// Upload writes the controller's data to f, download writes it back and verify compares; each step
// must exit 0 before the final verify checks that its whole output is the single line "no
// differences".
TEST_F(KlxctlDevice, UploadDownloadVerifyInSeparateRunsFindsNoDifference)
{
    startSim();
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    for (const char *command : {"upload", "download", "verify"}) {
        const CliResult r = on({QString::fromLatin1(command), f});
        ASSERT_EQ(r.exitCode, 0) << command << ::testing::PrintToString(r);
    }
    EXPECT_EQ(on({QStringLiteral("verify"), f}).outLines(),
              QStringList{QStringLiteral("no differences")});
}

// The two sent commands change a Y register on the controller after the download, so verify must
// report the file's 600 against the controller's 100 and count one difference.
TEST_F(KlxctlDevice, VerifyNamesTheParameterChangedOnTheControllerAndFails)
{
    startSim();
    const QString f = ctl.file(QStringLiteral("sample.qtd"));
    ASSERT_TRUE(writeFile(f, dataFileBytes(sampleLines())));
    ASSERT_EQ(on({QStringLiteral("download"), f}).exitCode, 0);
    ASSERT_EQ(on({QStringLiteral("send"), QStringLiteral("IHS YE9,0064")}).exitCode, 0);
    ASSERT_EQ(on({QStringLiteral("send"), QStringLiteral("SET Y")}).exitCode, 0);
    const CliResult r = on({QStringLiteral("verify"), f});
    // Exit code 1 is what verify returns when it finds differences.
    EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(),
              (QStringList{QStringLiteral("Y  Deceleration Rate: file 600, controller 100"),
                           QStringLiteral("1 difference")}));
}

TEST_F(KlxctlDevice, SilentControllerFailsAfterTheSpeedHuntAndWritesNothing)
{
    // With the silent fault the simulator never answers, so klxctl tries every speed of the hunt
    // before giving up with exit code 3.
    startSim({QStringLiteral("--fault"), QStringLiteral("silent")});
    const CliResult info = on({QStringLiteral("info")});
    EXPECT_EQ(info.exitCode, 3) << ::testing::PrintToString(info);
    EXPECT_TRUE(info.err.contains(QStringLiteral("Cominucation Open Error.")));
    EXPECT_TRUE(info.err.contains(QStringLiteral("no controller answered on ") + sim.device));
    // kHuntMs is 1500 ms, so the run must take at least 1400 ms, which shows the whole hunt ran,
    // and less than 31500 ms.
    EXPECT_GE(info.elapsedMs, kHuntMs - 100);
    EXPECT_LT(info.elapsedMs, kHuntMs + 30000); // generous on a loaded machine
    EXPECT_TRUE(info.out.isEmpty());

    const QString fresh = ctl.file(QStringLiteral("fresh.qtd"));
    const QString kept = ctl.file(QStringLiteral("kept.qtd"));
    const QByteArray before = dataFileBytes(sampleLines());
    ASSERT_TRUE(writeFile(kept, before));
    // Both a path that does not exist and an existing file are tried; neither upload may create or
    // change a file.
    for (const QString &f : {fresh, kept}) {
        const CliResult r = on({QStringLiteral("upload"), f});
        EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(r);
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(readFile(kept), before);
    // Only kept.qtd may remain in the folder, so no temporary or partial file is left behind by
    // the failed uploads.
    EXPECT_EQ(QDir(ctl.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.qtd")});
}

// One way of ending a transfer halfway, shared by the upload and download suites; the name also
// names the test instance.
struct UploadBreak
{
    const char *name;
    int signal; // sent to klxctl; with none (0) the controller falls silent instead
    // The exit code klxctl must end with after the break.
    int exitCode;
    // The start of the expected error text; each test appends its own tail.
    const char *message;
};

void PrintTo(const UploadBreak &c, std::ostream *os)
{
    *os << c.name;
}

// Combines the device fixture with a parameter so each break case gets its own simulator and
// folder.
class KlxctlUploadBreak : public KlxctlDevice, public ::testing::WithParamInterface<UploadBreak>
{};

TEST_P(KlxctlUploadBreak, UploadEndedHalfwayLeavesNoFile)
{
    // Slow replies give the test time to act once the upload runs.
    startSim({QStringLiteral("--trace"), QStringLiteral("--turnaround"), QStringLiteral("20")});
    const QString f = ctl.file(QStringLiteral("partial.qtd"));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--device"), sim.device, QStringLiteral("upload"), f});
    QElapsedTimer clock;
    clock.start();
    p.start();
    // Polls until the simulator's trace shows IXR, the point the test takes as the upload being
    // under way, so the break lands mid-transfer and not before it starts.
    ASSERT_TRUE(
        waitFor([&] { return sim.trace().contains(QStringLiteral("IXR")); }, Klxctl::kRunMs));
    // A nonzero signal is sent to the klxctl process itself; with signal 0 the simulator is told
    // to stop answering instead.
    if (GetParam().signal)
        ASSERT_EQ(::kill(pid_t(p.processId()), GetParam().signal), 0);
    else
        ASSERT_TRUE(sim.control(QStringLiteral("fault silent 1")));
    const CliResult r = Klxctl::finish(p, clock);
    // Even after a signal klxctl must end with its own exit code, not be counted as crashed.
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(GetParam().message) + QStringLiteral("; ") + f +
                               QStringLiteral(" was not written")))
        << r.err.toStdString();
    // Neither the target file nor any other file may exist after the break.
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_TRUE(QDir(ctl.dir.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, KlxctlUploadBreak,
    ::testing::Values(UploadBreak{"ControllerFallsSilent", 0, 5,
                                  "upload failed: no answer from the controller"},
                      UploadBreak{"Interrupted", SIGTERM, 130, "upload interrupted"}),
    [](const auto &info) { return std::string(info.param.name); });

// Reuses UploadBreak for the download, where the break leaves the controller with part of the new
// data.
class KlxctlDownloadBreak : public KlxctlDevice, public ::testing::WithParamInterface<UploadBreak>
{};

// The registers before the break hold the file's values, the rest the old ones. A terminal
// closed or a remote login lost (SIGHUP) is told like Ctrl-C, not a silent end.
TEST_P(KlxctlDownloadBreak, DownloadEndedHalfwaySaysTheControllerHoldsMixedData)
{
    startSim({QStringLiteral("--trace"), QStringLiteral("--turnaround"), QStringLiteral("20")});
    const QString f = ctl.file(QStringLiteral("sample.qtd"));
    ASSERT_TRUE(writeFile(f, dataFileBytes(sampleLines())));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--device"), sim.device, QStringLiteral("download"), f});
    QElapsedTimer clock;
    clock.start();
    p.start();
    // IXS in the trace is the point the test takes as the download being under way.
    ASSERT_TRUE(
        waitFor([&] { return sim.trace().contains(QStringLiteral("IXS")); }, Klxctl::kRunMs));
    if (GetParam().signal)
        ASSERT_EQ(::kill(pid_t(p.processId()), GetParam().signal), 0);
    else
        ASSERT_TRUE(sim.control(QStringLiteral("fault silent 1")));
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(GetParam().message) +
                               QStringLiteral("; the controller now holds a mix of old and new "
                                              "data: repeat the download")))
        << r.err.toStdString();
}

// The three signal cases all expect exit code 130 and the same "download interrupted" text.
INSTANTIATE_TEST_SUITE_P(
    Breaks, KlxctlDownloadBreak,
    ::testing::Values(UploadBreak{"ControllerFallsSilent", 0, 5,
                                  "download failed: no answer from the controller"},
                      UploadBreak{"Interrupted", SIGTERM, 130, "download interrupted"},
                      UploadBreak{"Hangup", SIGHUP, 130, "download interrupted"},
                      UploadBreak{"CtrlC", SIGINT, 130, "download interrupted"}),
    [](const auto &info) { return std::string(info.param.name); });

// Waits for the first line of watch output so the controller is known to be answering, then
// silences it; watch must then end by itself with exit code 5.
TEST_F(KlxctlDevice, WatchEndsWhenTheControllerStopsAnswering)
{
    startSim();
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--device"), sim.device, QStringLiteral("watch")});
    QElapsedTimer clock;
    clock.start();
    p.start();
    ASSERT_TRUE(waitFor([&] { return p.canReadLine(); }, Klxctl::kRunMs));
    ASSERT_TRUE(sim.control(QStringLiteral("fault silent 1")));
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_EQ(r.exitCode, 5) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("There is no response."))) << r.err.toStdString();
}

// The simulator runs at 38400, so the first info must find that speed by the hunt and save it as
// BPS in the settings; the second run names the speed directly and must also succeed.
TEST_F(KlxctlDevice, SpeedHuntFindsTheControllersSpeedAndKeepsIt)
{
    startSim({QStringLiteral("--speed"), QStringLiteral("38400")});
    const CliResult first = on({QStringLiteral("info")});
    ASSERT_EQ(first.exitCode, 0) << ::testing::PrintToString(first);
    EXPECT_TRUE(first.outLines().contains(QStringLiteral("speed: 38400")));
    EXPECT_EQ(
        klx::Settings(ctl.settingsFile()).get(klx::Settings::kSection1, QStringLiteral("BPS")),
        QStringLiteral("38400"));

    const CliResult direct =
        on({QStringLiteral("--speed"), QStringLiteral("38400"), QStringLiteral("status")});
    EXPECT_EQ(direct.exitCode, 0) << ::testing::PrintToString(direct);
}

// A saved BPS of -1 is no standard speed; the run must still find the simulator's 19200.
TEST_F(KlxctlDevice, SavedSpeedThatIsNoStandardSpeedStartsTheHuntAt9600)
{
    startSim({QStringLiteral("--speed"), QStringLiteral("19200")});
    klx::Settings(ctl.settingsFile())
        .save(klx::Settings::kSection1, QStringLiteral("BPS"), QStringLiteral("-1"));
    const CliResult r = on({QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("speed: 19200")));
}

// The simulator reports an alarm on Y only, so status prints one line per axis: X with no error
// and Y with error 212.
TEST_F(KlxctlDevice, StatusShowsTheErrorAnAxisReports)
{
    startSim();
    ASSERT_TRUE(sim.control(QStringLiteral("error Y alarm")));
    const CliResult r = on({QStringLiteral("status")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    ASSERT_EQ(r.outLines().size(), 2);
    EXPECT_TRUE(r.outLines().at(0).endsWith(
        QStringLiteral("error none  register -  pause off  inputs Inpos")));
    EXPECT_TRUE(r.outLines().at(1).endsWith(
        QStringLiteral("error 212 Axis:Y  Alarm Error.  register -  pause off  inputs Inpos")))
        << r.out.toStdString();
}

TEST_F(KlxctlDevice, PortNamesResolveThroughThePortTable)
{
    startSim();
    {
        klx::Settings settings(ctl.settingsFile());
        // Port number 3 is shown by klxctl as COM3.
        klx::PortTable(settings).assign(3, sim.device);
    }
    const CliResult named =
        ctl.run({QStringLiteral("--device"), QStringLiteral("COM3"), QStringLiteral("info")});
    ASSERT_EQ(named.exitCode, 0) << ::testing::PrintToString(named);
    EXPECT_TRUE(named.outLines().contains(QStringLiteral("port: COM3")));
    EXPECT_TRUE(named.outLines().contains(QStringLiteral("device: ") + sim.device));
    // Without --device the run takes the port saved by the previous run.
    const CliResult saved = ctl.run({QStringLiteral("info")}); // PORT is now COM3
    EXPECT_EQ(saved.exitCode, 0) << ::testing::PrintToString(saved);
    EXPECT_TRUE(saved.outLines().contains(QStringLiteral("port: COM3"))) << saved.out.toStdString();

    // A device named by its path comes through no port of the table.
    const CliResult path = on({QStringLiteral("info")});
    EXPECT_EQ(path.exitCode, 0) << ::testing::PrintToString(path);
    EXPECT_TRUE(path.outLines().contains(QStringLiteral("port: -"))) << path.out.toStdString();
    // In JSON a device named by its path has a port key whose value is null, not a missing key.
    const CliResult json = on({QStringLiteral("--json"), QStringLiteral("info")});
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_TRUE(o.contains(QStringLiteral("port")) && o.value(QStringLiteral("port")).isNull())
        << json.out.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("device")).toString(), sim.device);

    // com9 has no entry in the port table, which klxctl reports with exit code 4.
    const CliResult unassigned =
        ctl.run({QStringLiteral("--device"), QStringLiteral("com9"), QStringLiteral("info")});
    EXPECT_EQ(unassigned.exitCode, 4) << ::testing::PrintToString(unassigned);
    EXPECT_TRUE(unassigned.err.contains(QStringLiteral("com9 has no device in the port table")));
}

TEST_F(KlxctlDevice, DeviceThatCannotBeOpenedIsNamedWithTheCause)
{
    // A path inside the test folder that does not exist, so opening it must fail with exit code 4.
    const QString missing = ctl.file(QStringLiteral("ttyMissing"));
    const CliResult gone = ctl.run({QStringLiteral("--device"), missing, QStringLiteral("info")});
    EXPECT_EQ(gone.exitCode, 4) << ::testing::PrintToString(gone);
    EXPECT_TRUE(gone.err.contains(QStringLiteral("cannot open ") + missing))
        << gone.err.toStdString();

    startSim();
    // The watch must have printed a line, so it holds the device, before the second run tries to
    // open it; the holder is stopped before the checks so it does not outlive a failure.
    QProcess holder; // a watch keeps the device open
    ctl.prepare(holder, {QStringLiteral("--device"), sim.device, QStringLiteral("watch")});
    holder.start();
    ASSERT_TRUE(waitFor([&] { return holder.canReadLine(); }, Klxctl::kRunMs));
    const CliResult busy = on({QStringLiteral("info")});
    holder.terminate();
    holder.waitForFinished(Klxctl::kRunMs);
    EXPECT_EQ(busy.exitCode, 4) << ::testing::PrintToString(busy);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("in use"))) << busy.err.toStdString();
}

TEST_F(KlxctlDevice, DownloadRefusedByTheCheckWritesNothing)
{
    startSim();
    const QString before = ctl.file(QStringLiteral("before.qtd"));
    ASSERT_EQ(on({QStringLiteral("upload"), before}).exitCode, 0);
    QStringList bad = sampleLines();
    bad[22] = QStringLiteral("01/ X/ JMP/ 99/ / / / /  Y/NOP/ / / / ");
    const QString file = ctl.file(QStringLiteral("bad.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(bad)));
    const CliResult r = on({QStringLiteral("download"), file});
    EXPECT_EQ(r.exitCode, 7) << ::testing::PrintToString(r);
    // Verifying against the upload made before the refused download shows the controller was not
    // changed.
    const CliResult unchanged = on({QStringLiteral("verify"), before});
    EXPECT_EQ(unchanged.exitCode, 0) << ::testing::PrintToString(unchanged);
}

} // namespace
