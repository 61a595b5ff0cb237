// The recent data files of the File menu and the data file's name in the editors' titles.
#include "operation/editor_titles.h"
#include "operation/file_menu.h"
#include "operation/main_window_logic.h"
#include "operation/recent_files.h"

#include "support/link_fixture.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace klx;

namespace {

// Each test sets the model QT850KW and firmware V1.00, sets up the program and loads the recent
// list from the fixture's settings store. Written files go to a temporary folder.
class RecentFilesTest : public ::testing::Test, public LinkFixture
{
protected:
    QTemporaryDir files;
    MainWindowLogic logic{s};

    void SetUp() override
    {
        s.state.ModelName = "QT850KW";
        s.state.FirmwareVersion = "V1.00";
        s.program.setUp(true);
        LoadRecentFiles(s);
    }
    // data1.qtd, data2.qtd and so on, inside the temporary folder.
    QString path(int n) const { return files.filePath(QStringLiteral("data%1.qtd").arg(n)); }
    // Hidden menu entries are skipped, so an empty list means there is no recent file yet.
    QStringList menuTexts() const
    {
        QStringList out;
        for (const Control &c : s.main.menuRecent)
            if (c.visible)
                out << c.text;
        return out;
    }
};

// Nine writes are followed by a read of data4. The read moves data4 to the front instead of adding
// it twice, and the rest follow newest first. data1, the ninth, falls off the eight kept entries.
// Each entry is numbered with an ampersand accelerator, and its tip holds the full path.
TEST_F(RecentFilesTest, WrittenAndReadFilesComeFirstOnceAndTheLastEightAreKept)
{
    EXPECT_TRUE(menuTexts().isEmpty());
    for (int n = 1; n <= 9; ++n)
        ASSERT_TRUE(WriteDataFileTo(s, path(n)));
    ASSERT_TRUE(ReadDataFileNamed(s, path(4)));
    EXPECT_EQ(menuTexts(),
              QStringList({"&1 data4.qtd", "&2 data9.qtd", "&3 data8.qtd", "&4 data7.qtd",
                           "&5 data6.qtd", "&6 data5.qtd", "&7 data3.qtd", "&8 data2.qtd"}));
    EXPECT_EQ(s.main.menuRecent[0].tip, path(4));
    // Kept in the settings store: a new run shows the same list.
    Settings again(settings.fileName());
    ScriptedPrompter p;
    Session other(p, again);
    LoadRecentFiles(other);
    EXPECT_EQ(other.dataFile.recent, s.dataFile.recent);
}

// Entry 0 is data2, the last file written, which holds JMP 7 in X register 3. After data1 is
// deleted, choosing entry 1 shows one message naming the path and removes the entry from the menu
// and the settings. The register keeps its 7.
TEST_F(RecentFilesTest, ChoosingOneOpensItAndAMissingOneIsRemovedWithAMessage)
{
    ASSERT_TRUE(WriteDataFileTo(s, path(1)));
    s.program.setRegisterFields(AxisX, 3, {{"JMP", "7"}});
    ASSERT_TRUE(WriteDataFileTo(s, path(2)));
    s.program.setRegisterFields(AxisX, 3, {});
    logic.recentFileChosen(0);
    EXPECT_EQ(s.program.registerFields(AxisX, 3)[FieldData], "7");
    EXPECT_TRUE(prompter.shown.isEmpty());

    ASSERT_TRUE(QFile::remove(path(1)));
    logic.recentFileChosen(1);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains(path(1))) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(menuTexts(), QStringList{"&1 data2.qtd"});
    EXPECT_EQ(settings.get("RecentFiles", "File2"), QString());
    EXPECT_EQ(s.program.registerFields(AxisX, 3)[FieldData], "7") << "nothing was read";
}

// Qt treats [*] in a window title as the modified marker, so a literal [*] in the file name is
// written doubled as [*][*]. Before any file is written, the title carries only the marker.
TEST_F(RecentFilesTest, TheEditorsTitlesNameTheDataFileAndFollowTheChangedFlags)
{
    EXPECT_EQ(EditorWindowTitle(s, "KLX-2RT Program Edit"), "KLX-2RT Program Edit[*]");
    ASSERT_TRUE(WriteDataFileTo(s, files.filePath("line [*] 3.qtd")));
    EXPECT_EQ(EditorWindowTitle(s, "KLX-2RT Program Edit"),
              "KLX-2RT Program Edit - line [*][*] 3.qtd[*]");
    EXPECT_FALSE(ProgramModified(s));
    s.program.PrgChanged[AxisY] = true;
    EXPECT_TRUE(ProgramModified(s));
    EXPECT_FALSE(ParametersModified(s));
    s.params.ParaChanged[AxisX] = true;
    EXPECT_TRUE(ParametersModified(s));
}

} // namespace
