/*
 * Drives the parameter window's handlers off line on a freshly created window. Typing is emulated
 * by ParamBoxFocused followed by ParamBoxEdited, and ParamBoxEnter or ParamBoxLeft then checks the
 * edit. Results are read from the box text, ParamTable, ParaChanged, RowEdited and the prompter's
 * messages. Axis 0 is X, axis 1 is Y, and rows run from 0 to 18. Focus moves show as a step in
 * focusSerial together with the box in focusBox.
 */
#include "core/strings.h"
#include "operation/parameter_window.h"
#include "support/link_fixture.h"

#include <gtest/gtest.h>

using namespace klx;

namespace {

class ParameterWindowTest : public ::testing::Test, public LinkFixture
{
protected:
    // This refers to the session's own parameter record, so it sees every handler's changes.
    ParameterRecord &r = s.parameter;

    // Every test starts from a created window, showing the defaults with no axis marked changed.
    void SetUp() override { ParameterWindowCreate(s); }

    // The operator types `text` over the box's contents.
    void type(int axis, int row, const QString &text)
    {
        // The box is focused before the edit, as the operator would do; focusing also updates the
        // range label.
        ParamBoxFocused(s, {axis, row});
        ParamBoxEdited(s, {axis, row}, text);
    }
    // boxes(axis) returns the X or the Y column of text boxes.
    QString box(int axis, int row) { return r.boxes(axis)[row].text; }
};

TEST_F(ParameterWindowTest, CreationShowsTheDefaults)
{
    EXPECT_EQ(r.SSTab1.selected, 0);
    EXPECT_EQ(r.lblRang.text, "1 - 500");
    EXPECT_EQ(box(0, 7), "8,000");
    EXPECT_EQ(box(1, 14), "8,388,607");
    EXPECT_EQ(box(1, 15), "-8,388,608");
    EXPECT_EQ(r.cmbModeXaxis[8].selected, 1);
    EXPECT_EQ(r.cmbModeYaxis[8].selected, 1);
    EXPECT_EQ(r.cmbHomeYaxis[1].selected, 1);
    EXPECT_EQ(r.cmbHomeXaxis[8].selected, 1);
    EXPECT_EQ(r.cmbHomeXaxis[5].selected, 0);
    EXPECT_EQ(r.lblParaHead[18].text, "Pulse Scale Denominator");
    EXPECT_EQ(r.lblHead[12].text, "Power On Home Search Start");
    EXPECT_EQ(r.lblHead[26].text, "Power On Program Start");
    EXPECT_EQ(r.lblHead[9].text, " Near Home Signal Level(nSTOP0)");
    EXPECT_EQ(r.lblHead[13].text, " Step 1 Enable");
    EXPECT_FALSE(s.params.ParaChanged[0]);
}

TEST_F(ParameterWindowTest, EntriesAreCheckedOnEnter)
{
    struct Case
    {
        int row;
        QString typed, shown, message;
        double stored;
    };
    // Halves round to even, so 2.5 shows 2 and 3.5 shows 4. An out-of-range value shows message
    // 117 and is clamped, for example 8001 to 8,000 and 0 to 10. A non-number shows 116 and falls
    // back to 50. Each Enter clears the row's edited flag.
    const Case cases[] = {
        {0, "2.5", "2", "", 2},
        {0, "3.5", "4", "", 4},
        {0, "500", "500", "", 500},
        {0, "501", "500", Str(117), 500},
        {1, "1500", "1,500", "", 1500},
        {3, "abc", "50", Str(116), 50},
        {7, "8001", "8,000", Str(117), 8000},
        {8, "0", "10", Str(117), 10},
        {16, "65,535", "65,535", "", 65535},
        {13, "-8388608", "-8,388,608", "", -8388608},
        {14, "8388608", "8,388,607", Str(117), 8388607},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The messages are cleared so each case sees only its own.
        prompter.shown.clear();
        type(0, c.row, c.typed);
        ParamBoxEnter(s, {0, c.row});
        EXPECT_EQ(box(0, c.row), c.shown);
        EXPECT_EQ(s.params.ParamTable[c.row][0], c.stored);
        EXPECT_EQ(prompter.shownTexts(),
                  c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_FALSE(r.RowEdited[c.row]);
    }
}

// An accepted Y entry off line marks only Y as changed and writes nothing to the port.
TEST_F(ParameterWindowTest, AcceptedEntryOffLineMarksOnlyItsAxis)
{
    type(1, 1, "1500");
    ParamBoxEnter(s, {1, 1});
    EXPECT_TRUE(s.params.ParaChanged[1]);
    EXPECT_FALSE(s.params.ParaChanged[0]);
    EXPECT_TRUE(port->writes.isEmpty());
}

// Leaving a rejected box shows 117 and clamps the value. It then advances focusSerial by one with
// focusBox set to X row 7, which returns the focus.
TEST_F(ParameterWindowTest, LeavingARejectedBoxPutsTheFocusBack)
{
    type(0, 7, "8001");
    const int serial = r.focusSerial;
    ParamBoxLeft(s, {0, 7});
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(117)});
    EXPECT_EQ(box(0, 7), "8,000");
    EXPECT_EQ(r.focusSerial, serial + 1);
    EXPECT_EQ(r.focusBox.axis, 0);
    EXPECT_EQ(r.focusBox.row, 7);
}

// Without an edit through ParamBoxEdited, Enter and leaving ignore the box, even invalid text.
TEST_F(ParameterWindowTest, EnterOrLeavingOnAnUneditedRowDoesNothing)
{
    r.txtParaXaxis[2].text = "zzz";
    ParamBoxEnter(s, {0, 2});
    ParamBoxLeft(s, {0, 2});
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(box(0, 2), "zzz");
    EXPECT_FALSE(s.params.ParaChanged[0]);
}

// The first edit of pulse-scale row 18 on Y asks message 153, Yes/No with default 1. No restores
// "1,000". A second edit of that row and axis is not asked again and is stored on Enter. Row 18 on
// X and row 17 on Y each ask once, making 3 questions.
TEST_F(ParameterWindowTest, PulseScaleQuestionIsAskedOncePerRowAndAxis)
{
    prompter.answers = {Answer::No};
    type(1, 18, "2000");
    ASSERT_EQ(prompter.shownTexts(), QStringList{Str(153)});
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompter.shown[0].defaultButton, 1) << "No is the default";
    EXPECT_EQ(box(1, 18), "1,000");
    EXPECT_FALSE(r.RowEdited[18]);

    type(1, 18, "2000");
    EXPECT_EQ(prompter.shown.size(), 1) << "not asked again";
    EXPECT_TRUE(r.RowEdited[18]);
    ParamBoxEnter(s, {1, 18});
    EXPECT_EQ(s.params.ParamTable[18][1], 2000);

    type(0, 18, "3");
    type(1, 17, "3");
    EXPECT_EQ(prompter.shown.size(), 3) << "X of the row and the other row ask";
}

// The range label follows the focused box: row 7 gives "1 - 8,000". Row 13 of Y, with Y's scale
// numerator at 2000, gives paramRangeText's two-line form.
TEST_F(ParameterWindowTest, RangeFollowsTheFocusedRowAndScale)
{
    ParamBoxFocused(s, {0, 7});
    EXPECT_EQ(r.lblRang.text, "1 - 8,000");
    s.params.ParamTable[17][1] = 2000;
    ParamBoxFocused(s, {1, 13});
    EXPECT_EQ(r.lblRang.text, paramRangeText(s.params, 13, AxisY));
    EXPECT_TRUE(r.lblRang.text.contains('\n'));
}

TEST_F(ParameterWindowTest, ArrowKeysMoveBetweenBoxes)
{
    struct Case
    {
        ParamBox from;
        ArrowKey key;
        int axis, row;
        bool moves;
    };
    // Up on row 0, Down on row 18, Right from Y and Left from X stay put and leave focusSerial
    // unchanged. The other moves step one box.
    const Case cases[] = {
        {{0, 0}, ArrowKey::Up, 0, 0, false},     {{0, 5}, ArrowKey::Up, 0, 4, true},
        {{1, 18}, ArrowKey::Down, 1, 18, false}, {{1, 3}, ArrowKey::Down, 1, 4, true},
        {{0, 3}, ArrowKey::Right, 1, 3, true},   {{1, 3}, ArrowKey::Right, 1, 3, false},
        {{1, 9}, ArrowKey::Left, 0, 9, true},    {{0, 9}, ArrowKey::Left, 0, 9, false},
    };
    for (const Case &c : cases) {
        const int serial = r.focusSerial;
        ParamBoxArrow(s, c.from, c.key);
        EXPECT_EQ(r.focusSerial, serial + (c.moves ? 1 : 0));
        if (c.moves) {
            EXPECT_EQ(r.focusBox.axis, c.axis);
            EXPECT_EQ(r.focusBox.row, c.row);
        }
    }
    // After KLX-1RT is applied, Right from X finds the Y box disabled and does not move.
    ParameterApplyModel(s, "KLX-1RT", false);
    const int serial = r.focusSerial;
    ParamBoxArrow(s, {0, 3}, ArrowKey::Right);
    EXPECT_EQ(r.focusSerial, serial) << "the Y box is disabled on the one-axis model";
}

// A home list choice (Y, row 10, item 1) is stored in HomeItem and marks only Y as changed.
TEST_F(ParameterWindowTest, ListChoiceOffLineMarksTheAxis)
{
    HomeListChosen(s, 1, 10, 1);
    EXPECT_EQ(s.params.HomeItem[1][10], 1);
    EXPECT_TRUE(s.params.ParaChanged[1]);
    EXPECT_FALSE(s.params.ParaChanged[0]);
}

// While a transfer is active, a list choice or typing marks nothing and asks no question.
TEST_F(ParameterWindowTest, ChangesDuringATransferAreQuiet)
{
    s.state.TransferActive = true;
    ModeListChosen(s, 0, 3, 1);
    type(0, 18, "5");
    EXPECT_FALSE(s.params.ParaChanged[0]);
    EXPECT_FALSE(r.RowEdited[18]);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Refresh formats the boxes from ParamTable and the lists from ModeItem, and clears the row's
// edited flag.
TEST_F(ParameterWindowTest, RefreshShowsTheParameterSet)
{
    s.params.ParamTable[17][0] = 2000;
    s.params.ParamTable[13][0] = 12.5;
    s.params.ModeItem[1][2] = 1;
    r.RowEdited[13] = true;
    ParameterWindowRefresh(s);
    EXPECT_EQ(box(0, 17), "2,000");
    EXPECT_EQ(box(0, 13), formatParamValue(s.params, 13, AxisX, 12.5));
    EXPECT_EQ(r.cmbModeYaxis[2].selected, 1);
    EXPECT_FALSE(r.RowEdited[13]);
}

// KLX-1RT sets the title and disables every Y label, list and box while X stays enabled; KLX-2RT
// with true enables them again.
TEST_F(ParameterWindowTest, ModelDisablesTheYColumnAndBack)
{
    ParameterApplyModel(s, "KLX-1RT", false);
    EXPECT_EQ(r.title, "KLX-1RT Parameter/Mode");
    EXPECT_FALSE(r.lblParaY.enabled);
    EXPECT_FALSE(r.cmbHomeYaxis[15].enabled);
    EXPECT_FALSE(r.cmbModeYaxis[0].enabled);
    EXPECT_FALSE(r.txtParaYaxis[18].enabled);
    EXPECT_TRUE(r.txtParaXaxis[18].enabled);
    ParameterApplyModel(s, "KLX-2RT", true);
    EXPECT_TRUE(r.lblModeY.enabled);
    EXPECT_TRUE(r.txtParaYaxis[0].enabled);
}

} // namespace
