/*
 * Tests ProgramTable, a grid of text cells: row 0 holds the headers, column 0 the register
 * numbers, and rows 1 to 64 hold registers 0 to 63. X uses columns 1 to 6, with Both last, and Y
 * uses columns 7 to 11. Most tests start from tracedTable, so after a block write, shift or layout
 * switch each cell's text shows which cell it came from. The last test hooks the cellsChanged and
 * layoutChanged callbacks that a view model uses to follow edits.
 */
#include "program/program_table.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Fills every register cell with "r,c" so moves can be traced.
ProgramTable tracedTable(bool twoAxis = true)
{
    // setUp runs before the loops so that columnCount already matches the chosen layout: 12
    // columns in two-axis, 6 in one-axis.
    ProgramTable t;
    t.setUp(twoAxis);
    // Row 0 and column 0 are skipped because they hold fixed text that setCell refuses to change.
    for (int r = 1; r <= kRegisterCount; ++r) {
        for (int c = 1; c < t.columnCount(); ++c)
            t.setCell(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
    return t;
}

// Gives the text of a cell that no operation has moved; for example, traced(5, 1) is "5,1".
QString traced(int row, int column)
{
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

} // namespace

TEST(ProgramTable, SetUpWritesHeadersAndRegisterNumbers)
{
    ProgramTable t;
    EXPECT_EQ(t.columnCount(), 12);
    EXPECT_EQ(t.rowCount(), 65);
    const QStringList heads = {"REG",  "Command", "Data", "Speed", "Timer", "End P",
                               "Both", "Command", "Data", "Speed", "Timer", "End P"};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(t.cell(0, c), heads.at(c));
    // Register numbers are one less than the row: row 1 shows "0" and row 64 shows "63".
    EXPECT_EQ(t.cell(1, 0), "0");
    EXPECT_EQ(t.cell(64, 0), "63");
}

TEST(ProgramTable, OneAxisLayoutDropsBothAndYColumnsAndKeepsTheRest)
{
    ProgramTable t = tracedTable();
    // Going to one axis keeps only REG and X's five fields, so column 6 (Both) reads empty. Going
    // back restores the headers, but the dropped columns come back blank.
    t.setUp(false);
    EXPECT_EQ(t.columnCount(), 6);
    EXPECT_EQ(t.cell(5, 5), traced(5, 5));
    EXPECT_EQ(t.cell(5, 6), "");
    t.setUp(true);
    EXPECT_EQ(t.cell(5, 5), traced(5, 5));
    EXPECT_EQ(t.cell(5, 7), "") << "columns dropped by the one-axis layout lose their text";
    EXPECT_EQ(t.cell(0, 7), "Command");
}

TEST(ProgramTable, RegisterFieldsFollowTheAxisColumns)
{
    ProgramTable t = tracedTable();
    // registerFields reads row reg + 1, so register 4 is row 5. X's fields are columns 1 to 5 with
    // Both in 6; Y's are 7 to 11, and its Both is always empty.
    const RegisterFields x = t.registerFields(AxisX, 4);
    const RegisterFields y = t.registerFields(AxisY, 4);
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(x[f], traced(5, 1 + f));
        EXPECT_EQ(y[f], traced(5, 7 + f));
    }
    EXPECT_EQ(x[FieldBoth], traced(5, 6));
    EXPECT_EQ(y[FieldBoth], "") << "Y has no Both field";

    // In the one-axis layout X loses Both and every Y field reads empty.
    t.setUp(false);
    EXPECT_EQ(t.registerFields(AxisX, 4)[FieldBoth], "");
    EXPECT_EQ(t.registerFields(AxisY, 4)[FieldCommand], "");
}

TEST(ProgramTable, FixedCellsAndCellsOutsideAreNotWritten)
{
    ProgramTable t;
    // Row 0, column 0, row 65 and column 12 are all refused. Reading row 65 gives an empty string
    // rather than failing.
    t.setCell(0, 1, "x");
    t.setCell(3, 0, "x");
    t.setCell(65, 1, "x");
    t.setCell(3, 12, "x");
    EXPECT_EQ(t.cell(0, 1), "Command");
    EXPECT_EQ(t.cell(3, 0), "2");
    EXPECT_EQ(t.cell(65, 1), "");
}

TEST(ProgramTable, BlockTextSeparatesCellsByTabAndRowsByCr)
{
    ProgramTable t = tracedTable();
    // CellRect is {top, bottom, left, right}. Rows 2–3 by columns 4–5 give two rows of two cells,
    // with no trailing tab or CR.
    EXPECT_EQ(t.blockText({2, 3, 4, 5}), "2,4\t2,5\r3,4\t3,5");
    EXPECT_EQ(t.blockText({7, 7, 2, 2}), "7,2");
}

TEST(ProgramTable, WriteBlockTextStaysInsideTheRectangle)
{
    struct Case
    {
        const char *name;
        CellRect rect;
        QString text;
        QStringList expectedRow2; // columns 1..3 of rows 2..4 afterwards, row by row
        QStringList expectedRow3;
        QStringList expectedRow4;
    };
    const QString threeRows = "a\tb\tc\rd\te\tf\rg\th\ti";
    // Only the overlap of text and rectangle is written. The text is not repeated to fill a larger
    // rectangle and is cut at the rectangle's edges. Cells the text does not reach keep their old
    // contents.
    const Case cases[] = {
        {"three rows into one",
         {2, 2, 1, 3},
         threeRows,
         {"a", "b", "c"},
         {"3,1", "3,2", "3,3"},
         {"4,1", "4,2", "4,3"}},
        {"one row into three",
         {2, 4, 1, 3},
         "a\tb\tc",
         {"a", "b", "c"},
         {"3,1", "3,2", "3,3"},
         {"4,1", "4,2", "4,3"}},
        {"wider text is cut",
         {2, 3, 1, 2},
         threeRows,
         {"a", "b", "2,3"},
         {"d", "e", "3,3"},
         {"4,1", "4,2", "4,3"}},
        {"narrower text keeps the rest",
         {2, 3, 1, 3},
         "a\rd\te",
         {"a", "2,2", "2,3"},
         {"d", "e", "3,3"},
         {"4,1", "4,2", "4,3"}},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh traced table so one case's writes cannot leak into the next.
        ProgramTable t = tracedTable();
        t.writeBlockText(c.rect, c.text);
        const QStringList *expected[] = {&c.expectedRow2, &c.expectedRow3, &c.expectedRow4};
        for (int i = 0; i < 3; ++i) {
            for (int col = 1; col <= 3; ++col)
                EXPECT_EQ(t.cell(2 + i, col), expected[i]->at(col - 1))
                    << c.name << " row " << 2 + i << " col " << col;
        }
    }
}

TEST(ProgramTable, ShiftUpMovesTheBlockAndEmptiesTheLastRows)
{
    ProgramTable t = tracedTable();
    // The arguments are the first row, the row count, and the left and right columns. Rows 3 and 4
    // go, rows 5 to 64 move up by two, rows 63 and 64 are emptied, and columns 7 onward are
    // untouched.
    t.shiftUp(3, 2, 1, 6); // delete registers 2 and 3 of X
    EXPECT_EQ(t.cell(2, 1), traced(2, 1));
    EXPECT_EQ(t.cell(3, 1), traced(5, 1));
    EXPECT_EQ(t.cell(62, 6), traced(64, 6));
    EXPECT_EQ(t.cell(63, 1), "");
    EXPECT_EQ(t.cell(64, 6), "");
    EXPECT_EQ(t.cell(3, 7), traced(3, 7)) << "Y stays where it was";
}

TEST(ProgramTable, ShiftUpAtTheEndOnlyEmpties)
{
    ProgramTable t = tracedTable();
    // Removing rows 63 and 64 leaves nothing below to move up, so they are only emptied.
    t.shiftUp(63, 2, 1, 11);
    EXPECT_EQ(t.cell(62, 1), traced(62, 1));
    EXPECT_EQ(t.cell(63, 1), "");
    EXPECT_EQ(t.cell(64, 11), "");

    ProgramTable all = tracedTable();
    all.shiftUp(1, 64, 1, 11);
    // Once the separators are stripped, the text is empty only if every cell of the 64 rows is
    // empty.
    EXPECT_EQ(all.blockText({1, 64, 1, 11}).remove('\t').remove('\r'), "");
}

TEST(ProgramTable, ShiftDownInYLeavesXAlone)
{
    ProgramTable t = tracedTable();
    // Inserting one row at row 1 in Y's columns pushes Y down by one. Row 64's old Y text falls
    // off and row 1 becomes empty.
    t.shiftDown(1, 1, 7, 11);
    for (int c = 7; c <= 11; ++c)
        EXPECT_EQ(t.cell(1, c), "");
    EXPECT_EQ(t.cell(2, 7), traced(1, 7));
    EXPECT_EQ(t.cell(64, 11), traced(63, 11));
    for (int r = 1; r <= 64; ++r)
        EXPECT_EQ(t.cell(r, 1), traced(r, 1));
}

TEST(ProgramTable, ClearRegistersKeepsHeadersAndNumbers)
{
    ProgramTable t = tracedTable();
    // Only register cells are emptied; the header row and the number column stay.
    t.clearRegisters();
    EXPECT_EQ(t.cell(10, 3), "");
    EXPECT_EQ(t.cell(64, 11), "");
    EXPECT_EQ(t.cell(10, 0), "9");
    EXPECT_EQ(t.cell(0, 3), "Speed");
}

TEST(ProgramTable, ChangesAreReportedToAViewModel)
{
    ProgramTable t;
    QList<CellRect> changes;
    int layouts = 0;
    t.cellsChanged = [&](const CellRect &r) { changes.append(r); };
    t.layoutChanged = [&] { ++layouts; };
    t.setCell(4, 2, "ABS");
    t.setCell(4, 2, "ABS"); // unchanged: not reported
    // shiftDown and setUp report further ranges, so the test asserts a minimum count rather than
    // an exact one.
    t.shiftDown(1, 1, 1, 6);
    t.setUp(false);
    ASSERT_GE(changes.size(), 2);
    EXPECT_EQ(changes.first().top, 4);
    EXPECT_EQ(changes.first().left, 2);
    // Only setUp(false) changes the layout; setCell and shiftDown report cell ranges alone.
    EXPECT_EQ(layouts, 1);
}
