/*
 * Keeps the register number shown in txtReg, the scroll bar VScroll1, the grid's current row and
 * the edit row's mEditRegNo in step. Typing, leaving the box, scrolling and clicking a grid cell
 * all go through ChangeEditReg, which offers to enter unsaved edits before the edit row moves to
 * another register, and then EditPrgRow reloads it. The file also sets the grid up for a model,
 * resets the window after a table is filled anew, clears the undo history on both, and fills the
 * parameter reference labels.
 */
#include "operation/prg_edit_window.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "operation/file_menu.h"
#include "operation/prg_edit_row.h"
#include "operation/session.h"
#include "parameter/scaling.h"

#include <algorithm>

namespace klx {

namespace {

constexpr int kLastRegister = kRegisterCount - 1;
constexpr int kRegMessage = 113;
constexpr int kChangeQuestion = 114;
// The register's row is shown at the bottom when the grid scrolls down to it.
constexpr int kBottomOffset = kGridVisibleRows - 2;
// This is the highest TopRow that still fills all kGridVisibleRows rows with registers.
constexpr int kLastTopRow = kRegisterCount - kGridVisibleRows + 1;

void selectGridRow(Session &s, int row)
{
    GridRecord &g = s.prgEdit.MSFlexGrid1;
    g.Row = g.RowSel = row;
    g.Col = 1;
    g.ColSel = s.program.lastColumn();
}

void scrollIntoView(Session &s, int regNo)
{
    GridRecord &g = s.prgEdit.MSFlexGrid1;
    const int row = regNo + 1;
    // Rows TopRow to TopRow + kGridVisibleRows - 1 are visible, and a visible row does not scroll.
    if (row >= g.TopRow && row < g.TopRow + kGridVisibleRows)
        return;
    // Scrolling down puts the row at the bottom, and scrolling up puts it at the top. For example,
    // with TopRow 1 and register 30, row 31 is hidden; top = 30 - 20 = 10, so rows 10..31 show
    // with 31 last.
    const int top = g.TopRow < regNo ? regNo - kBottomOffset : regNo + 1;
    g.TopRow = std::clamp(top, 1, kLastTopRow);
}

// Takes the scroll bar to n; its change rule runs when the value differs.
void setScroll(Session &s, int n)
{
    // Asking for the value the bar already holds runs nothing, so callers may call this freely.
    if (s.prgEdit.VScroll1.selected != n)
        PrgScrollChanged(s, n);
}

void focusReg(Session &s)
{
    s.prgEdit.focus = PrgFocus::Reg;
    ++s.prgEdit.focusSerial;
}

// The register number typed into txtReg, corrected into 0..63; nothing when the text is no
// number (it then shows the scroll bar's value again).
std::optional<int> correctedReg(Session &s)
{
    // Examples: "-4" becomes 0 and "70" becomes 63, each with the message. "abc" shows the message
    // and puts the scroll bar's value back.
    Control &box = s.prgEdit.txtReg;
    const std::optional<double> v = parseNumber(box.text);
    if (!v) {
        showMessage(s.prompter, Str(kRegMessage));
        box.text = QString::number(s.prgEdit.VScroll1.selected);
        return std::nullopt;
    }
    const qint64 n = roundHalfEven(*v);
    if (n > kLastRegister || n < 0) {
        box.text = n < 0 ? QStringLiteral("0") : QStringLiteral("63");
        showMessage(s.prompter, Str(kRegMessage));
        return n < 0 ? 0 : kLastRegister;
    }
    return static_cast<int>(n);
}

QString referenceLabel(Session &s, const QString &title, int axis, int firstRow, int count)
{
    QString text = title;
    for (int i = 0; i < count; ++i) {
        // ParamTable rows firstRow..firstRow + count - 1 are read in the axis's column, and each
        // value is rounded to a whole number on its own line.
        const double v = s.params.ParamTable[firstRow + i][axis];
        text += QStringLiteral("\r\n%1:  %2")
                    .arg(i + 1)
                    .arg(formatNumber(static_cast<double>(roundHalfEven(v)), 0, true));
    }
    return text;
}

// A table filled anew (upload, data file, model) cannot take earlier edits back.
void endUndoHistory(PrgEditRecord &r)
{
    r.journal.edits.clear();
    // The counter is raised as well as the edits cleared, so anything holding an older value can
    // tell the history was replaced.
    ++r.journal.reset;
}

} // namespace

void GridSetUp(Session &s)
{
    PrgEditRecord &r = s.prgEdit;
    endUndoHistory(r);
    // PrgLoading makes the two PrgListChosen(-1) calls below clear the command lists without
    // marking an edit. It also makes EditPrgRow ignore calls until it is cleared.
    s.program.PrgLoading = true;
    r.mEditFlg = false;
    r.mBlockMoveFlg = false;
    const bool two = isTwoAxisModel(s.state.ModelName);
    s.program.setUp(two);
    r.lblHead[1].visible = two;
    // On the one-axis model the Y header is hidden and the X header is narrower.
    r.lblHeadWidth[0] = two ? 4920 : 4020;
    r.txtReg.text = QStringLiteral("0");
    r.VScroll1.selected = 0;
    selectGridRow(s, 1);
    r.MSFlexGrid1.TopRow = 1;
    PrgListChosen(s, ListCommandX, -1);
    PrgListChosen(s, ListCommandY, -1);
    s.program.PrgLoading = false;
    // The edit row now stands for register 0, as txtReg shows.
    r.mEditRegNo = 0;
    s.views.touch();
}

void PrgEditApplyModel(Session &s, const QString &productName, bool yEnabled)
{
    PrgEditRecord &r = s.prgEdit;
    r.title = productName + QStringLiteral(" Program Edit");
    r.lblY.enabled = yEnabled;
    r.txtData[1].text.clear();
    r.txtData[1].enabled = yEnabled;
    // This covers Both and every Y list, ListBoth through ListEndPY, which are enabled, cleared
    // and shown only as the model allows.
    for (int list = ListBoth; list <= ListEndPY; ++list) {
        r.cmbSet[list].selected = -1;
        r.cmbSet[list].enabled = yEnabled;
    }
    r.cmbSet[ListBoth].visible = yEnabled;
    r.lblBoth.visible = yEnabled;
    GridSetUp(s);
    FillReferenceLabels(s);
}

bool ChangeEditReg(Session &s, int n)
{
    PrgEditRecord &r = s.prgEdit;
    if (n == r.mEditRegNo)
        return false;
    // Yes enters the edits, and No drops them when the caller reloads the row. Either way the edit
    // row moves on, and the result of EnterPrgRow is not used.
    if (r.mEditFlg) {
        const MessageBox box{Str(kChangeQuestion), Buttons::YesNo, Icon::Question};
        if (s.prompter.message(box) == Answer::Yes)
            EnterPrgRow(s);
    }
    r.mEditRegNo = n;
    return true;
}

void PrgRegEdited(Session &s, const QString &text)
{
    if (s.program.PrgLoading)
        return;
    s.prgEdit.txtReg.text = text;
    const std::optional<int> n = correctedReg(s);
    s.views.touch();
    // Text that is not a number leaves the scroll bar where it is.
    setScroll(s, n.value_or(s.prgEdit.VScroll1.selected));
}

void PrgRegLeft(Session &s)
{
    const std::optional<int> corrected = correctedReg(s);
    // Focus goes back to txtReg when its text was not a number.
    if (!corrected)
        focusReg(s);
    const int n = corrected.value_or(s.prgEdit.VScroll1.selected);
    if (ChangeEditReg(s, n)) {
        scrollIntoView(s, n);
        EditPrgRow(s, n);
    }
    setScroll(s, n);
    s.views.touch();
}

void PrgScrollChanged(Session &s, int value)
{
    PrgEditRecord &r = s.prgEdit;
    r.VScroll1.selected = value;
    // mGridMoveFlg is set while a grid click drives the scroll bar, so the operator's own
    // selection is kept rather than replaced by a whole row.
    if (!r.mGridMoveFlg)
        selectGridRow(s, value + 1);
    r.txtReg.text = QString::number(value);
    if (ChangeEditReg(s, value))
        EditPrgRow(s, value);
    if (!r.mBlockMoveFlg)
        scrollIntoView(s, value);
    s.views.touch();
}

void PrgGridSelected(Session &s, int row, int col, int rowSel, int colSel)
{
    GridRecord &g = s.prgEdit.MSFlexGrid1;
    const int last = s.program.lastColumn();
    g.Row = std::clamp(row, 1, kRegisterCount);
    g.RowSel = std::clamp(rowSel, 1, kRegisterCount);
    g.Col = std::clamp(col, 1, last);
    g.ColSel = std::clamp(colSel, 1, last);
    s.views.touch();
}

void PrgGridCellRule(Session &s)
{
    PrgEditRecord &r = s.prgEdit;
    // Grid row r stands for register r - 1. finish reaches here after every block edit.
    const int n = r.MSFlexGrid1.Row - 1;
    if (!ChangeEditReg(s, n))
        return;
    r.mGridMoveFlg = true;
    // txtReg and the scroll bar follow the grid. Inside setScroll, ChangeEditReg sees the same
    // register and does not reload it again.
    r.txtReg.text = QString::number(n);
    setScroll(s, n);
    r.mGridMoveFlg = false;
    EditPrgRow(s, n);
}

void PrgGridScrolled(Session &s, int topRow)
{
    s.prgEdit.MSFlexGrid1.TopRow = std::clamp(topRow, 1, kLastTopRow);
}

void PrgEnter(Session &s)
{
    if (!EnterPrgRow(s))
        return;
    const int n = s.prgEdit.mEditRegNo;
    // After an Enter the edit row moves on to the next register. At the last register it stays
    // where it is.
    if (n < kLastRegister)
        PrgRegEdited(s, QString::number(n + 1));
}

void PrgReset(Session &s)
{
    // This reloads the table's values, dropping unsaved edits without asking.
    EditPrgRow(s, s.prgEdit.mEditRegNo);
}

void PrgEditAfterFill(Session &s)
{
    PrgEditRecord &r = s.prgEdit;
    endUndoHistory(r);
    FillReferenceLabels(s);
    r.txtReg.text = QStringLiteral("0");
    r.VScroll1.selected = 0;
    selectGridRow(s, 1);
    scrollIntoView(s, 0);
    // The edit row is reloaded directly, without ChangeEditReg, so unsaved edits are dropped
    // without a question.
    EditPrgRow(s, 0);
}

void PrgFileOpen(Session &s)
{
    ReadDataFile(s);
    s.prgEdit.focus = PrgFocus::Window;
    ++s.prgEdit.focusSerial;
    s.views.touch();
}

void PrgFileSave(Session &s)
{
    WriteDataFile(s);
}

void FillReferenceLabels(Session &s)
{
    PrgEditRecord &r = s.prgEdit;
    const int axes = isTwoAxisModel(s.state.ModelName) ? 2 : 1;
    // The Y labels are filled only on the two-axis model. Parameter rows 4..7 are speeds, 8..10
    // timers and 16 end pulse.
    for (int a = 0; a < axes; ++a) {
        const QString letter = a == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        r.refLabel[a * 3].text = referenceLabel(s, QStringLiteral("Speed-") + letter, a, 4, 4);
        r.refLabel[a * 3 + 1].text = referenceLabel(s, QStringLiteral("Timer-") + letter, a, 8, 3);
        r.refLabel[a * 3 + 2].text = referenceLabel(s, QStringLiteral("End.P-") + letter, a, 16, 1);
    }
    s.views.touch();
}

void PrgEditShow(Session &s)
{
    s.prgEdit.windowVisible = true;
    s.views.touch();
}

void PrgEditClose(Session &s)
{
    s.prgEdit.windowVisible = false;
    s.views.touch();
}

} // namespace klx
