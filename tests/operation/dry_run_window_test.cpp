// The dry run window's logic: what it runs, what it asks, where a click leads, the CSV.
#include "operation/dry_run_csv.h"
#include "operation/dry_run_window.h"
#include "prg_edit_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace klx {
namespace {

// Pulse scale 1:1 (the defaults); speed multiplier 10, drive speed 1 = 10 (100 pulses/s).
class DryRunWindow : public PrgEditTest
{
protected:
    // Puts X's INC at register 0 and an IJP on input 21 at register 1. A jump from there goes to
    // the END at 4; without one, X falls through to the INC -50 at 2 and the END at 3. Y has
    // commands only from register 2.
    void SetUp() override
    {
        PrgEditTest::SetUp();
        put(AxisX, 0, {"INC", "100", "1", "0", "0", "0"}); // 1 + 1000 ms
        put(AxisX, 1, {"IJP", "21-4"});
        put(AxisX, 2, {"INC", "-50", "1", "0", "0", "0"}); // 1 + 500 ms
        put(AxisX, 3, {"END"});
        put(AxisX, 4, {"END"});
        put(AxisY, 2, {"INC", "30", "1", "0", "0"});
        put(AxisY, 3, {"END"});
        // The block text is captured so tests can check that the dry run leaves the table as it
        // was.
        before = s.program.blockText({1, 64, 1, 11});
    }

    // Refers to the session's dry run record, so the tests read what the window shows.
    DryRunRecord &d = s.dryRun;
    QString before;
};

TEST_F(DryRunWindow, ShowRunsTheTableFromTheEditRowAndTouchesNothing)
{
    go(2);
    // Clears any boxes shown earlier, so only those from DryRunShow count.
    prompter.shown.clear();
    DryRunShow(s);
    EXPECT_TRUE(d.windowVisible);
    // The start register comes from the edit row chosen with go.
    EXPECT_EQ(d.txtFrom.text, "2");
    EXPECT_TRUE(d.chkAxis[0].checked && d.chkAxis[1].checked);
    // X: 1 + 500 + END 1; Y: 1 + 300 + END 1.
    EXPECT_EQ(d.lstReport.first(), "Total time: 0.502 s");
    EXPECT_TRUE(prompter.shown.isEmpty()); // no IJP on the way
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), before);
    EXPECT_FALSE(s.program.PrgChanged[0] || s.program.PrgChanged[1]);
    EXPECT_TRUE(port->writes.isEmpty());
}

TEST_F(DryRunWindow, InputsAreAskedWhenReachedUnlessSet)
{
    go(0);
    // Yes answers that the input is on.
    prompter.answers = {Answer::Yes};
    DryRunShow(s);
    ASSERT_EQ(d.inputs.size(), 1);
    EXPECT_EQ(d.inputs[0].name, "21 CN3 Strobe");
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "X REG 1: IJP reads input 21 (CN3 Strobe).\nIs it on?");
    // On: 1 + 1000 ms, the IJP 1 ms, END 1 ms.
    EXPECT_EQ(d.lstReport.first(), "Total time: 1.003 s");

    // Once the input is set to Off, the rerun asks nothing. X falls through: 1 + 1000 + 1 for the
    // IJP + 1 + 500 + 1 for END gives 1504 ms.
    DryRunInputChosen(s, 0, int(DryRunInputChoice::Off));
    DryRunRun(s);
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(d.lstReport.first(), "Total time: 1.504 s"); // on through the INC -50
}

TEST_F(DryRunWindow, ClickOnASegmentSelectsItsRegister)
{
    go(0);
    prompter.answers = {Answer::No};
    DryRunShow(s);
    ASSERT_EQ(d.segments.size(), 2);
    // The INC 100 moves from 1 to 1001 ms, so 700 ms falls in segment 0.
    EXPECT_EQ(DryRunSegmentAt(s, 700), 0);
    EXPECT_EQ(DryRunSegmentAt(s, 1002), -1); // the IJP's millisecond moves nothing
    // The INC -50 runs from 1003 to 1503 ms, so 1200 ms falls in segment 1.
    EXPECT_EQ(DryRunSegmentAt(s, 1200), 1);
    DryRunSelectSegment(s, 1);
    // Segment 1's register 2 is grid row 3, and columns 1 to 6 are selected.
    EXPECT_EQ(r.MSFlexGrid1.Row, 3);
    EXPECT_EQ(r.MSFlexGrid1.left(), 1);
    EXPECT_EQ(r.MSFlexGrid1.right(), 6);
    EXPECT_EQ(r.mEditRegNo, 2);
    EXPECT_EQ(d.selectedSegment, 1);
}

TEST_F(DryRunWindow, StartRegisterIsChecked)
{
    DryRunShow(s);
    prompter.shown.clear();
    // 64 is one past the last register.
    DryRunFromEdited(s, "64");
    DryRunRun(s);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "REG takes 0 to 63.");
    DryRunFromEdited(s, "3");
    EXPECT_TRUE(d.chkAxis[0].checked && d.chkAxis[1].checked);
    // Y's register 4 is empty, so Y has no command to start from and is unchecked.
    DryRunFromEdited(s, "4");
    EXPECT_FALSE(d.chkAxis[1].checked);
}

TEST_F(DryRunWindow, SavesThePathAsCsv)
{
    QTemporaryDir dir;
    go(2);
    DryRunShow(s);
    // The queued file name answers the save dialog.
    prompter.files = {dir.filePath("path.csv")};
    DryRunSaveCsv(s);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_TRUE(prompter.fileRequests[0].save);
    QFile f(dir.filePath("path.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading the saved file back gives exactly the samples of the run.
    EXPECT_EQ(readDryRunCsv(QString::fromUtf8(f.readAll())), d.result.samples);
}

} // namespace
} // namespace klx
