/*
 * Tests the grid's block items (cut, copy, paste, delete and insert) on the program edit window's
 * selection. Before each test, every X register holds JMP with its own number and every Y register
 * holds REP with its number plus one, so after a shift each cell shows which register it came
 * from. Grid rows sit one above register numbers, so row 3 is register 2. A selection inside
 * columns 1 to 6 moves only X, and one reaching column 8 moves both axes. Each test checks which
 * axis was marked changed, along with any message asked.
 */
#include "core/strings.h"
#include "operation/prg_block_edit.h"
#include "operation/prg_edit_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Every register of both axes holds a traceable JMP (X) or REP (Y) to its own number.
class PrgBlockEditTest : public PrgEditTest
{
protected:
    // go(0) runs after the fill so the edit row starts at register 0 and shows the filled texts.
    void SetUp() override
    {
        PrgEditTest::SetUp();
        for (int i = 0; i < kRegisterCount; ++i) {
            put(AxisX, i, {"JMP", QString::number(i)});
            put(AxisY, i, {"REP", QString::number(i + 1)});
        }
        go(0);
    }
    // row and col are the selection's first cell, and rowSel and colSel its last, as
    // PrgGridSelected takes them.
    void select(int row, int col, int rowSel, int colSel)
    {
        PrgGridSelected(s, row, col, rowSel, colSel);
    }
    QString xData(int regNo) { return x(regNo)[FieldData]; }
    QString yData(int regNo) { return y(regNo)[FieldData]; }
};

// Rows 3 and 4 are registers 2 and 3. Deleting them moves X up by two, so register i holds i+2 up
// to 61, and 62 and 63 become empty. The grid keeps the same selection highlighted, and the edit
// row lands on register 2, which now shows "4".
TEST_F(PrgBlockEditTest, DeleteInTheXColumnsMovesXUpAndLeavesY)
{
    select(3, 1, 4, 6);
    PrgDelete(s);
    EXPECT_EQ(xData(1), "1");
    for (int i = 2; i <= 61; ++i)
        EXPECT_EQ(xData(i), QString::number(i + 2));
    EXPECT_EQ(x(62), RegisterFields{});
    EXPECT_EQ(x(63), RegisterFields{});
    for (int i = 0; i < kRegisterCount; ++i)
        EXPECT_EQ(yData(i), QString::number(i + 1));
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
    const GridRecord &g = r.MSFlexGrid1;
    EXPECT_EQ((std::array{g.top(), g.bottom(), g.left(), g.right()}), (std::array{3, 4, 1, 6}));
    EXPECT_TRUE(g.HighLight);
    EXPECT_EQ(r.mEditRegNo, 2) << "the edit row follows the grid's current row";
    EXPECT_EQ(r.txtData[0].text, "4");
}

// Row 11 is register 10, so after the delete X10 holds "11" and Y10 holds "12", the former
// register 11 of each axis.
TEST_F(PrgBlockEditTest, DeleteAcrossBothAxesMovesBoth)
{
    select(11, 2, 11, 8);
    PrgDelete(s);
    EXPECT_EQ(xData(10), "11");
    EXPECT_EQ(yData(10), "12");
    EXPECT_EQ(x(10)[FieldCommand], "JMP");
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_TRUE(s.program.PrgChanged[AxisY]);
}

// Register 63 of X is filled, so inserting at register 0 first asks Str(115) with OK and Cancel.
// Cancel leaves the whole block unchanged. OK empties X0 and moves every X register down one, so
// the old register 63 is dropped and Y is left as it was.
TEST_F(PrgBlockEditTest, InsertThatPushesOutTheLastRegisterAsksFirst)
{
    select(1, 2, 1, 3);
    prompter.answers = {Answer::Cancel};
    const QString before = s.program.blockText({1, 64, 1, 11});
    PrgInsert(s);
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(115)});
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), before);
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);

    prompter.answers = {Answer::Ok};
    PrgInsert(s);
    EXPECT_EQ(x(0), RegisterFields{});
    for (int i = 1; i < kRegisterCount; ++i)
        EXPECT_EQ(xData(i), QString::number(i - 1));
    EXPECT_EQ(yData(0), "1");
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
}

// Y62 and Y63 are emptied first, so nothing would be pushed out and no question is asked. Two
// empty rows are inserted at Y4 and Y5, so Y6 now holds the former Y4's "5", and X stays put.
TEST_F(PrgBlockEditTest, InsertWithEmptyLastRowsAsksNothing)
{
    put(AxisY, 62, {});
    put(AxisY, 63, {});
    select(5, 7, 6, 11);
    PrgInsert(s);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(y(4), RegisterFields{});
    EXPECT_EQ(yData(6), "5");
    EXPECT_EQ(xData(4), "4");
}

// Only the first copied cell, X2's "JMP", lands in the single selected cell, X9's data. Y9 is
// unchanged, and the copy itself marks nothing changed.
TEST_F(PrgBlockEditTest, CopyOfARowPastedIntoOneCellWritesOnlyThatCell)
{
    select(3, 1, 3, 11);
    PrgCopy(s);
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
    select(10, 2, 10, 2);
    PrgPaste(s);
    EXPECT_EQ(x(9), fields({"JMP", "JMP"}));
    EXPECT_EQ(y(9), fields({"REP", "10"}));
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
}

// Column 3 is X's speed. The cut empties only that field of register 4 and keeps "3" as the clip
// text for the next paste.
TEST_F(PrgBlockEditTest, CutEmptiesTheSelectedCellsAndKeepsThemForPaste)
{
    put(AxisX, 4, {"ABS", "100", "3", "0", "0", "0"});
    select(5, 3, 5, 3);
    PrgCut(s);
    EXPECT_EQ(x(4), fields({"ABS", "100", "", "0", "0", "0"}));
    EXPECT_EQ(r.mClipText, "3");
    select(6, 3, 6, 3);
    PrgPaste(s);
    EXPECT_EQ(x(5)[FieldSpeed], "3");
}

TEST_F(PrgBlockEditTest, PasteWithNothingCutOrCopiedChangesNothing)
{
    select(2, 1, 4, 11);
    PrgPaste(s);
    EXPECT_EQ(xData(1), "1");
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// mClipFilled is set so that paste would otherwise have something to write. Before each item the
// edit row gets a pending edit, and every item must refuse with Str(152), write nothing and leave
// the clip text empty.
TEST_F(PrgBlockEditTest, EveryItemRefusesWhileTheEditRowHoldsEdits)
{
    r.mClipFilled = true;
    const QString before = s.program.blockText({1, 64, 1, 11});
    for (auto item : {PrgCut, PrgCopy, PrgPaste, PrgDelete, PrgInsert}) {
        PrgDataEdited(s, 0, "5");
        prompter.shown.clear();
        select(2, 1, 2, 11);
        item(s);
        EXPECT_EQ(prompter.shownTexts(), QStringList{Str(152)});
    }
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), before);
    EXPECT_TRUE(r.mClipText.isEmpty());
}

// On the one-axis model, deleting register 0 over columns 1 to 5 pulls up X's "JMP 1", and Y is
// not marked changed.
TEST_F(PrgBlockEditTest, OneAxisDeleteMovesTheXColumnsOnly)
{
    useModel("QT830K");
    put(AxisX, 0, {"NOP"});
    select(1, 1, 1, 5);
    PrgDelete(s);
    EXPECT_EQ(x(0), fields({"JMP", "1"}));
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
}

} // namespace
