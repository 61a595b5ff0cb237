/*
 * Drives the program edit window's logic through a shared fixture whose helpers write stored
 * registers, open a register for editing and pick list entries. The Prg* calls stand in for the
 * window's events. Each test then reads back the edit row's controls, the list texts and the
 * stored register fields. The chosen command decides which cells are enabled or shown, their
 * widths and their defaults. Enter checks, formats and stores the row and moves on, and leaving a
 * register with unsaved edits asks first.
 */
#include "core/strings.h"
#include "operation/prg_edit_fixture.h"
#include "operation/prg_edit_row.h"
#include "operation/prg_edit_window.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

// Register 4 holds IJP "20-5" on X, so loading splits it at the dash into data 20 and sub-data 5.
// The narrow width of 372 and the sub-data length of 2 come from IJP's layout. Y's ABS shows no
// sub-data and enables speed. Loading alone leaves the edit flag clear.
TEST_F(PrgEditTest, LoadingShowsTheCellsAndTheLayoutOfTheCommand)
{
    put(AxisX, 4, {"IJP", "20-5"});
    put(AxisY, 4, {"ABS", "1,250", "2", "1", "0"});
    go(4);
    EXPECT_EQ(r.mEditRegNo, 4);
    EXPECT_EQ(PrgListText(s, ListCommandX), "IJP");
    EXPECT_EQ(r.txtData[0].text, "20");
    EXPECT_EQ(r.txtSubData[0].text, "5");
    EXPECT_TRUE(r.txtSubData[0].visible);
    EXPECT_EQ(r.dataWidth[0], 372);
    EXPECT_EQ(r.subDataMaxLength[0], 2);
    EXPECT_FALSE(r.cmbSet[ListSpeedX].enabled);
    EXPECT_EQ(PrgListText(s, ListCommandY), "ABS");
    EXPECT_EQ(r.txtData[1].text, "1,250");
    EXPECT_EQ(PrgListText(s, ListSpeedY), "2");
    EXPECT_EQ(PrgListText(s, ListTimerY), "1");
    EXPECT_TRUE(r.cmbSet[ListSpeedY].enabled);
    EXPECT_FALSE(r.txtSubData[1].visible);
    EXPECT_FALSE(r.mEditFlg);
}

// Each row gives what choosing that X command enables or shows, and the widths that follow. Only
// IJP, OUT and OTP show sub-data and narrow the data cell to 372; the other commands keep 1212. In
// every row the timer follows speed, and HOM enables End.P and Both without any data.
TEST_F(PrgEditTest, LayoutFollowsEachCommand)
{
    struct Case
    {
        QString command;
        bool data, sub, speed, endP, both;
        int dataWidth, subWidth, subMax;
    };
    const Case cases[] = {
        {"ABS", true, false, true, true, true, 1212, 0, 0},
        {"INC", true, false, true, true, true, 1212, 0, 0},
        {"IJP", true, true, false, false, false, 372, 350, 2},
        {"OUT", true, true, false, false, false, 372, 200, 1},
        {"OTP", true, true, false, false, false, 372, 612, 5},
        {"JMP", true, false, false, false, false, 1212, 0, 0},
        {"REP", true, false, false, false, false, 1212, 0, 0},
        {"TIM", true, false, false, false, false, 1212, 0, 0},
        {"HOM", false, false, false, true, true, 1212, 0, 0},
        {"NOP", false, false, false, false, false, 1212, 0, 0},
        {"RPE", false, false, false, false, false, 1212, 0, 0},
        {"END", false, false, false, false, false, 1212, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        choose(ListCommandX, c.command);
        EXPECT_EQ(r.txtData[0].enabled, c.data);
        EXPECT_EQ(r.txtSubData[0].visible, c.sub);
        EXPECT_EQ(r.lblHi[0].visible, c.sub);
        EXPECT_EQ(r.cmbSet[ListSpeedX].enabled, c.speed);
        EXPECT_EQ(r.cmbSet[ListTimerX].enabled, c.speed);
        EXPECT_EQ(r.cmbSet[ListEndPX].enabled, c.endP);
        EXPECT_EQ(r.cmbSet[ListBoth].enabled, c.both);
        EXPECT_EQ(r.dataWidth[0], c.dataWidth);
        // Sub-data width and maximum length are only checked where the sub-data cell is shown.
        if (c.sub) {
            EXPECT_EQ(r.subDataWidth[0], c.subWidth);
            EXPECT_EQ(r.subDataMaxLength[0], c.subMax);
        }
    }
}

// The last speed index 2 gives ABS the default speed "3", one above the index, just as a chosen
// "2" is kept as index 1 in EnterFormatsWhatItStores. Empty strings mark cells the command leaves
// blank. REP starts at 1 and the other data commands at 0.
TEST_F(PrgEditTest, NewCommandGetsItsDefaults)
{
    r.LastSpeedIndex[0] = 2;
    struct Case
    {
        QString command, data, sub, speed, timer, endP, both;
    };
    const Case cases[] = {
        {"ABS", "0", "", "3", "0", "0", "0"}, {"HOM", "", "", "", "", "0", "0"},
        {"OTP", "0", "0", "", "", "", ""},    {"TIM", "0", "", "", "", "", ""},
        {"REP", "1", "", "", "", "", ""},     {"END", "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        choose(ListCommandX, c.command);
        EXPECT_EQ(r.txtData[0].text, c.data);
        EXPECT_EQ(r.txtSubData[0].text, c.sub);
        EXPECT_EQ(PrgListText(s, ListSpeedX), c.speed);
        EXPECT_EQ(PrgListText(s, ListTimerX), c.timer);
        EXPECT_EQ(PrgListText(s, ListEndPX), c.endP);
        EXPECT_EQ(PrgListText(s, ListBoth), c.both);
    }
}

// Register 2 stores ABS. Switching to JMP or INC shows their defaults, data "0" and no speed.
// Going back to ABS brings back the stored 1,000, speed, timer and Both, yet each switch still
// sets the edit flag.
TEST_F(PrgEditTest, TryingOtherCommandsKeepsTheRegistersOwnValues)
{
    put(AxisX, 2, {"ABS", "1,000", "3", "1", "0", "1"});
    go(2);
    choose(ListCommandX, "JMP");
    EXPECT_EQ(r.txtData[0].text, "0");
    EXPECT_EQ(PrgListText(s, ListSpeedX), "");
    choose(ListCommandX, "INC");
    EXPECT_EQ(r.txtData[0].text, "0");
    choose(ListCommandX, "ABS");
    EXPECT_EQ(r.txtData[0].text, "1,000");
    EXPECT_EQ(PrgListText(s, ListSpeedX), "3");
    EXPECT_EQ(PrgListText(s, ListTimerX), "1");
    EXPECT_EQ(PrgListText(s, ListBoth), "1");
    EXPECT_TRUE(r.mEditFlg);
}

// For JMP, Enter keeps only the data and writes empty option cells over the old ABS values. It
// then advances to register 3 and marks both axes changed, though only X was edited.
TEST_F(PrgEditTest, EnterStoresJmpAndEmptiesTheOptionCells)
{
    put(AxisX, 2, {"ABS", "1,000", "3", "1", "0", "1"});
    go(2);
    choose(ListCommandX, "JMP");
    PrgEnter(s);
    EXPECT_EQ(x(2), fields({"JMP", "0", "", "", "", ""}));
    EXPECT_EQ(r.mEditRegNo, 3);
    EXPECT_EQ(r.txtReg.text, "3");
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_TRUE(s.program.PrgChanged[AxisY]);
}

// Entered text is normalized before it is stored: "1500.4" loses its fraction and is grouped as
// "1,500", and " 2500 " is trimmed to "2,500". OUT's " 10 " and "1 " are joined as "10-1". Speed
// "2" is remembered as index 1.
TEST_F(PrgEditTest, EnterFormatsWhatItStores)
{
    go(9);
    choose(ListCommandX, "ABS");
    PrgDataEdited(s, 0, "1500.4");
    choose(ListSpeedX, "2");
    choose(ListCommandY, "TIM");
    PrgDataEdited(s, 1, " 2500 ");
    PrgEnter(s);
    EXPECT_EQ(x(9), fields({"ABS", "1,500", "2", "0", "0", "0"}));
    EXPECT_EQ(y(9), fields({"TIM", "2,500"}));
    EXPECT_EQ(r.LastSpeedIndex[0], 1);
    go(10);
    choose(ListCommandX, "OUT");
    PrgDataEdited(s, 0, " 10 ");
    PrgSubDataEdited(s, 0, "1 ");
    PrgEnter(s);
    EXPECT_EQ(x(10), fields({"OUT", "10-1", "", "", "", ""}));
}

// Register 63 is the last one, so Enter stores the row but does not advance: the box, the edited
// register and the scroll bar all stay on 63.
TEST_F(PrgEditTest, EnterOnTheLastRegisterStaysThere)
{
    go(63);
    choose(ListCommandX, "END");
    PrgEnter(s);
    EXPECT_EQ(x(63)[FieldCommand], "END");
    EXPECT_EQ(r.mEditRegNo, 63);
    EXPECT_EQ(r.txtReg.text, "63");
    EXPECT_EQ(r.VScroll1.selected, 63);
}

// REP with 0 on X and letters in Y's ABS data each fail a check, and the messages come X first,
// then Y. Nothing is stored: register 1 stays empty, the typed row stays as it was and the changed
// flag stays clear.
TEST_F(PrgEditTest, FailedChecksStoreNothingAndKeepTheTypedRow)
{
    go(1);
    choose(ListCommandX, "REP");
    PrgDataEdited(s, 0, "0");
    choose(ListCommandY, "ABS");
    choose(ListSpeedY, "1");
    PrgDataEdited(s, 1, "abc");
    PrgEnter(s);
    EXPECT_EQ(prompter.shownTexts(), (QStringList{Str(117), Str(116)}));
    EXPECT_EQ(x(1)[FieldCommand], "");
    EXPECT_EQ(r.mEditRegNo, 1);
    EXPECT_EQ(r.txtData[0].text, "0");
    EXPECT_TRUE(r.mEditFlg);
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
}

// On QT830K the grid has 6 columns and the Y controls are disabled or hidden. HOM there leaves
// Both disabled, Enter checks no Y cells and shows no message, and only X is marked changed.
TEST_F(PrgEditTest, OneAxisModelChecksAndStoresXOnly)
{
    useModel("QT830K");
    EXPECT_EQ(s.program.columnCount(), 6);
    EXPECT_FALSE(r.lblY.enabled);
    EXPECT_FALSE(r.cmbSet[ListCommandY].enabled);
    EXPECT_FALSE(r.cmbSet[ListBoth].visible);
    EXPECT_FALSE(r.lblHead[1].visible);
    EXPECT_EQ(r.title, "KLX-1RT Program Edit");
    go(0);
    choose(ListCommandX, "HOM");
    EXPECT_FALSE(r.cmbSet[ListBoth].enabled);
    choose(ListEndPX, "1");
    PrgEnter(s);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(x(0)[FieldEndP], "1");
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
}

// Runs twice, first with No, which drops the END typed on register 3, then with Yes, which stores
// it. Register 3 is emptied at the start of each pass, so the No pass finds it empty. In both
// passes register 5 opens afterwards with its stored REP 4 and a clear edit flag.
TEST_F(PrgEditTest, UnsavedEditsAreAskedForBeforeTheRegisterChanges)
{
    put(AxisX, 5, {"REP", "4"});
    struct Case
    {
        Answer answer;
        QString stored3;
    };
    for (const Case &c : {Case{Answer::No, ""}, Case{Answer::Yes, "END"}}) {
        s.program.setRegisterFields(AxisX, 3, {});
        go(3);
        choose(ListCommandX, "END");
        prompter.shown.clear();
        prompter.answers = {c.answer};
        // Grid row 6 is register 5, because grid rows run one above register numbers; register 7
        // below likewise sits at Row 8.
        PrgGridSelected(s, 6, 1, 6, 11);
        PrgGridCellRule(s);
        EXPECT_EQ(prompter.shownTexts(), QStringList{Str(114)});
        EXPECT_EQ(x(3)[FieldCommand], c.stored3);
        EXPECT_EQ(r.mEditRegNo, 5);
        EXPECT_EQ(r.txtReg.text, "5");
        EXPECT_EQ(r.VScroll1.selected, 5);
        EXPECT_EQ(PrgListText(s, ListCommandX), "REP");
        EXPECT_EQ(r.txtData[0].text, "4");
        EXPECT_FALSE(r.mEditFlg);
    }
}

// Typing 7 while register 3 holds an unsaved NOP asks first, and Yes stores the NOP before
// register 7 opens.
TEST_F(PrgEditTest, TypingAnotherRegisterStoresTheOneBeingEdited)
{
    go(3);
    choose(ListCommandX, "NOP");
    prompter.answers = {Answer::Yes};
    PrgRegEdited(s, "7");
    EXPECT_EQ(x(3)[FieldCommand], "NOP");
    EXPECT_EQ(x(7)[FieldCommand], "");
    EXPECT_EQ(r.mEditRegNo, 7);
    EXPECT_EQ(r.MSFlexGrid1.Row, 8);
}

// 70 and 99 are clamped to 63, and -5 to 0, each with a message. Empty text or a lone minus brings
// back the current register 12, also with a message. Valid numbers pass silently. The box, the
// scroll bar and the edited register always end up agreeing.
TEST_F(PrgEditTest, RegisterBoxCorrectsItsText)
{
    struct Case
    {
        QString typed, shown;
        bool message;
    };
    const Case cases[] = {
        {"70", "63", true}, {"99", "63", true},  {"-5", "0", true},   {"", "12", true},
        {"-", "12", true},  {"12", "12", false}, {"40", "40", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        go(12);
        prompter.shown.clear();
        PrgRegEdited(s, c.typed);
        EXPECT_EQ(r.txtReg.text, c.shown);
        EXPECT_EQ(r.VScroll1.selected, c.shown.toInt());
        EXPECT_EQ(r.mEditRegNo, c.shown.toInt());
        EXPECT_EQ(prompter.shown.size(), c.message ? 1 : 0);
    }
}

// A non-number left in the box is replaced by the current register and the focus is asked for
// again, which raises the focus serial by one.
TEST_F(PrgEditTest, LeavingABoxThatHoldsNoNumberPutsTheFocusBack)
{
    go(12);
    r.txtReg.text = "x";
    const int serial = r.focusSerial;
    PrgRegLeft(s);
    EXPECT_EQ(r.txtReg.text, "12");
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(113)});
    EXPECT_EQ(r.focus, PrgFocus::Reg);
    EXPECT_EQ(r.focusSerial, serial + 1);
}

// A register's grid row is one above its number. Going below the view puts that row last: register
// 30 (row 31) gives TopRow 10, and register 63 (row 64) gives 43, each 21 rows below TopRow.
// Register 25 is already in view, so nothing scrolls. Going above the view puts register 2's row 3
// at the top.
TEST_F(PrgEditTest, GridScrollsTheEditedRegisterIntoView)
{
    go(30);
    EXPECT_EQ(r.MSFlexGrid1.TopRow, 10) << "shown at the bottom";
    go(25);
    EXPECT_EQ(r.MSFlexGrid1.TopRow, 10) << "already visible";
    go(2);
    EXPECT_EQ(r.MSFlexGrid1.TopRow, 3) << "shown at the top";
    go(63);
    EXPECT_EQ(r.MSFlexGrid1.TopRow, 43);
}

// Reset throws away both the typed data and the command change and reloads register 8's stored TIM
// 1,000.
TEST_F(PrgEditTest, ResetDiscardsTheEdits)
{
    put(AxisX, 8, {"TIM", "1,000"});
    go(8);
    PrgDataEdited(s, 0, "77");
    choose(ListCommandX, "JMP");
    PrgReset(s);
    EXPECT_EQ(PrgListText(s, ListCommandX), "TIM");
    EXPECT_EQ(r.txtData[0].text, "1,000");
    EXPECT_FALSE(r.mEditFlg);
}

// ParamTable rows 4 to 7 in column 0 become Speed-X choices 1 to 4, with numbers grouped. Each
// label's lines are joined by CR LF and have two spaces after the colon. The Timer-X and End.P-Y
// values come from parameters this test leaves untouched.
TEST_F(PrgEditTest, ReferenceLabelsShowTheParametersTheFieldsSelect)
{
    s.params.ParamTable[4][0] = 100;
    s.params.ParamTable[5][0] = 1000;
    s.params.ParamTable[6][0] = 2000;
    s.params.ParamTable[7][0] = 5000;
    FillReferenceLabels(s);
    EXPECT_EQ(r.refLabel[0].text, "Speed-X\r\n1:  100\r\n2:  1,000\r\n3:  2,000\r\n4:  5,000");
    EXPECT_EQ(r.refLabel[1].text, "Timer-X\r\n1:  10\r\n2:  100\r\n3:  1,000");
    EXPECT_EQ(r.refLabel[5].text, "End.P-Y\r\n1:  100");
}

} // namespace
