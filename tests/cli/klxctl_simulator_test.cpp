// klxctl against its built-in simulated controller, run as a user runs it. Every process
// starts a fresh controller, so a scenario that needs a changed controller chains its
// commands in one run.
#include "cli_process.h"
#include "sample_data.h"

#include "datafile/data_format.h"
#include "datafile/data_reader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Holds the Klxctl runner and a counter for sample file names. The counter makes each sample()
// call within one test write its own file, so an original and a changed copy never overwrite each
// other.
class KlxctlSimulator : public ::testing::Test
{
protected:
    // Puts --simulator before the given arguments. A model name or options such as --json in args
    // come next, and the commands follow them.
    CliResult sim(const QStringList &args) const
    {
        return ctl.run(QStringList{QStringLiteral("--simulator")} + args);
    }
    // Writes the lines through dataFileBytes to the path ctl.file gives for sample1.qtd,
    // sample2.qtd and so on, and returns that path. EXPECT is used instead of ASSERT because
    // gtest's fatal assertions compile only in functions returning void. A failed write is
    // reported and the path is still returned.
    QString sample(const QStringList &lines = sampleLines())
    {
        const QString name = ctl.file(QStringLiteral("sample%1.qtd").arg(++files_));
        EXPECT_TRUE(writeFile(name, dataFileBytes(lines)));
        return name;
    }

    Klxctl ctl;

private:
    // Incremented before use, so the first sample is sample1.qtd.
    int files_ = 0;
};

// A model name given on the command line and the product that info must report for it.
struct ModelCase
{
    const char *model;
    const char *product;
};

// Lets gtest name a failing parameter by its model instead of printing the struct's bytes.
void PrintTo(const ModelCase &c, std::ostream *os)
{
    *os << c.model;
}

class KlxctlInfo : public KlxctlSimulator, public ::testing::WithParamInterface<ModelCase>
{};

// Each expected line is matched whole. Exactly one line must start with "firmware: " followed by a
// non-space, so a firmware value is required but its text is not fixed.
TEST_P(KlxctlInfo, NamesModelProductFirmwareDeviceAndSpeed)
{
    const CliResult r = sim({QString::fromLatin1(GetParam().model), QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QStringList lines = r.outLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("model: ") + QString::fromLatin1(GetParam().model)));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("product: ") + QString::fromLatin1(GetParam().product)));
    EXPECT_TRUE(lines.contains(QStringLiteral("device: sim:controller")));
    EXPECT_TRUE(lines.contains(QStringLiteral("speed: 9600")));
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^firmware: \\S"))).size() == 1)
        << r.out.toStdString();
}

// Both one-axis names, QT830K and QT830KW, expect the same product, KLX-1RT.
INSTANTIATE_TEST_SUITE_P(Models, KlxctlInfo,
                         ::testing::Values(ModelCase{"QT850KW", "KLX-2RT"},
                                           ModelCase{"QT830K", "KLX-1RT"},
                                           ModelCase{"QT830KW", "KLX-1RT"}));

// No model argument is given, so QT850KW is the model the simulator runs when none is named. The
// output must parse as one JSON object with speed as a number.
TEST_F(KlxctlSimulator, InfoAsJson)
{
    const CliResult r = sim({QStringLiteral("--json"), QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("model")).toString(), QStringLiteral("QT850KW"));
    EXPECT_EQ(o.value(QStringLiteral("speed")).toInt(), 9600);
}

// upload reads the fresh controller into f, download writes f back, and verify compares f with the
// controller. The only output line may then be "no differences".
TEST_F(KlxctlSimulator, UploadDownloadVerifyOfTheSameFileFindsNoDifference)
{
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    const CliResult r = sim(
        {QStringLiteral("upload"), f, QStringLiteral("download"), f, QStringLiteral("verify"), f});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("no differences")});
}

// Round trip of a file that did not come from this controller: download the sample, upload into a
// second file, then verify against the source. The bodies compared through bodyLines must also
// match, so the uploaded copy itself is checked and not only verify's reading of the controller.
TEST_F(KlxctlSimulator, DownloadedFileComesBackUnchanged)
{
    const QString source = sample();
    const QString back = ctl.file(QStringLiteral("back.qtd"));
    const CliResult r = sim({QStringLiteral("download"), source, QStringLiteral("upload"), back,
                             QStringLiteral("verify"), source});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("no differences")});
    EXPECT_EQ(bodyLines(readFile(back)), bodyLines(readFile(source)));
}

// Names a set of raw lines sent between upload and verify, with the exact difference lines verify
// must print for them.
struct ControllerChange
{
    const char *name;
    QStringList sends; // raw command lines that change the controller
    QStringList differences;
};

void PrintTo(const ControllerChange &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlControllerChange : public KlxctlSimulator,
                               public ::testing::WithParamInterface<ControllerChange>
{};

// Builds upload f, then "send" plus each raw line, then verify f, all in one run. Verify must exit
// 1, and its lines that start with an axis letter and two spaces must equal the expected
// differences in order. Its last line counts them: one gives "1 difference", two give "2
// differences".
TEST_P(KlxctlControllerChange, VerifyNamesExactlyTheChangedParameterAndFails)
{
    const QString f = ctl.file(QStringLiteral("backup.qtd"));
    QStringList args{QStringLiteral("upload"), f};
    for (const QString &line : GetParam().sends)
        args << QStringLiteral("send") << line;
    args << QStringLiteral("verify") << f;
    const CliResult r = sim(args);
    EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(r);
    const QStringList lines = r.outLines();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^[XY]  "))), GetParam().differences);
    EXPECT_EQ(lines.last(), QStringLiteral("%1 difference%2")
                                .arg(GetParam().differences.size())
                                .arg(GetParam().differences.size() == 1 ? "" : "s"));
}

// In the send lines, 05DC hex is the 1500 that verify reports as the controller's value, and 0064
// the 100. The name lambda makes each instance's test name end in its name field, such as
// AccelerationX.
INSTANTIATE_TEST_SUITE_P(
    Changes, KlxctlControllerChange,
    ::testing::Values(ControllerChange{"AccelerationX",
                                       {"IHS XE8,05DC", "SET X"},
                                       {"X  Acceleration Rate: file 400, controller 1500"}},
                      ControllerChange{"AccelerationY",
                                       {"IHS YE8,05DC", "SET Y"},
                                       {"Y  Acceleration Rate: file 400, controller 1500"}},
                      ControllerChange{"TwoParameters",
                                       {"IHS XE8,05DC", "IHS YE8,0064", "SET X", "SET Y"},
                                       {"X  Acceleration Rate: file 400, controller 1500",
                                        "Y  Acceleration Rate: file 400, controller 100"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Holds a sampleLines() index, the text that replaces that line in a second file, and the complete
// set of difference lines verify must print for it.
struct FileChange
{
    const char *name;
    int line; // index into sampleLines()
    const char *text;
    QStringList differences;
};

void PrintTo(const FileChange &c, std::ostream *os)
{
    *os << c.name;
}

class KlxctlFileChange : public KlxctlSimulator, public ::testing::WithParamInterface<FileChange>
{};

// The unchanged sample is downloaded and the changed copy verified in the same run. The controller
// therefore holds the sample's values, and each difference sets "file" from the changed line
// against "controller" from the original. The output must be exactly those lines plus the count
// line.
TEST_P(KlxctlFileChange, VerifyNamesTheValueThatDiffersFromTheFile)
{
    // sample() runs here and again in the argument list below, giving sample1.qtd for the original
    // and sample2.qtd for the changed copy.
    const QString original = sample();
    QStringList changed = sampleLines();
    changed[GetParam().line] = QString::fromLatin1(GetParam().text);
    const CliResult r =
        sim({QStringLiteral("download"), original, QStringLiteral("verify"), sample(changed)});
    EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(r);
    const qsizetype n = GetParam().differences.size();
    EXPECT_EQ(r.outLines(),
              GetParam().differences +
                  QStringList{QStringLiteral("%1 difference%2").arg(n).arg(n == 1 ? "" : "s")});
}

// Each case edits one line: index 6 in the X part, 16 and 18 in the Y part, and 21 and 22 for
// program registers 0 and 1. An empty index 23 leaves register 2 out of the file, and both axes
// then report it as (empty) against the controller's END.
INSTANTIATE_TEST_SUITE_P(
    Fields, KlxctlFileChange,
    ::testing::Values(
        FileChange{"Mode",
                   6,
                   "0/ 0/ 0/ 0/ 1/ 0/ 0/ 0/ 1/ 0/ 0",
                   {"X  mode Limit Active Level: file 0 (Low), controller 1 (High)"}},
        FileChange{"HomeSearch",
                   16,
                   "1/ 1/ 0/ 1/ 0/ 1/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 1/ 0/ 4",
                   {"Y  home search DCC Width(uSEC): file 4 (1000), controller 3 (200)"}},
        FileChange{"Position",
                   18,
                   "25/ 600/ 600/ 80/ 40/ 300/ 3000/ 6000/ 10/ 100/ 1000/ 30/ 900/ 12.5/ "
                   "4000/ -3999.5/ 100/ 2000/ 1000",
                   {"Y  Soft Ware Limit -: file -3999.5, controller -4000"}},
        FileChange{"ProgramData",
                   21,
                   "00/ X/ ABS/ 1500/ 1/ 0/ 0/ 0/  Y/INC/ -250.5/ 2/ 1/ 0",
                   {"X  register 0 Data: file 1500, controller 1000"}},
        FileChange{"ProgramCommand",
                   22,
                   "01/ X/ TIM/ 500/ / / / /  Y/END/ / / / ",
                   {"Y  register 1 Command: file END, controller NOP"}},
        FileChange{"RegisterMissingFromFile",
                   23,
                   "",
                   {"X  register 2 Command: file (empty), controller END",
                    "Y  register 2 Command: file (empty), controller END"}}),
    [](const auto &info) { return std::string(info.param.name); });

// One file differs from the sample in X's Speed Multiplier (99 where the sample has 12) and in X's
// data of register 0. The same download-and-verify run is repeated with three different option
// sets.
TEST_F(KlxctlSimulator, VerifyComparesOnlyTheChosenPartsAndAxis)
{
    QStringList changed = sampleLines();
    changed[10] = QStringLiteral("99/ 450/ 400/ 50/ 10/ 100/ 1000/ 8000/ 10/ 100/ 1000/ 20/ "
                                 "1000/ 100/ 8388607/ -8388608/ 100/ 1000/ 1000");
    changed[21] = QStringLiteral("00/ X/ ABS/ 1500/ 1/ 0/ 0/ 0/  Y/INC/ -250.5/ 2/ 1/ 0");
    const QString original = sample();
    const QString file = sample(changed);
    const QStringList download{QStringLiteral("download"), original};
    // With --axis Y neither change is compared, so verify exits 0.
    const CliResult yOnly = sim(QStringList{QStringLiteral("--axis"), QStringLiteral("Y")} +
                                download + QStringList{QStringLiteral("verify"), file});
    EXPECT_EQ(yOnly.exitCode, 0) << ::testing::PrintToString(yOnly);
    // With --program only the register difference counts, so it comes first.
    const CliResult programs = sim(QStringList{QStringLiteral("--program")} + download +
                                   QStringList{QStringLiteral("verify"), file});
    EXPECT_EQ(programs.exitCode, 1) << ::testing::PrintToString(programs);
    EXPECT_EQ(programs.outLines().first(),
              QStringLiteral("X  register 0 Data: file 1500, controller 1000"));
    // With --parameters the Speed Multiplier comes first and the register is not compared ahead of
    // it.
    const CliResult params = sim(QStringList{QStringLiteral("--parameters")} + download +
                                 QStringList{QStringLiteral("verify"), file});
    EXPECT_EQ(params.exitCode, 1) << ::testing::PrintToString(params);
    EXPECT_EQ(params.outLines().first(),
              QStringLiteral("X  Speed Multiplier: file 99, controller 12"));
}

// Files that went through other systems: their lines and blocks are found all the same.
TEST_F(KlxctlSimulator, FilesWithOtherLineEndsOrAByteOrderMarkDownloadAlike)
{
    // The reference is the sample as dataFileBytes writes it, with CRLF line ends; each variant
    // below is made from those same bytes.
    const QString reference = sample();
    const QByteArray lines = dataFileBytes(sampleLines());
    // The variants turn every CRLF into a lone CR, or into CR CR LF, or put the UTF-8 byte order
    // mark EF BB BF before the first line.
    const std::pair<const char *, QByteArray> forms[] = {
        {"cr.qtd", QByteArray(lines).replace("\r\n", "\r")},
        {"crcrlf.qtd", QByteArray(lines).replace("\r\n", "\r\r\n")},
        {"bom.qtd", "\xEF\xBB\xBF" + lines},
    };
    // Each variant is downloaded and verified against the reference in its own run. Its name is
    // streamed into every failure message, so the failing form is identified.
    for (const auto &[name, bytes] : forms) {
        const QString f = ctl.file(QString::fromLatin1(name));
        ASSERT_TRUE(writeFile(f, bytes));
        const CliResult r =
            sim({QStringLiteral("download"), f, QStringLiteral("verify"), reference});
        EXPECT_EQ(r.exitCode, 0) << name << ::testing::PrintToString(r);
        EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("no differences")}) << name;
    }
}

// Only X's parameters are uploaded into an existing sample. Indices 6 and 10 must take the fresh
// controller's X values, and every other body line must stay as the sample had it.
TEST_F(KlxctlSimulator, PartialUploadKeepsTheRestOfAnExistingFile)
{
    const QString file = sample();
    const CliResult r = sim({QStringLiteral("--parameters"), QStringLiteral("--axis"),
                             QStringLiteral("X"), QStringLiteral("upload"), file});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    QStringList expected = sampleLines();
    expected[6] = QStringLiteral("0/ 0/ 0/ 0/ 0/ 0/ 0/ 0/ 1/ 0/ 0"); // the controller's X
    expected[10] = QStringLiteral("10/ 400/ 400/ 50/ 10/ 100/ 1000/ 8000/ 10/ 100/ 1000/ 20/ "
                                  "1000/ 100/ 8388607/ -8388608/ 100/ 1000/ 1000");
    EXPECT_EQ(bodyLines(readFile(file)), bodyLines(dataFileBytes(expected)));
}

// The file upload writes is the application's own: CRLF lines of ASCII, the header with
// the model, the firmware, the date and the time, and a fixed point of the application's
// reader and writer.
TEST_F(KlxctlSimulator, UploadWritesExactlyTheApplicationsDataFile)
{
    // download, upload and info run in one process, so the firmware that info prints belongs to
    // the controller that filled the file.
    const QString f = ctl.file(QStringLiteral("written.qtd"));
    const CliResult r = sim({QStringLiteral("download"), sample(), QStringLiteral("upload"), f,
                             QStringLiteral("info")});
    ASSERT_EQ(r.exitCode, 0) << ::testing::PrintToString(r);
    const QByteArray bytes = readFile(f);
    // The file must end in CRLF, have no LF without a CR before it, and hold only CR, LF and
    // printable ASCII from 32 to 126.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    for (char c : bytes)
        ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127));

    // "firmware: " is 10 characters long, so mid(10) leaves the value. value(0) gives an empty
    // string when no such line exists, which then fails the comparison below.
    const QString firmware = r.outLines().filter(QStringLiteral("firmware: ")).value(0).mid(10);
    const QString header = QString::fromLatin1(bytes.left(bytes.indexOf("\r\n")));
    // The firmware is captured as whatever lies between "QT850KW-" and " Data File". After it come
    // three spaces, a two-digit day, a three-letter capitalised month, a two-digit year, then
    // hours and minutes.
    const QRegularExpression form(QStringLiteral("^# QT850KW-(.*) Data File   "
                                                 "\\d\\d-[A-Z][a-z]{2}-\\d\\d  \\d\\d:\\d\\d$"));
    const QRegularExpressionMatch m = form.match(header);
    ASSERT_TRUE(m.hasMatch()) << header.toStdString();
    // Trimmed because the greedy capture keeps any spaces that pad the firmware before " Data
    // File".
    EXPECT_EQ(m.captured(1).trimmed(), firmware);

    // The written file is read back with the application's reader and written again with its
    // writer, using the captured firmware. Equal bodies show that reading and rewriting the file
    // changes nothing.
    klx::DataLines lines = klx::DataLines::fromBytes(bytes);
    lines.next();
    klx::ParamSet params;
    klx::ProgramTable program;
    klx::ReadDataBlocks(lines, params, program, true);
    const QStringList rewritten =
        klx::dataFileLines(params, program, QStringLiteral("QT850KW"), m.captured(1), {});
    EXPECT_EQ(bodyLines(bytes), bodyLines(dataFileBytes(rewritten)));
}

// X's register 1 in the bad file jumps to 99, which the download check rejects.
TEST_F(KlxctlSimulator, DownloadRefusesProgramsThatFailTheCheckUnlessForced)
{
    QStringList bad = sampleLines();
    bad[22] = QStringLiteral("01/ X/ JMP/ 99/ / / / /  Y/NOP/ / / / ");
    const QString file = sample(bad);
    const QString back = ctl.file(QStringLiteral("back.qtd"));
    // Without --force the download exits 7. Its error names the register as "REG NO:1" and points
    // to --force.
    const CliResult refused = sim({QStringLiteral("download"), file});
    EXPECT_EQ(refused.exitCode, 7) << ::testing::PrintToString(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("REG NO:1"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();

    // With --force the download and an upload into back run in one process.
    const CliResult forced = sim({QStringLiteral("--force"), QStringLiteral("download"), file,
                                  QStringLiteral("upload"), back});
    // JMP 99 was written as it encodes; its word carries bits a JMP target does not keep, so
    // the backup of it is no faithful one.
    EXPECT_EQ(forced.exitCode, 10) << ::testing::PrintToString(forced);
    // The error still names the register the check found, then the word the controller holds
    // against the one a download writes.
    EXPECT_TRUE(forced.err.contains(QStringLiteral("REG NO:1"))) << forced.err.toStdString();
    EXPECT_TRUE(forced.err.contains(QStringLiteral("X REG 1 holds C5000063; a download writes "
                                                   "C5000023")))
        << forced.err.toStdString();
    // Even with exit 10 the backup exists and keeps the file's register 0 line exactly.
    EXPECT_TRUE(bodyLines(readFile(back)).contains(bad[21])); // register 0 was written
}

// --axis Y against the one-axis QT830K exits 2, and upload never creates y.qtd.
TEST_F(KlxctlSimulator, AxisYOfTheOneAxisModelIsABadCommandLine)
{
    const CliResult r =
        sim({QStringLiteral("QT830K"), QStringLiteral("--axis"), QStringLiteral("Y"),
             QStringLiteral("upload"), ctl.file(QStringLiteral("y.qtd"))});
    EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(r);
    EXPECT_FALSE(QFile::exists(ctl.file(QStringLiteral("y.qtd"))));
}

} // namespace
