// Compare with the controller, on the simulated controller: every difference from the tool's
// tables or a data file, in the data file's number form, with the tool's tables unchanged.
#include "operation/compare_controller.h"
#include "operation/file_menu.h"
#include "operation/main_window_logic.h"
#include "operation/prog_bar.h"
#include "support/sim_fixture.h"
#include "transfer/upload.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

class CompareTest : public ::testing::Test, public SimFixture
{
protected:
    // Each test starts on line with the two-axis model, with the controller's X register 5 set,
    // and with everything uploaded, so the tool's tables match the controller before any change.
    void SetUp() override
    {
        ASSERT_TRUE(s.link.openPort(1, QStringLiteral("9600")).ok());
        s.state.PortOnline = true;
        s.state.ModelName = QStringLiteral("QT850KW");
        ShowOnLine(s, true);
        s.program.setUp(true);
        controller.setRegisterValue(klxsim::Axis::X, 5, 0xC5000005); // JMP 5
        ASSERT_TRUE(UploadData(s.transfer, "All", "All"));
    }

    // The controller changes behind the tool's back: X register 5 jumps to 7 instead of 5,
    // and the Y speed multiplier becomes 500.
    void changeController()
    {
        controller.setRegisterValue(klxsim::Axis::X, 5, 0xC5000007);
        controller.setRegisterValue(klxsim::Axis::Y, 0x73, 0x000001F4);
    }

    QStringList rows() const
    {
        QStringList out;
        for (const CompareRow &r : s.compare.rows)
            out << QStringLiteral("%1|%2|%3|%4").arg(r.axis, r.item, r.ours, r.controller);
        return out;
    }

    MainWindowLogic logic{s};
};

// The rows changeController should produce: the tool still holds the uploaded 5 and 10, while the
// controller now holds 7 and 500.
const QStringList kChanged{"X|register 5 Data|5|7", "Y|Speed Multiplier|10|500"};

TEST_F(CompareTest, AChangedParameterAndRegisterAreListedExactlyAndTheToolKeepsItsData)
{
    changeController();
    // The Y change flag is set beforehand to show that comparing leaves the flags as they were.
    s.program.PrgChanged[AxisY] = true;
    const ParamSet paramsBefore = s.params;
    ASSERT_TRUE(CompareWithController(s, s.params, s.program, "Tool", "All", "All"));
    EXPECT_EQ(rows(), kChanged);
    EXPECT_EQ(s.compare.oursHeading, "Tool");
    EXPECT_EQ(s.compare.summary, "2 differences.");
    EXPECT_TRUE(s.compare.windowVisible);
    // Nothing changed in the tool.
    EXPECT_EQ(s.program.registerFields(AxisX, 5)[FieldData], "5");
    // The tool's register, parameter and flags are unchanged, and the simulator received no IXS or
    // IHS command.
    EXPECT_EQ(s.params.ParamTable[0][AxisY], paramsBefore.ParamTable[0][AxisY]);
    EXPECT_TRUE(s.program.PrgChanged[AxisY]);
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
    EXPECT_EQ(controller.commandCount("IXS") + controller.commandCount("IHS"), 0);
}

TEST_F(CompareTest, NoDifferenceGivesAnEmptyTableAndSaysSo)
{
    ASSERT_TRUE(CompareWithController(s, s.params, s.program, "Tool", "All", "All"));
    EXPECT_TRUE(s.compare.rows.isEmpty());
    EXPECT_EQ(s.compare.summary, "No differences: the controller holds the same data.");
    EXPECT_TRUE(s.compare.windowVisible);
}

TEST_F(CompareTest, TheMenuComparesADataFileChosenInTheDialog)
{
    const QString file = dir.filePath("line3.qtd");
    // The data file is written before the controller changes, so it holds the uploaded values and
    // gives the same rows as the tool.
    ASSERT_TRUE(WriteDataFileTo(s, file));
    changeController();
    // "No" to the Yes/No/Cancel question leads to the file dialog; the data file's name then
    // becomes the heading of the "ours" column.
    prompter.answers = {Answer::No};
    prompter.files = {file};
    logic.compareChosen();
    EXPECT_EQ(s.compare.oursHeading, "line3.qtd");
    EXPECT_EQ(rows(), kChanged);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNoCancel);
}

TEST_F(CompareTest, TheMenuComparesTheToolOnYesAndNothingOnCancel)
{
    changeController();
    prompter.answers = {Answer::Cancel};
    logic.compareChosen();
    EXPECT_FALSE(s.compare.windowVisible);
    // After Cancel, the only IXR reads counted are those of the upload in SetUp.
    EXPECT_EQ(controller.commandCount("IXR"), 28 + 128) << "only the set-up upload read";
    prompter.answers = {Answer::Yes};
    logic.compareChosen();
    EXPECT_EQ(rows(), kChanged);
    EXPECT_TRUE(prompter.fileRequests.isEmpty());
}

TEST_F(CompareTest, ACancelledReadShowsNothingAndKeepsTheTool)
{
    changeController();
    // On each view change, once the progress bar shows 40 or more, the read is cancelled midway.
    // Compare then returns false without touching the tool.
    QObject::connect(&s.views, &ViewNotifier::changed, [this] {
        if (s.progBar.frmProgBar.visible && s.progBar.value >= 40)
            ProgBarCancel(s);
    });
    EXPECT_FALSE(CompareWithController(s, s.params, s.program, "Tool", "All", "All"));
    EXPECT_FALSE(s.compare.windowVisible);
    EXPECT_EQ(s.program.registerFields(AxisX, 5)[FieldData], "5");
    EXPECT_EQ(s.params.ParamTable[0][AxisY], 10);
}

TEST_F(CompareTest, VerifyAfterDownloadIsOffByDefaultAndRemembered)
{
    LoadVerifyAfterDownload(s);
    EXPECT_FALSE(s.main.menuVerify.checked);
    // With verify off, a download opens no compare window.
    logic.download("All", 0);
    EXPECT_FALSE(s.compare.windowVisible);

    logic.verifyAfterDownloadChosen();
    EXPECT_TRUE(s.main.menuVerify.checked);
    // X register 6 is changed in the tool before the program download, so the compare that follows
    // checks freshly written data and should find no difference.
    s.program.setRegisterFields(AxisX, 6, {{"JMP", "9"}});
    logic.download("Prg", 1);
    EXPECT_TRUE(s.compare.windowVisible);
    EXPECT_TRUE(s.compare.rows.isEmpty()) << rows().join('\n').toStdString();

    // A new Session on the same settings file loads the choice as checked, which shows it was
    // stored.
    Settings again(settings.fileName());
    ScriptedPrompter p;
    Session other(p, again);
    LoadVerifyAfterDownload(other);
    EXPECT_TRUE(other.main.menuVerify.checked);
}

} // namespace
