/*
 * Tests the data file menu. WriteDataFile and ReadDataFile take their file from the scripted
 * prompter's dialog answers, while WriteDataFileTo and ReadDataFileNamed take a path directly, and
 * all of them report through prompter message boxes. Each test runs in a fresh temporary folder,
 * which is also the data folder, with model and firmware set so the saved header is known. The
 * checks cover round trips, the dialog's folder memory, suffix and model questions, saves and
 * reads that fail or are too large, and targets that are not regular files. They also check that a
 * rejected or truncated file leaves the state, the change flags and the controller untouched.
 */
#include "datafile/file_access.h"
#include "operation/file_menu.h"

#include "core/strings.h"
#include "support/link_fixture.h"
#include "support/qt_print.h"
#include "transfer/register_fake.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace klx;

namespace {

// Message texts are compared whole, so any change in wording must be made here too.
const QString kReadError = QStringLiteral("File read error.");
const QString kOtherModel = QStringLiteral("This data file is not right by style.");
const QString kWrongSuffix = QStringLiteral("This filename have wrong suffix. May I save?");

// Files of this process may grow to `bytes` only, as on a nearly full disk; writes beyond fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // The soft limit is lowered while the hard limit stays as saved, so the destructor can raise
    // it back without privileges. SIGXFSZ is ignored, so a write past the limit returns an error
    // rather than ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit first and the handler second, so the signal is back in place only once
    // writes can no longer exceed the limit.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // Copying is deleted so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The limits in force before construction, restored whole by the destructor.
    rlimit saved_{};
    // The SIGXFSZ handler that std::signal returned, put back by the destructor.
    void (*savedHandler_)(int) = SIG_DFL;
};

// Each test gets its own temporary folder, and LinkFixture supplies the state s, the scripted
// prompter, the settings store and the fake port used below.
class DataFileTest : public ::testing::Test, public LinkFixture
{
protected:
    // Removed with its contents when the fixture is destroyed, so the tests do not see each
    // other's files.
    QTemporaryDir files;
    // Counts calls of the editor refresh hook; a successful read is expected to refresh once and a
    // rejected read not at all.
    int refreshes = 0;

    void SetUp() override
    {
        // Together with the firmware version, this makes the saved header start "# QT850KW-V1.00
        // Data File", and a file from another model is told apart by this header.
        s.state.ModelName = "QT850KW";
        s.state.FirmwareVersion = "V1.00";
        s.program.setUp(true);
        // The file dialog is expected to start in this folder until a save or read moves it.
        s.state.DefDataDir = files.path();
        // The refresh must run while TransferActive is still set; the test fails here if the
        // editors are refreshed after the transfer flag is cleared.
        s.hooks.refreshEditors = [this] {
            ++refreshes;
            EXPECT_TRUE(s.state.TransferActive) << "the windows refresh quietly";
        };
    }

    QString path(const QString &name) const { return files.path() + "/" + name; }

    // A failed ASSERT inside this void helper leaves only the helper; the calling test goes on and
    // fails on later checks.
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A missing or unreadable file yields an empty array, so comparisons fail instead of the test
    // stopping.
    QByteArray readFile(const QString &name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Marks both axes as having unsaved edits, so a test can see whether a save or read cleared
    // the marks.
    void setChangedFlags()
    {
        s.params.ParaChanged[AxisX] = s.params.ParaChanged[AxisY] = true;
        s.program.PrgChanged[AxisX] = s.program.PrgChanged[AxisY] = true;
    }

    // Reads indices 0 and 1 of both change arrays; true while any mark is left.
    bool anyChangedFlag() const
    {
        return s.params.ParaChanged[0] || s.params.ParaChanged[1] || s.program.PrgChanged[0] ||
               s.program.PrgChanged[1];
    }

    void fillSomething()
    {
        s.params.ParamTable[17][AxisY] = 2000;
        s.params.ParamTable[13][AxisY] = 12.5;
        s.params.ParamTable[4][AxisX] = 77;
        s.params.ModeItem[AxisY][3] = 1;
        s.params.HomeItem[AxisX][12] = 7;
        s.program.setRegisterFields(AxisX, 0, {{"ABS", "1,000", "2", "0", "0", "1"}});
        s.program.setRegisterFields(AxisY, 0, {{"INC", "-250.5", "1", "3", "1"}});
        s.program.setRegisterFields(AxisX, 9, {{"IJP", "3-5"}});
        s.program.setRegisterFields(AxisY, 63, {{"TIM", "1,000"}});
    }
};

TEST_F(DataFileTest, SavedFileReadsBackEverything)
{
    fillSomething();
    setChangedFlags();
    prompter.files = {path("a.qtd")};
    // prompter.files answers the save dialog with this path.
    ASSERT_TRUE(WriteDataFile(s));
    // A successful save clears every change mark.
    EXPECT_FALSE(anyChangedFlag());
    const QByteArray content = readFile("a.qtd");
    EXPECT_TRUE(content.startsWith("# QT850KW-V1.00 Data File   "));
    EXPECT_TRUE(content.endsWith("\r\n"));
    EXPECT_FALSE(content.contains("\n\n")) << "every line ends in CR LF";

    // Keeps the saved values, then wipes the state and marks it changed, so only the read can
    // bring the values back and clear the marks.
    const ParamSet saved = s.params;
    // The rectangle spans rows 1 to 64 and columns 1 to 11, and register index r appears as row
    // r+1, so every field written by fillSomething is compared.
    const QString cells = s.program.blockText({1, 64, 1, 11});
    s.params = ParamSet();
    s.program.clearRegisters();
    setChangedFlags();
    prompter.files = {path("a.qtd")};
    ASSERT_TRUE(ReadDataFile(s));
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), cells);
    for (int axis = 0; axis < 2; ++axis) {
        for (int r = 0; r < kParamRows; ++r)
            EXPECT_EQ(s.params.ParamTable[r][axis], saved.ParamTable[r][axis]) << r;
        for (int i = 0; i < kModeItems; ++i)
            EXPECT_EQ(s.params.ModeItem[axis][i], saved.ModeItem[axis][i]) << i;
        for (int i = 0; i < kHomeItems; ++i)
            EXPECT_EQ(s.params.HomeItem[axis][i], saved.HomeItem[axis][i]) << i;
    }
    EXPECT_FALSE(anyChangedFlag());
    EXPECT_FALSE(s.state.TransferActive);
    EXPECT_FALSE(s.program.PrgLoading);
    // One read gives exactly one editor refresh.
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// After a save the chosen file's folder, here "sub", becomes the data folder in both the state and
// the settings, and the next dialog opens there.
TEST_F(DataFileTest, DialogStartsInTheDataFolderAndRemembersTheLastOne)
{
    QDir(files.path()).mkdir("sub");
    prompter.files = {path("sub/b.qtd")};
    ASSERT_TRUE(WriteDataFile(s));
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    const FileDialogRequest &r = prompter.fileRequests[0];
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_EQ(r.startFolder, files.path());
    EXPECT_EQ(r.defaultSuffix, "qtd");
    EXPECT_EQ(r.nameFilters.value(0), "Data File(*.qtd)");
    EXPECT_EQ(s.state.DefDataDir, path("sub"));
    EXPECT_EQ(settings.get(Settings::kSection1, "DefDataDir"), path("sub"));

    // An empty answer list acts as a cancelled dialog: the read returns false and shows no
    // message.
    prompter.files = {};
    EXPECT_FALSE(ReadDataFile(s)) << "a cancelled dialog does nothing";
    EXPECT_EQ(prompter.fileRequests.last().startFolder, path("sub"));
    EXPECT_FALSE(prompter.fileRequests.last().save);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DataFileTest, WrongSuffixAsksFirst)
{
    struct Case
    {
        Answer answer;
        bool written;
    };
    // No leaves the file unwritten and Yes writes it, and the same question box appears in both
    // cases.
    for (const Case c : {Case{Answer::No, false}, Case{Answer::Yes, true}}) {
        prompter.shown.clear();
        prompter.files = {path("data.txt")};
        prompter.answers = {c.answer};
        EXPECT_EQ(WriteDataFile(s), c.written);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, kWrongSuffix);
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNo);
        EXPECT_EQ(prompter.shown[0].defaultButton, 1);
        EXPECT_EQ(QFile::exists(path("data.txt")), c.written);
    }
}

// A 20000-byte file of 'x' must not leave a tail behind the shorter new content.
TEST_F(DataFileTest, SavingReplacesAnOldFileWhole)
{
    writeFile("c.qtd", QByteArray(20000, 'x'));
    prompter.files = {path("c.qtd")};
    ASSERT_TRUE(WriteDataFile(s));
    const QByteArray content = readFile("c.qtd");
    EXPECT_FALSE(content.contains("xxx"));
    // With the default data the file ends on the "# PROGRAM" line.
    EXPECT_TRUE(content.endsWith("# PROGRAM\r\n"));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"c.qtd"})
        << "no temporary file is left beside it";
}

// A save into a folder that does not exist shows two boxes: an error naming the path, then the
// stop question. The change marks stay set because nothing was written.
TEST_F(DataFileTest, FailedSaveAsksTheErrorQuestionAndKeepsTheFlags)
{
    setChangedFlags();
    prompter.files = {path("missing/d.qtd")};
    EXPECT_FALSE(WriteDataFile(s));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Error No:"));
    EXPECT_TRUE(prompter.shown[0].text.contains("missing/d.qtd"));
    EXPECT_EQ(prompter.shown[1].text, "Do you stop to Write file?");
    EXPECT_TRUE(anyChangedFlag());
}

// The write runs out of room partway through; the old file must come through byte for byte.
TEST_F(DataFileTest, SaveThatDoesNotFitKeepsTheOldFileAndSaysWhy)
{
    const QByteArray old = "# QT850KW-V1.00 Data File   old\r\n";
    writeFile("full.qtd", old);
    fillSomething();
    setChangedFlags();
    bool written = true;
    {
        // The braces end the limit before the checks run, so only the save is limited.
        const FileSizeLimit limit(300); // the file needs about 700 bytes
        written = WriteDataFileTo(s, path("full.qtd"));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(QString::fromLatin1(readFile("full.qtd")), QString::fromLatin1(old));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"full.qtd"})
        << "the unfinished copy is removed";
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Error No:"));
    // EFBIG is reported with its system text, so the message names the cause.
    EXPECT_TRUE(prompter.shown[0].text.contains("File too large"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[1].text, "Do you stop to Write file?");
    EXPECT_TRUE(anyChangedFlag());
}

// A FIFO at the target name is refused before any open, so the save neither blocks nor turns the
// pipe into a regular file.
TEST_F(DataFileTest, SaveOntoSomethingOtherThanARegularFileIsRefused)
{
    const QString fifo = path("pipe.qtd");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    setChangedFlags();
    EXPECT_FALSE(WriteDataFileTo(s, fifo));
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still there";
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.contains("Not a regular file: " + fifo))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[1].text, "Do you stop to Write file?");
    EXPECT_TRUE(anyChangedFlag());
    // A FIFO is listed only with QDir::System, so this listing proves that no temporary file was
    // left beside it.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::System), QStringList{"pipe.qtd"});
    // A device node is refused by the same check (asked only: never written to).
    EXPECT_TRUE(saveTargetProblem("/dev/null"));

    // A link to a regular file is saved through.
    writeFile("real.qtd", "old");
    // The symlink is kept and the content goes to its target, so saving replaces what the link
    // points to rather than the link itself.
    ASSERT_TRUE(QFile::link(path("real.qtd"), path("link.qtd")));
    EXPECT_TRUE(WriteDataFileTo(s, path("link.qtd")));
    EXPECT_TRUE(QFileInfo(path("link.qtd")).isSymLink());
    EXPECT_TRUE(readFile("real.qtd").startsWith("# QT850KW"));
}

TEST_F(DataFileTest, FilesThatAreNoDataFileChangeNothing)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        QStringList messages;
    };
    // A lone "#" as the first line and an empty file are both rejected as a read error, before
    // anything from the file is used.
    const Case cases[] = {
        {"first line #", "#\r\n# X axis\r\n# MODE\r\n1/ 1\r\n", {kReadError}},
        {"empty file", "", {kReadError}},
    };
    for (const Case &c : cases) {
        prompter.shown.clear();
        writeFile("e.qtd", c.content);
        setChangedFlags();
        prompter.files = {path("e.qtd")};
        EXPECT_FALSE(ReadDataFile(s)) << c.name;
        EXPECT_EQ(prompter.shownTexts(), c.messages) << c.name;
        EXPECT_EQ(prompter.shown.value(0).icon, Icon::Exclamation);
        EXPECT_TRUE(anyChangedFlag()) << c.name << ": unsaved edits stay marked";
        // The first case's file carries a MODE value of 1, and the field stays 0 because that file
        // is rejected.
        EXPECT_EQ(s.params.ModeItem[AxisX][0], 0) << c.name;
        EXPECT_FALSE(s.state.TransferActive);
    }

    // A file that does not exist gets the numbered error box and the read stop question instead of
    // the plain read error.
    prompter.shown.clear();
    prompter.files = {path("nothing-here.qtd")};
    EXPECT_FALSE(ReadDataFile(s));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Error No:"));
    EXPECT_EQ(prompter.shown[1].text, "Do you stop to read file?");
    EXPECT_TRUE(anyChangedFlag());
}

// A pipe would block the open until a writer comes; a device or a huge file would be read
// into memory whole.
TEST_F(DataFileTest, OnlyRegularFilesOfAFewKilobytesAreRead)
{
    const QString fifo = path("pipe.qtd");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile huge(path("huge.qtd"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("# QT850KW-V1.00 Data File\r\n");
    // resize extends the file to 2 MiB without writing data, so the size check is reached without
    // filling the disk.
    ASSERT_TRUE(huge.resize(2 * 1024 * 1024)); // sparse
    huge.close();
    const std::pair<QString, QString> cases[] = {
        {fifo, "Not a regular file: " + fifo},
        {"/dev/zero", "Not a regular file: /dev/zero"},
        {huge.fileName(), "Over 1 MB, too large for a data file: " + huge.fileName()},
    };
    for (const auto &[name, description] : cases) {
        prompter.shown.clear();
        setChangedFlags();
        prompter.files = {name};
        EXPECT_FALSE(ReadDataFile(s)) << name.toStdString();
        ASSERT_EQ(prompter.shown.size(), 2) << name.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.startsWith("Error No:"));
        // The error box ends in two spaces and then the description, the same layout as "Error
        // No:53  File not found" in the settings tests.
        EXPECT_TRUE(prompter.shown[0].text.endsWith("  " + description))
            << prompter.shown[0].text.toStdString();
        EXPECT_EQ(prompter.shown[1].text, "Do you stop to read file?");
        EXPECT_TRUE(anyChangedFlag());
    }
}

// one.qtd carries another model's header, so the read shows kOtherModel and opens the dialog
// again; the second answer, two.qtd, is then read.
TEST_F(DataFileTest, FileOfTheOtherModelAsksAgainForAFile)
{
    writeFile("one.qtd", "# QT830K-V1.00 Data File   05-Mar-24  14:05\r\n# X axis\r\n# MODE\r\n"
                         "1\r\n");
    s.params.ModeItem[AxisX][1] = 1;
    ASSERT_TRUE(WriteDataFileTo(s, path("two.qtd")));
    s.params = ParamSet();
    prompter.files = {path("one.qtd"), path("two.qtd")};
    EXPECT_TRUE(ReadDataFile(s));
    EXPECT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_EQ(prompter.shownTexts(), QStringList{kOtherModel});
    EXPECT_EQ(s.params.ModeItem[AxisX][1], 1) << "the second file was read";
}

// A file dropped on the window or named on the command line is read as File > Open reads a
// chosen file, without the dialog.
TEST_F(DataFileTest, NamedFileIsReadAsAChosenOne)
{
    QDir(files.path()).mkdir("sub");
    const QString good = path("sub/good.qtd");
    const QString other = path("sub/other.qtd");
    const QString gone = path("sub/gone.qtd");
    s.params.ModeItem[AxisX][1] = 1;
    ASSERT_TRUE(WriteDataFileTo(s, good));
    writeFile("sub/other.qtd", "# QT830K-V1.00 Data File\r\n# X axis\r\n# MODE\r\n1\r\n");
    struct Case
    {
        const char *name;
        QString file;
        std::deque<QString> dialogFiles; // answers of an open dialog, if one is shown
        bool read;
        QStringList messages;
        qsizetype dialogs;
    };
    // The other-model case opens the dialog once and takes good.qtd from it. The missing file
    // shows only the stop question once the numbered error box is filtered out.
    const Case cases[] = {
        {"a data file", good, {}, true, {}, 0},
        {"the other model", other, {good}, true, {kOtherModel}, 1},
        {"no such file", gone, {}, false, {"Do you stop to read file?"}, 0},
    };
    // The folder, the marks and the checked field are reset each time, so each case proves on its
    // own that the named file's folder becomes the data folder, even when the read fails.
    for (const Case &c : cases) {
        s.params.ModeItem[AxisX][1] = 0;
        s.state.DefDataDir = files.path();
        settings.save(Settings::kSection1, "DefDataDir", files.path());
        prompter.shown.clear();
        prompter.fileRequests.clear();
        prompter.files = c.dialogFiles;
        setChangedFlags();
        EXPECT_EQ(ReadDataFileNamed(s, c.file), c.read) << c.name;
        QStringList texts = prompter.shownTexts();
        // The numbered error line is dropped because its number and system text depend on the
        // platform.
        texts.removeIf([](const QString &t) { return t.startsWith("Error No:"); });
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(prompter.fileRequests.size(), c.dialogs) << c.name;
        EXPECT_EQ(s.params.ModeItem[AxisX][1], c.read ? 1 : 0) << c.name;
        EXPECT_EQ(anyChangedFlag(), !c.read) << c.name;
        EXPECT_FALSE(s.state.TransferActive) << c.name;
        EXPECT_EQ(s.state.DefDataDir, path("sub")) << c.name << ": the file's folder is kept";
        EXPECT_EQ(settings.get(Settings::kSection1, "DefDataDir"), path("sub")) << c.name;
    }
}

// Read as far as it goes, the file would put factory values in place of what it lacks and,
// while on line, send them to the controller.
TEST_F(DataFileTest, FileLackingABlockIsAReadErrorAndChangesNothing)
{
    // On line, a read that went ahead would send the file's values to the fake controller; an
    // empty command log proves that nothing was sent.
    RegisterFake ctl(*port);
    goOnline();
    fillSomething();
    ASSERT_TRUE(WriteDataFileTo(s, path("whole.qtd")));
    const QByteArray whole = readFile("whole.qtd");
    // Keeps the file up to the "# Y axis" line, so the X block is complete and the Y block is
    // missing.
    writeFile("cut.qtd", whole.left(whole.indexOf("# Y axis")));
    s.params.ParamTable[4][AxisX] = 55; // the file has 77
    s.program.setRegisterFields(AxisX, 9, {{"END"}});
    setChangedFlags();
    prompter.files = {path("cut.qtd")};
    EXPECT_FALSE(ReadDataFile(s));
    EXPECT_EQ(prompter.shownTexts(),
              QStringList{"File read error.\nIt has no \"# Y axis\" block."});
    EXPECT_EQ(prompter.shown.value(0).icon, Icon::Exclamation);
    EXPECT_EQ(s.params.ParamTable[4][AxisX], 55);
    // Register index 9 appears as row 10, so "END" proves the program was left as it was.
    EXPECT_EQ(s.program.cell(10, 1), "END");
    EXPECT_TRUE(ctl.commands.isEmpty()) << ctl.commands.join(", ").toStdString();
    EXPECT_TRUE(anyChangedFlag());
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(s.state.TransferActive);
}

// A read while on line downloads the whole state, for both axes, after loading the file.
TEST_F(DataFileTest, ReadingOnLineEndsWithAFullDownload)
{
    RegisterFake ctl(*port);
    goOnline();
    fillSomething();
    prompter.files = {path("f.qtd")};
    ASSERT_TRUE(WriteDataFile(s));
    s.program.setRegisterFields(AxisY, 5, {{"REP", "0"}}); // an error the file does not have
    s.program.setRegisterFields(AxisX, 9, {{"IJP", "3"}}); // this one it has, without "-"
    prompter.files = {path("f.qtd")};
    ASSERT_TRUE(ReadDataFile(s));
    // Only the SET commands are compared, in order: one for X, then one for Y.
    EXPECT_EQ(ctl.commandsStartingWith("SET"), QStringList({"SET X", "SET Y"}));
    EXPECT_EQ(ctl.commandsStartingWith("IXS X").size(), 64 + 3);
    EXPECT_EQ(ctl.regs[1][63], 0xC80003E8u);
    // Y register 5 no longer holds the REP 0 set above, so the table was replaced from the file
    // rather than merged with it.
    EXPECT_EQ(ctl.regs[1][5], 0xFFFFFFFFu) << "the file's program replaced the table";
    EXPECT_TRUE(prompter.prgErrorTexts.isEmpty()) << "the file's program is valid";
    EXPECT_FALSE(s.program.PrgLoading);
}

} // namespace
