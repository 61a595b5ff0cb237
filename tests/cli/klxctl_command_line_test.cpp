// klxctl's command line, its status commands and its file errors, against the built-in
// simulated controller.
#include "cli_process.h"
#include "sample_data.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test gets a fresh Klxctl, so it has its own temporary folder and settings store, and no run
// sees files or settings left by another test.
class KlxctlCommandLine : public ::testing::Test
{
protected:
    // Prepends --simulator so the run talks to the built-in simulated controller. A model name
    // placed right after it, as QT830KW in the status test, picks that model; without one the
    // controller reports itself as QT850KW.
    CliResult sim(const QStringList &args) const
    {
        return ctl.run(QStringList{QStringLiteral("--simulator")} + args);
    }

    Klxctl ctl;
};

TEST_F(KlxctlCommandLine, HelpAndVersionNeedNoController)
{
    // The help text must name every command and option, and the list of exit codes; "8 malformed
    // reply" checks one of its entries.
    const CliResult help = ctl.run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *word : {"info",
                             "upload FILE",
                             "download FILE",
                             "verify FILE",
                             "status",
                             "watch",
                             "send LINE",
                             "-d, --device <DEV>",
                             "-s, --speed <BPS>",
                             "--simulator <MODEL>",
                             "--program",
                             "--parameters",
                             "--axis <X|Y>",
                             "--force",
                             "--json",
                             "--count <N>",
                             "--timeout <MS>",
                             "-q, --quiet",
                             "-h, --help",
                             "-V, --version",
                             "8 malformed reply"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(word))) << word;
    // The version output is exactly one line of three dotted numbers, ending in a newline, with
    // nothing else.
    const CliResult version = ctl.run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^klxctl \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
}

// A command line klxctl must refuse; message is a part of what it must print on standard error.
struct BadLine
{
    QStringList args;
    const char *message;
};

// Names a case in gtest's output by its arguments joined with spaces.
void PrintTo(const BadLine &c, std::ostream *os)
{
    *os << c.args.join(QLatin1Char(' ')).toStdString();
}

class KlxctlBadLine : public KlxctlCommandLine, public ::testing::WithParamInterface<BadLine>
{};

// A refused line ends with exit code 2 and names the mistake on standard error, while standard
// output stays empty.
TEST_P(KlxctlBadLine, IsRefusedWithExitCode2AndAMessage)
{
    const CliResult r = ctl.run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(GetParam().message))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

// The cases include "--simulator QT999 info", where the unknown word after --simulator is read as
// a command, and "--simulator=QT999", where the attached value must be a model and is refused. An
// empty device is refused in both the separate and the "=" form.
INSTANTIATE_TEST_SUITE_P(
    Lines, KlxctlBadLine,
    ::testing::Values(
        BadLine{{}, "no command given"}, BadLine{{"-d", "", "info"}, "the device name is empty"},
        BadLine{{"--device=", "status"}, "the device name is empty"},
        BadLine{{"--simulator", "--count", "3", "status"}, "--count applies only to watch"},
        BadLine{{"--simulator", "info", "--count=2"}, "--count applies only to watch"},
        BadLine{{"-x", "info"}, "unknown option -x"},
        BadLine{{"--simulator", "frobnicate"}, "unknown command frobnicate"},
        BadLine{{"--simulator", "upload"}, "upload needs a FILE"},
        BadLine{{"--simulator", "info", "send"}, "send needs a LINE"},
        BadLine{{"--speed", "4800", "info"}, "--speed takes one of"},
        BadLine{{"--axis", "Z", "info"}, "--axis takes X or Y"},
        BadLine{{"--count", "-1", "watch"}, "--count takes a whole number"},
        BadLine{{"--simulator", "QT999", "info"}, "unknown command QT999"},
        BadLine{{"--simulator=QT999", "info"}, "--simulator takes"},
        BadLine{{"--simulator", "--device", "/dev/null", "info"}, "exclude each other"},
        BadLine{{"--device"}, "--device needs a value"},
        BadLine{{"--colour", "info"}, "unknown option --colour"}));

// The whole of standard error is compared, so a second message or a second hint line would fail.
TEST_F(KlxctlCommandLine, AMistakeIsNamedOnceWithOneHint)
{
    const CliResult r = ctl.run({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, QStringLiteral("klxctl: no command given\nTry 'klxctl --help'.\n"));
}

// The options come after the command, one with "=", one with its value attached to the short form
// ("-s9600"); the lowercase model name still gives the model QT830K in the JSON output.
TEST_F(KlxctlCommandLine, OptionsStandAnywhereAndTakeTheirValueEitherWay)
{
    const CliResult r = ctl.run({QStringLiteral("info"), QStringLiteral("--simulator=qt830k"),
                                 QStringLiteral("-s9600"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("model")).toString(), QStringLiteral("QT830K"));
}

// A fresh axis is idle at position 0, so each axis gives exactly this line; the default model
// prints two lines, X then Y, and QT830KW prints one, for X alone.
TEST_F(KlxctlCommandLine, StatusShowsEachAxisOfTheModel)
{
    const CliResult two = sim({QStringLiteral("status")});
    ASSERT_EQ(two.exitCode, 0) << ::testing::PrintToString(two);
    const QRegularExpression line(QStringLiteral(
        "^([XY])  position 0 \\(0 pulses\\)  speed 0  run off  error none  register -  "
        "pause off  inputs Inpos$"));
    ASSERT_EQ(two.outLines().size(), 2);
    EXPECT_EQ(line.match(two.outLines().at(0)).captured(1), QStringLiteral("X"));
    EXPECT_EQ(line.match(two.outLines().at(1)).captured(1), QStringLiteral("Y"));

    const CliResult one = sim({QStringLiteral("QT830KW"), QStringLiteral("status")});
    ASSERT_EQ(one.exitCode, 0) << ::testing::PrintToString(one);
    ASSERT_EQ(one.outLines().size(), 1);
    EXPECT_EQ(line.match(one.outLines().at(0)).captured(1), QStringLiteral("X"));
}

// Parses one JSON line and returns the object under the axis key; a line that is not JSON, or has
// no such key, gives an empty object.
QJsonObject axisOf(const QByteArray &jsonLine, const char *axis)
{
    return QJsonDocument::fromJson(jsonLine).object().value(QLatin1String(axis)).toObject();
}

TEST_F(KlxctlCommandLine, WatchFollowsAMoveToItsEnd)
{
    // Run by hand rather than through run(), because watch only ends when it is stopped, and its
    // lines must be read while it runs.
    QProcess p;
    // 2500 pulses at 1000 pulses/s (speed 100 times the multiplier 10): a few polling
    // cycles see the axis run.
    ctl.prepare(p, {QStringLiteral("--simulator"), QStringLiteral("--json"),
                    QStringLiteral("--timeout"), QStringLiteral("0"), QStringLiteral("send"),
                    QStringLiteral("SPD 100,"), QStringLiteral("send"),
                    QStringLiteral("PIC 2500,0"), QStringLiteral("watch")});
    QElapsedTimer clock;
    clock.start();
    p.start();
    bool sawRun = false;
    QJsonObject x;
    const bool ended = waitFor(
        [&] {
            while (p.canReadLine()) {
                const QByteArray line = p.readLine();
                // Lines that are not JSON objects, such as the replies to the send commands, are
                // skipped.
                if (!line.startsWith('{'))
                    continue;
                x = axisOf(line, "X");
                // sawRun stays true once any line shows the axis running, so the end test below
                // can tell a finished move from one not yet started.
                sawRun |= x.value(QStringLiteral("run")).toBool();
                // A line's position may predate its run flag within one cycle, so the move
                // has ended once the axis is seen stopped at its final position.
                if (sawRun && !x.value(QStringLiteral("run")).toBool() &&
                    x.value(QStringLiteral("pulses")).toInt() == 2500)
                    return true;
            }
            // An early exit of klxctl also ends the wait; the assertion then fails unless a run
            // was seen, and the position checks catch a move that stopped short.
            return p.state() == QProcess::NotRunning;
        },
        Klxctl::kRunMs);
    // terminate sends SIGTERM; finish collects the output and exit status, and klxctl is expected
    // to exit with 130.
    p.terminate();
    const CliResult r = Klxctl::finish(p, clock);
    ASSERT_TRUE(ended && sawRun) << ::testing::PrintToString(r);
    EXPECT_EQ(x.value(QStringLiteral("pulses")).toInt(), 2500);
    EXPECT_EQ(x.value(QStringLiteral("position")), QJsonValue(2500));
    EXPECT_EQ(x.value(QStringLiteral("positionText")).toString(), QStringLiteral("2,500"));
    EXPECT_EQ(x.value(QStringLiteral("error")), QJsonValue(false));
    EXPECT_EQ(r.exitCode, 130) << ::testing::PrintToString(r); // watch ends only when stopped
}

TEST_F(KlxctlCommandLine, WatchPrintsALinePerCycleUntilStopped)
{
    // With --count 3, watch prints exactly three lines and exits with 0; each line holds X first
    // and then Y, set off by four spaces.
    const CliResult counted =
        sim({QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("3")});
    ASSERT_EQ(counted.exitCode, 0) << ::testing::PrintToString(counted);
    ASSERT_EQ(counted.outLines().size(), 3);
    for (const QString &l : counted.outLines())
        EXPECT_TRUE(l.startsWith(QStringLiteral("X  position")) &&
                    l.contains(QStringLiteral("    Y  position")))
            << l.toStdString();

    // Ctrl-C and SIGTERM end it as documented for an interruption.
    for (int signal : {SIGINT, SIGTERM}) {
        QProcess p;
        ctl.prepare(p, {QStringLiteral("--simulator"), QStringLiteral("watch")});
        QElapsedTimer clock;
        clock.start();
        p.start();
        // The first printed line shows that watch is running before the signal is sent, and that
        // at least one line has been written.
        ASSERT_TRUE(waitFor([&] { return p.canReadLine(); }, Klxctl::kRunMs));
        ::kill(pid_t(p.processId()), signal);
        const CliResult stopped = Klxctl::finish(p, clock);
        // No crash means klxctl catches the signal and exits normally with 130, rather than being
        // ended by the signal.
        EXPECT_FALSE(stopped.crashed) << signal;
        EXPECT_EQ(stopped.exitCode, 130) << signal << ::testing::PrintToString(stopped);
        EXPECT_GE(stopped.outLines().size(), 1) << signal;
    }
}

TEST_F(KlxctlCommandLine, SendPrintsTheReplyLines)
{
    const CliResult r = sim({QStringLiteral("send"), QStringLiteral("POS")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    // The reply to POS comes back as one line: two eight-digit fields, both zero on a fresh
    // controller.
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("POS 00000000,00000000")});
    // An operator command gets no reply: that is no failure.
    const CliResult silent = sim({QStringLiteral("--timeout"), QStringLiteral("200"),
                                  QStringLiteral("send"), QStringLiteral("SET X")});
    EXPECT_EQ(silent.exitCode, 0) << ::testing::PrintToString(silent);
    EXPECT_TRUE(silent.out.isEmpty());
    EXPECT_TRUE(silent.err.contains(QStringLiteral("no reply to \"SET X\" within 200 ms")));
}

// A line that awaits a reply and gets none fails, and a run goes no further.
TEST_F(KlxctlCommandLine, SendWithoutTheAwaitedReplyExitsWith5)
{
    // ERD Z and XYZ go unanswered, so the run exits with 5 and the info after them never prints
    // "model: ". SPD is answered, so info runs and the exit code is 0.
    for (const char *line : {"ERD Z", "XYZ", "SPD"}) {
        const QString text = QString::fromLatin1(line);
        const bool answered = text == QLatin1String("SPD");
        const CliResult r = sim({QStringLiteral("--timeout"), QStringLiteral("200"),
                                 QStringLiteral("send"), text, QStringLiteral("info")});
        EXPECT_EQ(r.exitCode, answered ? 0 : 5) << line << ::testing::PrintToString(r);
        EXPECT_EQ(r.err.contains(QStringLiteral("no reply to \"%1\" within 200 ms").arg(text)),
                  !answered)
            << line << ::testing::PrintToString(r);
        EXPECT_EQ(r.out.contains(QStringLiteral("model: ")), answered) << line;
    }
}

// A data file that download and verify must refuse; name labels the test case.
struct FileProblem
{
    const char *name;
    QByteArray content; // empty: the file does not exist
    const char *message;
};

void PrintTo(const FileProblem &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlFileProblem : public KlxctlCommandLine,
                          public ::testing::WithParamInterface<FileProblem>
{};

// The file is only written when there is content, so the Missing case reads a name that does not
// exist. Both commands must exit with 6 and print nothing on standard output.
TEST_P(KlxctlFileProblem, DownloadAndVerifyEndWithExitCode6)
{
    const QString f = ctl.file(QStringLiteral("input.qtd"));
    if (!GetParam().content.isEmpty()) {
        ASSERT_TRUE(writeFile(f, GetParam().content));
    }
    for (const char *command : {"download", "verify"}) {
        const CliResult r = sim({QString::fromLatin1(command), f});
        EXPECT_EQ(r.exitCode, 6) << command << ::testing::PrintToString(r);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(GetParam().message)))
            << command << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The sample data with the header line of a QT830K file, which the default simulated QT850KW must
// refuse as the wrong model.
QByteArray otherModelFile()
{
    QStringList lines = sampleLines();
    lines[0] = QStringLiteral("# QT830K-V1.00 Data File   05-Mar-24  14:05");
    return dataFileBytes(lines);
}

// NotADataFile has two comment lines and no data; OtherModel's message names both the file's model
// and the controller's model. The test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(
    Files, KlxctlFileProblem,
    ::testing::Values(FileProblem{"Missing", {}, "cannot read"},
                      FileProblem{"NotADataFile", "#\r\n# X axis\r\n", "File read error."},
                      FileProblem{"OtherModel", otherModelFile(),
                                  "This data file is not right by style. It was written for "
                                  "QT830K, the controller is QT850KW."}),
    [](const auto &info) { return std::string(info.param.name); });

// make builds the file inside the test's folder and returns its path, or an empty string when that
// fails; the test checks for this before running klxctl.
struct UnreadableFile
{
    const char *name;
    std::function<QString(const Klxctl &)> make; // the file's name
    const char *reason;
};

void PrintTo(const UnreadableFile &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlUnreadableFile : public KlxctlCommandLine,
                             public ::testing::WithParamInterface<UnreadableFile>
{};

// Neither waits for a writer on a pipe nor reads a device or a huge file into memory.
TEST_P(KlxctlUnreadableFile, DownloadAndVerifyRefuseItAtOnce)
{
    const QString f = GetParam().make(ctl);
    ASSERT_FALSE(f.isEmpty());
    for (const char *command : {"download", "verify"}) {
        const CliResult r = sim({QString::fromLatin1(command), f});
        EXPECT_EQ(r.exitCode, 6) << command << ::testing::PrintToString(r);
        // The whole of standard error is compared: one line naming the path and the reason, and
        // nothing else.
        EXPECT_EQ(r.err, QStringLiteral("klxctl: cannot read %1: %2\n")
                             .arg(f, QString::fromLatin1(GetParam().reason)))
            << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, KlxctlUnreadableFile,
    ::testing::Values(
        UnreadableFile{"Pipe",
                       [](const Klxctl &ctl) {
                           const QString f = ctl.file(QStringLiteral("pipe.qtd"));
                           // A named pipe with no writer: reading it would block, so klxctl must
                           // refuse it by its type, before any read.
                           return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0 ? f
                                                                                        : QString();
                       },
                       "Not a regular file"},
        UnreadableFile{"DeviceNode", [](const Klxctl &) { return QStringLiteral("/dev/zero"); },
                       "Not a regular file"},
        UnreadableFile{"Huge",
                       [](const Klxctl &ctl) {
                           // The sample data followed by a resize to 100 MiB; the resize leaves a
                           // hole, so little disk is used, yet the size is far over the 1 MB limit
                           // named in the reason.
                           QFile f(ctl.file(QStringLiteral("huge.qtd")));
                           const bool made = f.open(QIODevice::WriteOnly) &&
                                             f.write(dataFileBytes(sampleLines())) > 0 &&
                                             f.resize(100 * 1024 * 1024); // sparse
                           return made ? f.fileName() : QString();
                       },
                       "Over 1 MB, too large for a data file"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KlxctlCommandLine, UploadThatCannotWriteLeavesNoFile)
{
    // The folder chain does not exist; klxctl exits with 6, names the file, and creates nothing at
    // that path.
    const QString f = ctl.file(QStringLiteral("no/such/folder/out.qtd"));
    const CliResult r = sim({QStringLiteral("upload"), f});
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("out.qtd"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(f));
}

// A target upload must refuse; path is taken inside the test's folder, and a "%1" in reason stands
// for the absolute path of the target's folder.
struct UnwritableTarget
{
    const char *name;
    const char *path; // in the test's folder, which holds the folder "dir" and the file "plain"
    const char *reason;
};

void PrintTo(const UnwritableTarget &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlUnwritableTarget : public KlxctlCommandLine,
                               public ::testing::WithParamInterface<UnwritableTarget>
{};

// Checked before the controller is read; named once, in plain words, not as the window's
// "Do you stop ...?" question.
TEST_P(KlxctlUnwritableTarget, UploadSaysWhyOnceAndWritesNothing)
{
    // Creates the folder "dir" and the file "plain" that the paths of the cases point at.
    ASSERT_TRUE(QDir(ctl.dir.path()).mkdir(QStringLiteral("dir")));
    ASSERT_TRUE(writeFile(ctl.file(QStringLiteral("plain")), "x"));
    const QString f = ctl.file(QString::fromLatin1(GetParam().path));
    const CliResult r = sim({QStringLiteral("upload"), f});
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    QString reason = QString::fromLatin1(GetParam().reason);
    // For "plain/out.qtd", %1 becomes the absolute path of "plain", so the expected text reads
    // "<folder>/plain is not a folder".
    reason.replace(QStringLiteral("%1"), QFileInfo(f).absolutePath());
    EXPECT_EQ(r.err, QStringLiteral("klxctl: cannot write %1: %2\n").arg(f, reason));
    // Only the entries the test made are there, so the refused upload left no file behind, not
    // even a partial one.
    EXPECT_EQ(
        QDir(ctl.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("config"), QStringLiteral("dir"), QStringLiteral("plain")}));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, KlxctlUnwritableTarget,
    ::testing::Values(UnwritableTarget{"MissingFolder", "gone/out.qtd",
                                       "the folder %1 does not exist"},
                      UnwritableTarget{"TargetIsAFolder", "dir", "it is a folder"},
                      UnwritableTarget{"FolderIsAFile", "plain/out.qtd", "%1 is not a folder"}),
    [](const auto &info) { return std::string(info.param.name); });

// As on a full disk: klxctl's files may grow to 300 bytes only, and a write past that fails
// with EFBIG instead of ending the process.
TEST_F(KlxctlCommandLine, UploadThatDoesNotFitKeepsTheOldFileAndEndsWithExitCode6)
{
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    const QByteArray old = dataFileBytes(sampleLines());
    ASSERT_TRUE(writeFile(f, old));
    QProcess p;
    ctl.prepare(p, {QStringLiteral("--simulator"), QStringLiteral("upload"), f});
    // The modifier runs in the child before klxctl starts, so the 300-byte limit and the ignored
    // SIGXFSZ apply to klxctl alone and not to the test.
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QElapsedTimer clock;
    clock.start();
    p.start();
    p.closeWriteChannel();
    const CliResult r = Klxctl::finish(p, clock);
    EXPECT_EQ(r.exitCode, 6) << ::testing::PrintToString(r);
    EXPECT_EQ(r.err, QStringLiteral("klxctl: cannot write %1: File too large\n").arg(f));
    // The old backup survives byte for byte, and the folder listing shows that no other file was
    // left beside it.
    EXPECT_EQ(QString::fromLatin1(readFile(f)), QString::fromLatin1(old));
    EXPECT_EQ(QDir(ctl.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("backup.qtd"), QStringLiteral("config")}));
}

// --axis Y and --program apply to both transfers on the line; each transfer reports what it did on
// standard error, and standard output stays empty.
TEST_F(KlxctlCommandLine, TransfersSayWhatWasDoneUnlessQuiet)
{
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    const CliResult r =
        sim({QStringLiteral("upload"), f, QStringLiteral("--axis"), QStringLiteral("Y"),
             QStringLiteral("--program"), QStringLiteral("download"), f});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.err, QStringLiteral("klxctl: uploaded the programs of axis Y from the controller "
                                    "into %1\nklxctl: downloaded the programs of axis Y from %1 "
                                    "into the controller\n")
                         .arg(f));
    EXPECT_TRUE(r.out.isEmpty());

    // Without --axis or --program, an upload covers all data of both axes of the two-axis default
    // model.
    const CliResult all = sim({QStringLiteral("upload"), f});
    EXPECT_EQ(all.err, QStringLiteral("klxctl: uploaded all data of axes X and Y from the "
                                      "controller into %1\n")
                           .arg(f));
    // -q silences the reports of both transfers, while the exit code still shows success.
    const CliResult quiet =
        sim({QStringLiteral("-q"), QStringLiteral("upload"), f, QStringLiteral("download"), f});
    ASSERT_EQ(quiet.exitCode, 0) << ::testing::PrintToString(quiet);
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
}

} // namespace
