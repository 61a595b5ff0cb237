/*
 * Checks, on a simulated session taken on line, that teaching the position at register 7 with both
 * displayed positions writes the X register before the Y one, moves the register entry and its
 * scroll bar on to 8, leaves both axes' changed flags clear, and shows the taught ABS data in the
 * editor's first row.
 */
#include "operation/position_teach.h"
#include "operation/prg_edit_window.h"
#include "sim_session.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

using namespace klx;

namespace {

class PositionTeachOnLineTest : public ::testing::Test, public SimSession
{};

TEST_F(PositionTeachOnLineTest, BothAxesAtRegister7AreWrittenXFirstAndRegMovesOn)
{
    frmPrgEdit editor{s};
    PrgEditShow(s);
    goOnline();
    PrgRegEdited(s, "7");
    s.main.optSpeed[1].checked = true;
    s.main.optSpeed[4].checked = false;
    s.main.txtReg.text = "7";
    s.main.lblPosition[0].text = "1,250";
    s.main.lblPosition[1].text = "-300";
    PosSetClick(s);
    // The list is compared whole, so an extra write or Y before X fails the test.
    EXPECT_EQ(commands(), (QStringList{"IXS X7,430004E2", "IXS Y7,03FFFED4"}));
    EXPECT_EQ(s.main.txtReg.text, "8");
    EXPECT_EQ(s.main.VScroll1.selected, 8);
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
    ui::settle();
    EXPECT_EQ(ui::child<QComboBox>(&editor, "cmbSet(0)")->currentText(), "ABS");
    EXPECT_EQ(ui::child<QLineEdit>(&editor, "txtData(0)")->text(), "1,250");
    EXPECT_EQ(ui::child<QLineEdit>(&editor, "txtData(1)")->text(), "-300");
}

} // namespace
