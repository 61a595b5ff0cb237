// klxctl's status, watch and transfer reports against the simulated controller running in the
// test process, which records what it heard and can garble or hold back its replies.
#include "cli_process.h"
#include "pty_controller.h"
#include "sample_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The identification request; heardAfterConnect cuts the log at its last occurrence.
const QString kVer = QStringLiteral("VER");

// The PtyController runs the simulated controller inside the test process. A test can shape its
// replies through sim.reply, read its received lines and command counts, and drive it directly
// between klxctl runs.
class KlxctlStatus : public ::testing::Test
{
protected:
    // If the simulated controller failed to start, the test stops before any klxctl run.
    void SetUp() override { ASSERT_TRUE(sim.ok()); }

    CliResult run(const QStringList &args) { return sim.run(ctl, args); }

    // The lines heard after the identification and the reading of the pulse scale.
    QStringList heardAfterConnect() const
    {
        // last starts at the final VER, or at -1 if VER was never heard, so the scan then covers
        // every line.
        const QStringList lines = sim.controller.receivedLines();
        qsizetype last = lines.lastIndexOf(kVer);
        // Every IXR line after VER moves the cut forward, not only those right after it. For
        // example, [VER, IXR a, IXR b, POS, SPD] yields [POS, SPD], and an IXR heard later in a
        // cycle would also drop the lines before it.
        for (qsizetype i = last + 1; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(QLatin1String("IXR ")))
                last = i;
        }
        return lines.mid(last + 1);
    }

    PtyController sim;
    Klxctl ctl;
};

// One status cycle with no program running: POS and SPD twice, then INR and ERD for X and Y. Tests
// compare heard lines to this exactly, order included.
const QStringList kCycleWithoutRegisters = {QStringLiteral("POS"),   QStringLiteral("SPD"),
                                            QStringLiteral("POS"),   QStringLiteral("SPD"),
                                            QStringLiteral("INR X"), QStringLiteral("INR Y"),
                                            QStringLiteral("ERD X"), QStringLiteral("ERD Y")};

// One status run sends exactly one cycle and prints one line per axis, both stopped, error-free
// and in position.
TEST_F(KlxctlStatus, OneCycleWithoutTheRegisterWhileNoProgramRuns)
{
    const CliResult r = run({QStringLiteral("status")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(heardAfterConnect(), kCycleWithoutRegisters);
    ASSERT_EQ(r.outLines().size(), 2);
    for (const QString &line : r.outLines())
        EXPECT_TRUE(line.endsWith(
            QStringLiteral("run off  error none  register -  pause off  inputs Inpos")))
            << line.toStdString();
}

// X's registers 0 and 1 jump to each other, so once started X runs without end; Y's registers hold
// END.
TEST_F(KlxctlStatus, AsksTheRegisterOfTheAxisThatRunsAProgram)
{
    QStringList lines = sampleLines();
    lines[21] = QStringLiteral("00/ X/ JMP/ 1/ / / / /  Y/END/ / / / ");
    lines[22] = QStringLiteral("01/ X/ JMP/ 0/ / / / /  Y/END/ / / / ");
    const QString file = ctl.file(QStringLiteral("loop.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(lines)));
    ASSERT_EQ(run({QStringLiteral("--program"), QStringLiteral("download"), file}).exitCode, 0);
    // The program is started from the controller's side. The logs are then cleared, so
    // heardAfterConnect sees only the status run below.
    sim.controller.startProgramExternally(klxsim::Axis::X, 0);
    sim.controller.clearLogs();

    const CliResult r = run({QStringLiteral("status")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QStringList heard = heardAfterConnect();
    // IDC is asked only for X, the axis that runs, and ERD Y still ends the cycle. X's register
    // shows as 0 or 1 because the loop alternates between them.
    EXPECT_TRUE(heard.contains(QStringLiteral("IDC X"))) << heard.join(' ').toStdString();
    EXPECT_FALSE(heard.contains(QStringLiteral("IDC Y"))) << heard.join(' ').toStdString();
    EXPECT_EQ(heard.last(), QStringLiteral("ERD Y"));
    ASSERT_EQ(r.outLines().size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^X  .*register [01]  pause off  inputs Inpos$"))
                    .match(r.outLines().at(0))
                    .hasMatch())
        << r.out.toStdString();
    EXPECT_TRUE(r.outLines().at(1).endsWith(QStringLiteral("register -  pause off  inputs Inpos")))
        << r.out.toStdString();
}

// A program started by a command ("PRG", from klxctl send or an earlier run) is not reported
// by the controller as one it started itself; its register and pause are shown all the same.
TEST_F(KlxctlStatus, RegisterAndPauseOfAProgramStartedByACommand)
{
    QStringList lines = sampleLines();
    lines[21] = QStringLiteral("00/ X/ JMP/ 1/ / / / /  Y/END/ / / / ");
    lines[22] = QStringLiteral("01/ X/ JMP/ 0/ / / / /  Y/END/ / / / ");
    const QString file = ctl.file(QStringLiteral("loop.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(lines)));
    ASSERT_EQ(run({QStringLiteral("--program"), QStringLiteral("download"), file}).exitCode, 0);
    // This time a send command starts the program. The test waits up to kRunMs for X to be busy
    // before reading status.
    ASSERT_EQ(run({QStringLiteral("send"), QStringLiteral("PRG X00")}).exitCode, 0);
    ASSERT_TRUE(waitFor([&] { return sim.controller.isBusy(klxsim::Axis::X); }, Klxctl::kRunMs));

    // Parses one output line as JSON and returns its X object. value(line) gives an empty string
    // for a missing line, which parses to an empty object, so the checks fail instead of crashing.
    const auto axisX = [](const CliResult &r, int line) {
        return QJsonDocument::fromJson(r.outLines().value(line).toUtf8())
            .object()
            .value(QStringLiteral("X"))
            .toObject();
    };
    // In the first status the register must be a number, run true and pause false.
    const CliResult running = run({QStringLiteral("--json"), QStringLiteral("status")});
    ASSERT_EQ(running.exitCode, 0) << ::testing::PrintToString(running);
    QJsonObject x = axisX(running, 0);
    EXPECT_TRUE(x.value(QStringLiteral("register")).isDouble()) << running.out.toStdString();
    EXPECT_EQ(x.value(QStringLiteral("run")), QJsonValue(true));
    EXPECT_EQ(x.value(QStringLiteral("pause")), QJsonValue(false));

    // watch asks for the register from the cycle after the one that found the program.
    const CliResult watched = run({QStringLiteral("--json"), QStringLiteral("watch"),
                                   QStringLiteral("--count"), QStringLiteral("2")});
    ASSERT_EQ(watched.exitCode, 0) << ::testing::PrintToString(watched);
    EXPECT_TRUE(axisX(watched, 1).value(QStringLiteral("register")).isDouble())
        << watched.out.toStdString();

    // The register is read from the simulator after PSP X, so the status line must end with that
    // same register and "pause on".
    ASSERT_EQ(run({QStringLiteral("send"), QStringLiteral("PSP X")}).exitCode, 0);
    const int pausedAt = sim.controller.currentRegister(klxsim::Axis::X);
    const CliResult paused = run({QStringLiteral("status")});
    ASSERT_EQ(paused.exitCode, 0) << ::testing::PrintToString(paused);
    EXPECT_TRUE(paused.outLines().value(0).endsWith(
        QStringLiteral("register %1  pause on  inputs Inpos").arg(pausedAt)))
        << paused.out.toStdString();
    EXPECT_EQ(run({QStringLiteral("send"), QStringLiteral("EDP X")}).exitCode, 0);
}

// The sensor inputs as the input/output window lights them, by the axis' active levels.
TEST_F(KlxctlStatus, SensorInputsOfEachAxis)
{
    // X's Limit+ and Y's Alarm are forced active. Every other input must read false except Inpos,
    // which is true on both still axes.
    sim.controller.forceInput(klxsim::Axis::X, klxsim::AxisInput::LimitPlus,
                              klxsim::InputForce::Active);
    sim.controller.forceInput(klxsim::Axis::Y, klxsim::AxisInput::Alarm,
                              klxsim::InputForce::Active);
    const CliResult json = run({QStringLiteral("--json"), QStringLiteral("status")});
    ASSERT_EQ(json.exitCode, 0) << ::testing::PrintToString(json);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // Each axis paired with the one input forced active on it.
    const struct
    {
        const char *axis;
        const char *active;
    } axes[] = {{"X", "Limit+"}, {"Y", "Alarm"}}; // and in position, as still axes are
    for (const auto &a : axes) {
        const QJsonObject inputs =
            o.value(QLatin1String(a.axis)).toObject().value(QStringLiteral("inputs")).toObject();
        for (const char *name :
             {"Stop0", "Stop1", "Stop2", "Inpos", "Limit+", "Limit-", "Alarm", "EMG"})
            EXPECT_EQ(inputs.value(QLatin1String(name)),
                      QJsonValue(QString::fromLatin1(name) == QLatin1String(a.active) ||
                                 QString::fromLatin1(name) == QLatin1String("Inpos")))
                << a.axis << " " << name << " " << json.out.toStdString();
    }
    // In text form the active inputs are joined by commas, with Inpos first.
    const CliResult text = run({QStringLiteral("status")});
    ASSERT_EQ(text.exitCode, 0) << ::testing::PrintToString(text);
    EXPECT_TRUE(text.outLines().value(0).endsWith(QStringLiteral("inputs Inpos,Limit+")))
        << text.out.toStdString();
    EXPECT_TRUE(text.outLines().value(1).endsWith(QStringLiteral("inputs Inpos,Alarm")))
        << text.out.toStdString();
}

// --count 2 prints two lines and sends exactly two cycles, with nothing after the last.
TEST_F(KlxctlStatus, WatchCountEndsWithTheLastCycle)
{
    const CliResult r =
        run({QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines().size(), 2);
    EXPECT_EQ(heardAfterConnect(), kCycleWithoutRegisters + kCycleWithoutRegisters);
}

TEST_F(KlxctlStatus, ValuesTheControllerDidNotAnswerAreAbsent)
{
    // The controller identifies itself and then falls silent.
    sim.reply = [](const QByteArray &bytes, const QString &heard) {
        // An empty QByteArray means no reply is sent, so only VER is answered.
        return heard == kVer ? bytes : QByteArray();
    };
    // status exits 5, prints "-" for every value of both axes, and names the missing answer on
    // stderr.
    const CliResult text = run({QStringLiteral("status")});
    EXPECT_EQ(text.exitCode, 5) << ::testing::PrintToString(text);
    EXPECT_EQ(text.outLines(),
              (QStringList{QStringLiteral("X  position -  speed -  run -  error -  register -  "
                                          "pause -  inputs -"),
                           QStringLiteral("Y  position -  speed -  run -  error -  register -  "
                                          "pause -  inputs -")}));
    EXPECT_TRUE(text.err.contains(QStringLiteral("no answer from the controller")));

    // Every X field, pulses and speedUnits included, must be present as JSON null. A missing key
    // would be undefined and fail isNull.
    const CliResult json = run({QStringLiteral("--json"), QStringLiteral("status")});
    EXPECT_EQ(json.exitCode, 5) << ::testing::PrintToString(json);
    const QJsonObject x = QJsonDocument::fromJson(json.out.toUtf8()).object().value("X").toObject();
    for (const char *key : {"position", "pulses", "speed", "speedUnits", "run", "error", "register",
                            "pause", "inputs"})
        EXPECT_TRUE(x.value(QLatin1String(key)).isNull()) << key;
}

TEST_F(KlxctlStatus, AValueWithoutItsReplyIsAbsentAndTheOthersStay)
{
    // Only the speed and the errors of Y go unanswered.
    sim.reply = [](const QByteArray &bytes, const QString &heard) {
        // SPD names no axis, so silencing it leaves both speeds unanswered; ERD Y silences only
        // Y's error.
        return heard == QLatin1String("SPD") || heard == QLatin1String("ERD Y") ? QByteArray()
                                                                                : bytes;
    };
    // This partial silence still exits 0. Speed shows "-" on both axes and error "-" on Y only,
    // while every answered value stays.
    const CliResult r = run({QStringLiteral("status")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(),
              (QStringList{QStringLiteral("X  position 0 (0 pulses)  speed -  run off  error none  "
                                          "register -  pause off  inputs Inpos"),
                           QStringLiteral("Y  position 0 (0 pulses)  speed -  run off  error -  "
                                          "register -  pause off  inputs Inpos")}));
}

TEST_F(KlxctlStatus, JsonGivesNumbersInPulsesAndUserUnitsWithATimeStamp)
{
    const QString file = ctl.file(QStringLiteral("sample.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(sampleLines()))); // Y: 2000 pulses per 1000 units
    ASSERT_EQ(run({QStringLiteral("download"), file}).exitCode, 0);
    // These raw lines go straight into the controller at its line speed, not through klxctl. The
    // wait requires Y to be stopped at 3000 pulses.
    sim.controller.receive("SPD ,2000\rPIC ,3000\r", sim.controller.lineSpeed());
    ASSERT_TRUE(waitFor(
        [&] {
            return !sim.controller.isBusy(klxsim::Axis::Y) &&
                   sim.controller.position(klxsim::Axis::Y) == 3000;
        },
        Klxctl::kRunMs));

    // The stamp must be ISO 8601 with milliseconds and a Z, and fall between one millisecond
    // before the run and the moment after it.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const CliResult r = run({QStringLiteral("--json"), QStringLiteral("status")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QString stamp = o.value(QStringLiteral("time")).toString();
    const QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
            .match(stamp)
            .hasMatch())
        << stamp.toStdString();
    EXPECT_TRUE(time >= before && time <= QDateTime::currentDateTimeUtc()) << stamp.toStdString();
    const QJsonObject y = o.value(QStringLiteral("Y")).toObject();
    // 3000 pulses at 2000 pulses per 1000 units give position 1500. Speed is 0 in both forms once
    // Y has stopped, and X never moved.
    EXPECT_EQ(y.value(QStringLiteral("pulses")), QJsonValue(3000));
    EXPECT_EQ(y.value(QStringLiteral("position")), QJsonValue(1500));
    EXPECT_EQ(y.value(QStringLiteral("speed")), QJsonValue(0));
    EXPECT_EQ(y.value(QStringLiteral("speedUnits")), QJsonValue(0));
    EXPECT_EQ(y.value(QStringLiteral("run")), QJsonValue(false));
    EXPECT_EQ(y.value(QStringLiteral("error")), QJsonValue(false));
    const QJsonObject x = o.value(QStringLiteral("X")).toObject();
    EXPECT_EQ(x.value(QStringLiteral("pulses")), QJsonValue(0));
    EXPECT_EQ(x.value(QStringLiteral("position")), QJsonValue(0));
}

TEST_F(KlxctlStatus, SpeedInPulsesAndUserUnitsWhileMoving)
{
    const QString file = ctl.file(QStringLiteral("sample.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(sampleLines())));
    // Downloading the parameters gives Y the 2000 pulses per 1000 units scale that speedUnits uses
    // below.
    ASSERT_EQ(run({QStringLiteral("--parameters"), QStringLiteral("download"), file}).exitCode, 0);
    // The far target keeps Y moving while status runs.
    sim.controller.receive("SPD ,80\rPIC ,9000000\r", sim.controller.lineSpeed());
    ASSERT_TRUE(waitFor([&] { return sim.controller.speed(klxsim::Axis::Y) > 0; }, Klxctl::kRunMs));
    // Read once before status; the trailing comment states the speed stays constant, so the JSON
    // must show this same number.
    const int speed = sim.controller.speed(klxsim::Axis::Y); // no ramps: constant until stopped
    const CliResult r = run({QStringLiteral("--json"), QStringLiteral("status")});
    // STO Y is sent before the first ASSERT, so Y is stopped even if the assertion returns early.
    sim.controller.receive("STO Y\r", sim.controller.lineSpeed());
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QJsonObject y =
        QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("Y")).toObject();
    EXPECT_EQ(y.value(QStringLiteral("speed")), QJsonValue(speed));
    // At 2000 pulses per 1000 units, the speed in units is half the pulse speed.
    EXPECT_EQ(y.value(QStringLiteral("speedUnits")), QJsonValue(speed / 2.0));
    EXPECT_EQ(y.value(QStringLiteral("run")), QJsonValue(true));
}

// The reply to one register read, garbled the way a noisy line garbles it.
PtyController::ReplyFilter garble(const QString &request, const QByteArray &reply)
{
    // Passes every reply through unchanged except the one to request, which is replaced by reply.
    return [request, reply](const QByteArray &bytes, const QString &heard) {
        return heard == request ? reply : bytes;
    };
}

TEST_F(KlxctlStatus, MalformedReplyIsReportedAsSuchWithItsOwnExitCode)
{
    // The reply to IXR X21 is swapped for one whose value is malformed; both upload and verify
    // read that register.
    sim.reply = garble(QStringLiteral("IXR X21"), "IXR X21,F-FFFFF\r");
    const QString file = ctl.file(QStringLiteral("out.qtd"));
    for (const char *command : {"upload", "verify"}) {
        // verify needs a readable file before it queries the controller, so the sample is written
        // first.
        if (QString::fromLatin1(command) == QLatin1String("verify")) {
            ASSERT_TRUE(writeFile(file, dataFileBytes(sampleLines())));
        }
        const CliResult r = run({QString::fromLatin1(command), file});
        // Both commands exit 8 and quote the request with the value it got. The texts "no answer"
        // and "Do you stop" must not appear.
        EXPECT_EQ(r.exitCode, 8) << command << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(QStringLiteral(
            "failed: the controller answered with a malformed reply (IXR X21 answered "
            "\"F-FFFFF\")")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("no answer"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Do you stop"))) << r.err.toStdString();
    }
}

TEST_F(KlxctlStatus, DownloadThatBreaksOffSaysTheControllerHoldsMixedData)
{
    // Captured by reference and counted before the check, so the tenth IXS itself gets no reply,
    // and neither does any later line of any kind.
    int programWrites = 0; // from the tenth program register on, nothing is answered
    sim.reply = [&programWrites](const QByteArray &bytes, const QString &heard) {
        if (heard.startsWith(QLatin1String("IXS ")))
            ++programWrites;
        return programWrites >= 10 ? QByteArray() : bytes;
    };
    const QString file = ctl.file(QStringLiteral("sample.qtd"));
    ASSERT_TRUE(writeFile(file, dataFileBytes(sampleLines())));
    const CliResult r = run({QStringLiteral("download"), file});
    EXPECT_EQ(r.exitCode, 5) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("download failed: no answer from the controller; the controller now holds "
                       "a mix of old and new data: repeat the download")))
        << r.err.toStdString();
}

TEST_F(KlxctlStatus, UploadIntoAMissingFolderFailsBeforeReadingTheController)
{
    // The folder "missing" does not exist. upload exits 6 before any IHR or IXR is sent, and names
    // the path exactly once.
    const QString file = ctl.file(QStringLiteral("missing/out.qtd"));
    const CliResult r = run({QStringLiteral("upload"), file});
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    EXPECT_EQ(sim.controller.commandCount(QStringLiteral("IHR")), 0);
    EXPECT_EQ(sim.controller.commandCount(QStringLiteral("IXR")), 0);
    EXPECT_EQ(r.err.count(file), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("does not exist"))) << r.err.toStdString();
}

// A klxctl run on a file that lacks blocks: the arguments before the file, the lines written into
// it, and the sentence the read error must end with.
struct IncompleteFile
{
    const char *name;
    QStringList args; // the command and its options; the file follows
    QStringList lines;
    const char *lacking;
};

void PrintTo(const IncompleteFile &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlIncompleteFile : public KlxctlStatus,
                             public ::testing::WithParamInterface<IncompleteFile>
{};

// Read as far as it goes, the file would pass factory values for what it lacks to the
// controller, or into the file an upload keeps.
TEST_P(KlxctlIncompleteFile, IsAReadErrorAndNothingIsTransferred)
{
    // Each case must exit 6 with this exact error. No transfer request may reach the controller,
    // and the file's bytes must stay untouched even for upload.
    const QString file = ctl.file(QStringLiteral("part.qtd"));
    const QByteArray content = dataFileBytes(GetParam().lines);
    ASSERT_TRUE(writeFile(file, content));
    const CliResult r = run(GetParam().args + QStringList{file});
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    EXPECT_EQ(r.err, QStringLiteral("klxctl: %1: File read error. %2\n")
                         .arg(file, QString::fromLatin1(GetParam().lacking)));
    // Reads and writes are both counted, so neither direction may begin, whichever the command.
    for (const char *keyword : {"IXS", "IHS", "SET", "IXR", "IHR"})
        EXPECT_EQ(sim.controller.commandCount(QString::fromLatin1(keyword)), 0) << keyword;
    EXPECT_EQ(readFile(file), content);
}

// Keeps the lines before index 4 and those from 19 on, giving a file with a program block but
// neither axis block.
QStringList programsOnly()
{
    return sampleLines().mid(0, 4) + sampleLines().mid(19);
}

// The cases rely on the sample's layout: the X block lies between indices 4 and 10, the Y block
// starts no later than 16, and the PROGRAM block starts at 19 or after.
INSTANTIATE_TEST_SUITE_P(
    Files, KlxctlIncompleteFile,
    ::testing::Values(IncompleteFile{"DownloadOfAFileCutAfterItsHeader",
                                     {QStringLiteral("download")},
                                     sampleLines().mid(0, 4),
                                     "It has no \"# X axis\" block."},
                      IncompleteFile{"DownloadOfAFileCutInsideTheYParameters",
                                     {QStringLiteral("download")},
                                     sampleLines().mid(0, 17),
                                     "It ends inside its \"# Y axis\" block."},
                      IncompleteFile{"VerifyOfAFileWithoutPrograms",
                                     {QStringLiteral("verify")},
                                     sampleLines().mid(0, 19),
                                     "It has no \"# PROGRAM\" block."},
                      // Program positions are in the units of the file's pulse scale.
                      IncompleteFile{"ProgramDownloadWithoutThePulseScale",
                                     {QStringLiteral("--program"), QStringLiteral("download")},
                                     programsOnly(),
                                     "It has no \"# X axis\" block."},
                      IncompleteFile{"ProgramUploadIntoAFileWithoutParameters",
                                     {QStringLiteral("--program"), QStringLiteral("upload")},
                                     programsOnly(),
                                     "It has no \"# X axis\" block."},
                      IncompleteFile{"YParameterUploadIntoAFileWithoutX",
                                     {QStringLiteral("--parameters"), QStringLiteral("--axis"),
                                      QStringLiteral("Y"), QStringLiteral("upload")},
                                     sampleLines().mid(0, 4) + sampleLines().mid(11),
                                     "It has no \"# X axis\" block."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
