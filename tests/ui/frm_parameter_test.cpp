/*
 * Drives frmParameter through the session's parameter logic against a simulated controller.
 * Entries are checked against their limits, reformatted with grouping, stored in ParamTable and
 * HomeItem, and, when on line, written with the commands the simulator records. Each test opens
 * the window with ParameterShow, waits until it is visible and starts on the second tab. Boxes are
 * found by their per-axis indexed names.
 */
#include "core/strings.h"
#include "operation/parameter_window.h"
#include "sim_session.h"
#include "ui/frmParameter.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace klx;

namespace {

class FrmParameterTest : public ::testing::Test, public SimSession
{
protected:
    // The window is built over the SimSession's session s as a member, so it exists before SetUp
    // shows it.
    frmParameter w{s};

    void SetUp() override
    {
        ParameterShow(s);
        ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
        ui::child<QTabWidget>(&w, "SSTab1")->setCurrentIndex(1);
        ui::settle();
    }
    QLineEdit *box(int axis, int row)
    {
        // Axis 0 selects the X column's names and any other axis the Y column's. For example,
        // box(1, 18) is "txtParaYaxis(18)".
        return ui::child<QLineEdit>(
            &w, QStringLiteral("%1(%2)").arg(axis == 0 ? "txtParaXaxis" : "txtParaYaxis").arg(row));
    }
};

// An accepted entry made while on line is written and then committed. The box shows "1,500", the
// table holds 1500 and ParaChanged goes back to false.
TEST_F(FrmParameterTest, AcceptedEntryOnLineIsWrittenAndCommitted)
{
    goOnline();
    ui::typeInto(box(0, 1), "1500");
    ui::key(box(0, 1), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return commands().contains("SET X"); }));
    EXPECT_EQ(commands(), (QStringList{"IHS XE8,05DC", "SET X"}));
    EXPECT_EQ(box(0, 1)->text(), "1,500");
    EXPECT_EQ(s.params.ParamTable[1][0], 1500);
    EXPECT_FALSE(s.params.ParaChanged[0]);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// 8001 exceeds the row's range of 1 to 8,000. The entry is clamped to 8000, a message is shown,
// and the focus returns to the box.
TEST_F(FrmParameterTest, OutOfLimitsEntryComplainsAndTheFocusComesBack)
{
    ui::typeInto(box(0, 7), "8001");
    ui::key(box(0, 7), Qt::Key_Tab);
    ASSERT_TRUE(waitFor([this] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(117)});
    ASSERT_TRUE(waitFor([this] { return box(0, 7)->hasFocus(); }));
    EXPECT_EQ(box(0, 7)->text(), "8,000");
    EXPECT_EQ(s.params.ParamTable[7][0], 8000);
    EXPECT_FALSE(s.params.ParaChanged[0]);
    EXPECT_EQ(ui::child<QLabel>(&w, "lblRang")->text(), "1 - 8,000");
}

// The first answer, No, puts back the old "1,000". Typing again on the same row and axis asks
// nothing more, and since the window is off line the value is kept with ParaChanged set.
TEST_F(FrmParameterTest, PulseScaleQuestionComesOncePerRowAndAxis)
{
    prompter.answers = {Answer::No};
    ui::typeInto(box(1, 18), "2");
    ASSERT_EQ(prompter.shownTexts(), QStringList{Str(153)});
    EXPECT_EQ(box(1, 18)->text(), "1,000");
    ui::typeInto(box(1, 18), "2");
    ui::key(box(1, 18), Qt::Key_Return);
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(box(1, 18)->text(), "2");
    EXPECT_EQ(s.params.ParamTable[18][1], 2);
    EXPECT_TRUE(s.params.ParaChanged[1]);
    ui::typeInto(box(1, 17), "5");
    EXPECT_EQ(prompter.shown.size(), 2) << "the numerator row asks for itself";
}

TEST_F(FrmParameterTest, ArrowKeysMoveTheFocus)
{
    ui::typeInto(box(0, 5), "");
    ui::key(box(0, 5), Qt::Key_Down);
    ASSERT_TRUE(waitFor([this] { return box(0, 6)->hasFocus(); }));
    ui::key(box(0, 6), Qt::Key_Right);
    ASSERT_TRUE(waitFor([this] { return box(1, 6)->hasFocus(); }));
    ui::key(box(1, 6), Qt::Key_Up);
    ASSERT_TRUE(waitFor([this] { return box(1, 5)->hasFocus(); }));
}

TEST_F(FrmParameterTest, ListChoiceOnLineWritesItsWord)
{
    goOnline();
    ui::child<QTabWidget>(&w, "SSTab1")->setCurrentIndex(2);
    ui::settle();
    ui::choose(ui::child<QComboBox>(&w, "cmbHomeXaxis(10)"), "Enable");
    ASSERT_TRUE(waitFor([this] { return commands().contains("SET X"); }));
    EXPECT_TRUE(commands().first().startsWith("IHS XF1,")) << commands().first().toStdString();
    EXPECT_EQ(s.params.HomeItem[0][10], 1);
}

// A one-axis model disables every Y control and renames the window, while the X column stays
// enabled.
TEST_F(FrmParameterTest, OneAxisModelDisablesTheYColumn)
{
    useModel("QT830K");
    ui::settle();
    EXPECT_EQ(w.windowTitle(), "KLX-1RT Parameter/Mode[*]");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(box(1, 0)->isEnabled());
    EXPECT_FALSE(ui::child<QComboBox>(&w, "cmbModeYaxis(10)")->isEnabled());
    EXPECT_TRUE(box(0, 0)->isEnabled());
}

} // namespace
