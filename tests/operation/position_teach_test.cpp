/*
 * Tests PosSetClick, which writes the main window's position read-outs into program registers as
 * ABS commands, on one or both axes. The fixture picks a model, puts fixed texts into the two
 * position labels and checks one speed option, so each test only has to set the register box and
 * the axis check boxes. The position text is taught exactly as shown, thousands separator
 * included. After a good teach, the register box and the scroll bar move to the next register.
 * Every refusal shows one message and leaves both the program and the register box as they were.
 */
#include "core/strings.h"
#include "operation/position_teach.h"
#include "operation/prg_edit_row.h"
#include "operation/prg_edit_window.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

class PositionTeachTest : public ::testing::Test, public LinkFixture
{
protected:
    void SetUp() override { model("QT850KW"); }

    // The model name is set before PrgEditApplyModel is called, and the labels are filled after
    // it, so the texts a test reads stay fixed whichever model it picks.
    void model(const QString &name)
    {
        s.state.ModelName = name;
        PrgEditApplyModel(s, QString(), isTwoAxisModel(name));
        s.main.lblPosition[0].text = "1,250.5";
        s.main.lblPosition[1].text = "-300";
    }
    // Exactly one of the five speed options is left checked.
    void speed(int option)
    {
        for (int i = 0; i < 5; ++i)
            s.main.optSpeed[i].checked = i == option;
    }
    // The six fields come back in register order, so a whole register can be compared in one
    // expectation.
    QStringList cells(Axis axis, int regNo)
    {
        const RegisterFields f = s.program.registerFields(axis, regNo);
        return {f[0], f[1], f[2], f[3], f[4], f[5]};
    }
};

// Speed option 1 is taught as "2". Only X gets "1" in the sixth field while Y's stays empty, and
// register 7 leads to 8 in both the box and the scroll bar.
TEST_F(PositionTeachTest, BothAxesBecomeAbsRegistersAndRegMovesOn)
{
    speed(1);
    s.main.txtReg.text = "7";
    PosSetClick(s);
    EXPECT_EQ(cells(AxisX, 7), (QStringList{"ABS", "1,250.5", "2", "0", "0", "1"}));
    EXPECT_EQ(cells(AxisY, 7), (QStringList{"ABS", "-300", "2", "0", "0", ""}));
    EXPECT_EQ(s.main.txtReg.text, "8");
    EXPECT_EQ(s.main.VScroll1.selected, 8);
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_TRUE(s.program.PrgChanged[AxisY]);
}

// With X unchecked, X's JMP in register 3 survives untouched and X is not marked changed, while Y
// is still taught.
TEST_F(PositionTeachTest, OnlyTheCheckedAxisIsTaught)
{
    s.program.setRegisterFields(AxisX, 3, {{"JMP", "9", "", "", "", "1"}});
    s.main.chkProgram[0].checked = false;
    s.main.txtReg.text = "3";
    PosSetClick(s);
    EXPECT_EQ(cells(AxisX, 3), (QStringList{"JMP", "9", "", "", "", "1"}));
    EXPECT_EQ(cells(AxisY, 3), (QStringList{"ABS", "-300", "4", "0", "0", ""}))
        << "speed 5 is taught as 4";
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
}

// Register 63 is still taught, but the box does not move past it.
TEST_F(PositionTeachTest, LastRegisterStays)
{
    s.main.txtReg.text = "63";
    s.main.VScroll1.selected = 63;
    PosSetClick(s);
    EXPECT_EQ(cells(AxisX, 63)[0], "ABS");
    EXPECT_EQ(s.main.txtReg.text, "63");
}

// Each case checks that exactly one message is shown and that the register box keeps its text. An
// empty, negative or too-high register gets Str(113), and no axis checked gets its own text.
TEST_F(PositionTeachTest, RefusalsWriteNothing)
{
    struct Case
    {
        QString reg;
        bool x, y;
        QString message;
    };
    const Case cases[] = {
        {"64", true, true, Str(113)},
        {"", true, true, Str(113)},
        {"-1", true, true, Str(113)},
        {"5", false, false, "Please select Axis."},
    };
    for (const Case &c : cases) {
        prompter.shown.clear();
        s.main.txtReg.text = c.reg;
        s.main.chkProgram[0].checked = c.x;
        s.main.chkProgram[1].checked = c.y;
        PosSetClick(s);
        EXPECT_EQ(prompter.shownTexts(), QStringList{c.message});
        EXPECT_EQ(s.main.txtReg.text, c.reg);
    }
    // The block covering rows 1 to 64 and columns 1 to 11 comes back empty once tabs and returns
    // are stripped, so none of the refused clicks wrote to any register.
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}).remove('\t').remove('\r'), "");
}

// On the one-axis model, X is taught even with both boxes unchecked, and Y is never marked
// changed.
TEST_F(PositionTeachTest, OneAxisModelTeachesXWithoutLookingAtTheBoxes)
{
    model("QT830K");
    s.main.chkProgram[0].checked = false;
    s.main.chkProgram[1].checked = false;
    s.main.txtReg.text = "0";
    PosSetClick(s);
    EXPECT_EQ(cells(AxisX, 0), (QStringList{"ABS", "1,250.5", "4", "0", "0", ""}));
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
}

// The edit row already shows register 7, so the teach has to refresh the command list and both
// data boxes from the new ABS register.
TEST_F(PositionTeachTest, EditorShowingTheRegisterIsReloaded)
{
    PrgRegEdited(s, "7");
    s.main.txtReg.text = "7";
    PosSetClick(s);
    EXPECT_EQ(PrgListText(s, ListCommandX), "ABS");
    EXPECT_EQ(s.prgEdit.txtData[0].text, "1,250.5");
    EXPECT_EQ(s.prgEdit.txtData[1].text, "-300");
}

} // namespace
