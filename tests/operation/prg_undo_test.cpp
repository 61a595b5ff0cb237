// Undo and redo of the program editor's row entries and block edits: the table comes back
// exactly, off line the changed flags are set as the edit sets them, on line the controller
// holds the restored registers.
#include "core/strings.h"
#include "operation/prg_block_edit.h"
#include "operation/prg_edit_fixture.h"
#include "support/sim_fixture.h"
#include "transfer/download.h"

#include <gtest/gtest.h>

#include <functional>

using namespace klx;

namespace {

// One case of both undo suites: the grid selection to make, the edit to run on it, and the axes it
// changes. The cases imply that grid columns 1 to 6 are X and 7 to 11 are Y: Delete over 1 to 6
// changes only X, and Insert over 7 to 11 only Y.
struct EditCase
{
    const char *name;
    std::array<int, 4> selection; // row, col, rowSel, colSel
    std::function<void(Session &)> edit;
    std::array<bool, 2> axesChanged; // the axes whose registers the edit changed
};

// Opens register 5, types 42 as X data and enters the row. A refused entry fails the assertion,
// which returns from this helper only.
void enterData42(Session &s)
{
    PrgRegEdited(s, QStringLiteral("5"));
    PrgDataEdited(s, 0, QStringLiteral("42"));
    ASSERT_TRUE(EnterPrgRow(s));
}

// Copies the selection made in SetUp, then pastes it over grid rows 20 to 21 across every column.
void copyThenPaste(Session &s)
{
    PrgCopy(s);
    PrgGridSelected(s, 20, 1, 21, 11);
    PrgPaste(s);
}

// Each name is both the test instance suffix and the name the journal entry for that edit must
// carry.
const EditCase kEdits[] = {
    // Only X's data changes: the undo marks (or writes) X alone.
    {"Enter", {1, 1, 1, 1}, enterData42, {true, false}},
    {"Cut", {3, 2, 5, 8}, PrgCut, {true, true}},
    {"Paste", {3, 1, 4, 11}, copyThenPaste, {true, true}},
    {"Delete", {3, 1, 4, 6}, PrgDelete, {true, false}},
    {"Insert", {10, 7, 12, 11}, PrgInsert, {false, true}},
};

// Every register of both axes holds a traceable JMP (X) or REP (Y) to its own number.
void fillTraceable(Session &s)
{
    // X data i and Y repeat count i+1 make every register differ from every other, so any moved,
    // cleared or inserted cell changes the table.
    for (int i = 0; i < kRegisterCount; ++i) {
        s.program.setRegisterFields(AxisX, i, fields({"JMP", QString::number(i)}));
        s.program.setRegisterFields(AxisY, i, fields({"REP", QString::number(i + 1)}));
    }
}

// Every instance starts from the same traceable table, with register 0 open and the case's
// selection made. Two Ok answers are queued for any boxes the edit shows.
class PrgUndoOffLine : public PrgEditTest, public ::testing::WithParamInterface<EditCase>
{
protected:
    void SetUp() override
    {
        PrgEditTest::SetUp();
        fillTraceable(s);
        go(0);
        const auto &sel = GetParam().selection;
        PrgGridSelected(s, sel[0], sel[1], sel[2], sel[3]);
        prompter.answers = {Answer::Ok, Answer::Ok};
    }
};

// The edit must add exactly one journal entry, and the undo must add none.
TEST_P(PrgUndoOffLine, UndoRestoresTheTableExactlyAndRedoTheEdit)
{
    const ProgramCells before = TakeProgramCells(s.program);
    const int end = r.journal.end;
    GetParam().edit(s);
    const ProgramCells after = TakeProgramCells(s.program);
    ASSERT_FALSE(after == before);
    ASSERT_EQ(r.journal.end, end + 1) << "one edit, one entry";
    const ProgramEdit &e = r.journal.edits.back();
    EXPECT_EQ(e.name, GetParam().name);

    // Both flags are cleared first, so afterwards they show only what the undo itself marked.
    s.program.PrgChanged[AxisX] = s.program.PrgChanged[AxisY] = false;
    PrgApplyEdit(s, e, true);
    EXPECT_TRUE(TakeProgramCells(s.program) == before);
    EXPECT_EQ(s.program.PrgChanged[AxisX], GetParam().axesChanged[0]);
    EXPECT_EQ(s.program.PrgChanged[AxisY], GetParam().axesChanged[1]);
    EXPECT_EQ(r.journal.end, end + 1) << "an undo is no new edit";

    // Redo applies the same entry forward and must give back the edited table. Message 152 must
    // never appear, since no unsaved row blocks these undos.
    PrgApplyEdit(s, r.journal.edits.back(), false);
    EXPECT_TRUE(TakeProgramCells(s.program) == after);
    EXPECT_TRUE(prompter.shownTexts().filter(Str(152)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Edits, PrgUndoOffLine, ::testing::ValuesIn(kEdits),
                         [](const auto &info) { return std::string(info.param.name); });

class PrgUndoTest : public PrgEditTest
{};

// The cut of register 2's X cells is kept. Then Y register 40 is changed and register 7's data is
// typed without Enter, so undo is refused with message 152. After Reset, undo is allowed and
// restores only the cut cells: X register 2's data is 2 again, and Y register 40 keeps its later
// END.
TEST_F(PrgUndoTest, UndoKeepsLaterChangesElsewhereAndWaitsForAnUnsavedEditRow)
{
    fillTraceable(s);
    go(0);
    PrgGridSelected(s, 3, 1, 3, 6);
    PrgCut(s);
    const ProgramEdit cut = r.journal.edits.back();
    put(AxisY, 40, {"END"}); // a later change of other cells
    go(7);
    PrgDataEdited(s, 0, QStringLiteral("9"));
    EXPECT_FALSE(PrgEditUndoAllowed(s));
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(152)});
    PrgReset(s);
    ASSERT_TRUE(PrgEditUndoAllowed(s));
    PrgApplyEdit(s, cut, true);
    EXPECT_EQ(x(2)[FieldData], "2");
    EXPECT_EQ(y(40)[FieldCommand], "END");
}

// Filling the table empties the journal and raises its reset count by one, so no earlier edit can
// be undone over the filled table.
TEST_F(PrgUndoTest, AFilledTableEndsTheHistory)
{
    fillTraceable(s);
    go(0);
    PrgGridSelected(s, 3, 1, 3, 6);
    PrgCut(s);
    ASSERT_EQ(r.journal.edits.size(), 1u);
    const int reset = r.journal.reset;
    PrgEditAfterFill(s);
    EXPECT_TRUE(r.journal.edits.empty());
    EXPECT_EQ(r.journal.reset, reset + 1);
}

// On line: the simulated controller holds the table, and each undo or redo writes it again.
class PrgUndoOnLine : public ::testing::TestWithParam<EditCase>, public SimFixture
{
protected:
    // Opens port 1 at 9600 and goes on line as QT850KW. It then downloads the whole traceable
    // program before making the case's selection, so the simulated controller starts with the same
    // registers as the table.
    void SetUp() override
    {
        ASSERT_TRUE(s.link.openPort(1, QStringLiteral("9600")).ok());
        s.state.PortOnline = true;
        s.state.ModelName = QStringLiteral("QT850KW");
        ShowOnLine(s, true);
        PrgEditApplyModel(s, "KLX-2RT", true);
        fillTraceable(s);
        ASSERT_TRUE(DownloadData(s.transfer, "Prg", "All"));
        PrgRegEdited(s, QStringLiteral("0"));
        const auto &sel = GetParam().selection;
        PrgGridSelected(s, sel[0], sel[1], sel[2], sel[3]);
        prompter.answers = {Answer::Ok, Answer::Ok};
    }
    // Reads every X register and then every Y register from the simulated controller into one
    // vector, so two readings compare as wholes.
    std::vector<quint32> words() const
    {
        std::vector<quint32> out;
        for (klxsim::Axis axis : {klxsim::Axis::X, klxsim::Axis::Y})
            for (int reg = 0; reg < kRegisterCount; ++reg)
                out.push_back(controller.registerValue(axis, reg));
        return out;
    }
};

// Each undo and each redo must be written to the controller. On line, both changed flags stay
// clear afterwards.
TEST_P(PrgUndoOnLine, TheControllerHoldsTheRestoredRegisters)
{
    const std::vector<quint32> before = words();
    GetParam().edit(s);
    const std::vector<quint32> after = words();
    ASSERT_NE(after, before);
    PrgApplyEdit(s, s.prgEdit.journal.edits.back(), true);
    EXPECT_EQ(words(), before);
    PrgApplyEdit(s, s.prgEdit.journal.edits.back(), false);
    EXPECT_EQ(words(), after);
    EXPECT_FALSE(s.program.PrgChanged[AxisX] || s.program.PrgChanged[AxisY]);
}

INSTANTIATE_TEST_SUITE_P(Edits, PrgUndoOnLine, ::testing::ValuesIn(kEdits),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
