/*
 * Runs the Edit menu's block operations and undo or redo on the program table for the grid's
 * current selection. Each operation passes through begin, which refuses to run while the edit row
 * holds unsaved edits, disables the windows and stops polling, and through finish, which resumes
 * polling and reloads the edit row from the grid's current row. Changed registers are written
 * again one by one when on line and marked changed when off line. The progress window blinks once
 * per write. A Journal wraps each table-changing operation so the change can reach the window's
 * undo history.
 */
#include "operation/prg_block_edit.h"

#include "core/strings.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"
#include "transfer/program_registers.h"

namespace klx {

namespace {

constexpr int kLastDataQuestion = 115;
constexpr int kEditingMessage = 152;
constexpr int kFirstYColumn = 7;
constexpr int kLastRegister = kRegisterCount - 1;
// frmEditMsg is shown when more registers than this are rewritten.
constexpr int kQuietSpan = 3;

// The selection, rows h..g and columns e..c.
struct Block
{
    int h, g, e, c;
    // For example, a selection of grid rows 5..7 has h = 5 and g = 7, which gives three rows.
    int rows() const { return g - h + 1; }
    CellRect rect() const { return {h, g, e, c}; }
    bool touchesX() const { return e < kFirstYColumn; }
    bool touchesY() const { return c >= kFirstYColumn; }
};

Block selection(const Session &s)
{
    const GridRecord &g = s.prgEdit.MSFlexGrid1;
    return {g.top(), g.bottom(), g.left(), g.right()};
}

// Delete and Insert always move whole axes.
CellRect columnBlock(const Session &s, const Block &b)
{
    // Axes are chosen by column, so a selection inside the X columns moves every X column of those
    // rows, not just the selected ones. A selection that spans both axes moves all columns of the
    // table.
    if (!b.touchesY())
        return s.program.xBlock();
    if (!b.touchesX())
        return s.program.yBlock();
    return {1, kRegisterCount, 1, s.program.lastColumn()};
}

void EnableWindows(Session &s, bool enabled)
{
    if (s.hooks.enableWindows)
        s.hooks.enableWindows(enabled);
}

void focusWindow(Session &s)
{
    s.prgEdit.focus = PrgFocus::Window;
    ++s.prgEdit.focusSerial;
}

bool begin(Session &s)
{
    // The check runs before anything is disabled, so a refused operation leaves polling and the
    // windows as they were.
    if (s.prgEdit.mEditFlg) {
        showMessage(s.prompter, Str(kEditingMessage));
        return false;
    }
    EnableWindows(s, false);
    s.poll.stopPolling();
    // Polling must have settled before any register write, so that the two do not overlap on the
    // port.
    s.poll.WaitPollSettled();
    s.state.TransferCancel = false;
    s.editMsg.blinkCount = 0;
    return true;
}

void finish(Session &s)
{
    s.poll.RestartPollingIfOnLine();
    // Setting the register to -1 makes the ChangeEditReg check inside PrgGridCellRule always see a
    // new register. The edit row is then reloaded from the changed table. begin has already made
    // sure there are no unsaved edits, so no question is asked.
    s.prgEdit.mEditRegNo = -1;
    PrgGridCellRule(s);
    EnableWindows(s, true);
    focusWindow(s);
    s.editMsg.windowVisible = false;
    s.views.touch();
}

void ShowEditMsg(Session &s, const QString &name, int first, int last)
{
    // The window appears only for five or more registers. For example, first 0 and last 3 gives 3
    // and stays quiet, while first 0 and last 4 gives 4 and shows it. An undo with nothing changed
    // passes first = kRegisterCount and last = -1, so nothing shows.
    if (!s.state.PortOnline || last - first <= kQuietSpan)
        return;
    EditMsgRecord &m = s.editMsg;
    m.Label1.text = name + QStringLiteral("  &");
    m.Label2.text = QStringLiteral("Re-DownLoading ････");
    m.lblReg.text.clear();
    m.windowVisible = true;
    s.views.touch();
}

// The message lines show for four writes and hide for two.
void BlinkEditMsg(Session &s)
{
    EditMsgRecord &m = s.editMsg;
    const bool shown = m.blinkCount <= 3;
    m.Label1.visible = m.Label2.visible = shown;
    // blinkCount runs through 0, 1, 2, 3 (shown), then 4 and 5 (hidden), then wraps back to 0.
    m.blinkCount = m.blinkCount <= 3 ? m.blinkCount + 1 : (m.blinkCount == 4 ? 5 : 0);
    s.views.touch();
}

void rewrite(Session &s, Axis axis, int regNo)
{
    // Off line, only the axis is flagged as changed, so a later download can send it.
    if (!s.state.PortOnline) {
        s.program.PrgChanged[axis] = true;
        return;
    }
    BlinkEditMsg(s);
    WriteRegister(s.transfer, axis, regNo);
}

void showRegister(Session &s, int regNo)
{
    s.editMsg.lblReg.text = QString::number(regNo);
    s.views.touch();
}

// Rewrites registers first..last of the axes the selection touches.
void rewriteRange(Session &s, const Block &b, int first, int last)
{
    // The Y axis is written only on the two-axis model, even when the selection reaches the Y
    // columns.
    const bool y = b.touchesY() && s.program.isTwoAxis();
    for (int i = first; i <= last; ++i) {
        showRegister(s, i);
        if (b.touchesX())
            rewrite(s, AxisX, i);
        if (y)
            rewrite(s, AxisY, i);
    }
}

// The moved rows are selected again once the block has moved.
void moveBlock(Session &s, const Block &b, bool up)
{
    PrgEditRecord &r = s.prgEdit;
    // The block spans whole axes, computed from the selection before it moves.
    const CellRect cols = columnBlock(s, b);
    r.MSFlexGrid1.HighLight = false;
    // PrgScrollChanged reads this flag and leaves TopRow alone while the block is being shifted.
    r.mBlockMoveFlg = true;
    if (up)
        s.program.shiftUp(b.h, b.rows(), cols.left, cols.right);
    else
        s.program.shiftDown(b.h, b.rows(), cols.left, cols.right);
    r.mBlockMoveFlg = false;
    // The selection is put back with the same corners, so the grid still marks the rows that were
    // acted on.
    r.MSFlexGrid1.Row = b.h;
    r.MSFlexGrid1.RowSel = b.g;
    r.MSFlexGrid1.Col = b.e;
    r.MSFlexGrid1.ColSel = b.c;
    r.MSFlexGrid1.HighLight = true;
    s.views.touch();
}

bool lastRowsHoldText(const Session &s, const Block &b)
{
    const CellRect cols = columnBlock(s, b);
    // These are the rows an Insert pushes past the end of the table. For a three-row selection
    // they are rows kRegisterCount - 2 to kRegisterCount, checked only in the axes that will move.
    for (int row = kRegisterCount + 1 - b.rows(); row <= kRegisterCount; ++row) {
        for (int col = cols.left; col <= cols.right; ++col) {
            if (!s.program.cell(row, col).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// Hands the edit to the window's undo history when it changed the table.
class Journal
{
public:
    // The recorder is built before the table changes and committed after them. An operation that
    // returns early therefore records nothing.
    Journal(Session &s, const QString &name) : s_(s), edit_(s.prgEdit.journal, s.program, name) {}
    void commit()
    {
        if (edit_.commit())
            s_.views.touch();
    }

private:
    Session &s_;
    ProgramEditRecorder edit_;
};

// The registers whose cells differ between two tables, per axis.
struct ChangedRegisters
{
    std::array<std::vector<int>, 2> regs;
    // first and last start past each other, so a comparison with no differences gives an empty
    // range.
    int first = kRegisterCount;
    int last = -1;
};

// Registers are 0-based here: table row reg + 1. Each register appears at most once per axis,
// because its columns are scanned together and only the last entry is compared. Rows beyond either
// table's size are not compared.
ChangedRegisters changedRegisters(const Session &s, const ProgramCells &a, const ProgramCells &b)
{
    ChangedRegisters out;
    const int lastColumn = s.program.lastColumn();
    for (int reg = 0; reg < kRegisterCount && reg < a.rows.size() && reg < b.rows.size(); ++reg) {
        for (int column = 1; column <= lastColumn; ++column) {
            if (a.rows[reg].value(column - 1) == b.rows[reg].value(column - 1))
                continue;
            std::vector<int> &list = out.regs[column < kFirstYColumn ? AxisX : AxisY];
            if (list.empty() || list.back() != reg)
                list.push_back(reg);
            out.first = std::min(out.first, reg);
            out.last = std::max(out.last, reg);
        }
    }
    return out;
}

void cancelInsert(Session &s)
{
    EnableWindows(s, true);
    focusWindow(s);
    s.poll.RestartPollingIfOnLine();
    s.views.touch();
}

} // namespace

void PrgCut(Session &s)
{
    if (!begin(s))
        return;
    Journal journal(s, QStringLiteral("Cut"));
    const Block b = selection(s);
    ShowEditMsg(s, QStringLiteral("Cut"), b.h, b.g);
    s.prgEdit.mClipText = s.program.blockText(b.rect());
    s.prgEdit.mClipFilled = true;
    // i is the register number and i + 1 its grid row. Cut only blanks the selected cells and does
    // not shift anything. Each register is written as soon as it is cleared.
    for (int i = b.h - 1; i <= b.g - 1; ++i) {
        showRegister(s, i);
        s.program.clearBlock({i + 1, i + 1, b.e, b.c});
        rewriteRange(s, b, i, i);
    }
    journal.commit();
    finish(s);
}

void PrgCopy(Session &s)
{
    if (!begin(s))
        return;
    // Copy does not change the table, so it needs no journal. It still goes through begin and
    // finish, and so it is refused while the edit row holds unsaved edits.
    s.prgEdit.mClipText = s.program.blockText(selection(s).rect());
    s.prgEdit.mClipFilled = true;
    finish(s);
}

void PrgPaste(Session &s)
{
    // Nothing cut or copied yet: nothing to paste, and nothing is marked changed.
    if (!s.prgEdit.mEditFlg && !s.prgEdit.mClipFilled)
        return;
    // With unsaved edits but an empty clipboard, begin shows the editing message rather than
    // returning silently.
    if (!begin(s))
        return;
    Journal journal(s, QStringLiteral("Paste"));
    const Block b = selection(s);
    ShowEditMsg(s, QStringLiteral("Paste"), b.h, b.g);
    s.program.writeBlockText(b.rect(), s.prgEdit.mClipText);
    // Only the selected registers are written again. Cells pasted past the selection, if any, are
    // not written by this step.
    rewriteRange(s, b, b.h - 1, b.g - 1);
    journal.commit();
    finish(s);
}

void PrgDelete(Session &s)
{
    if (!begin(s))
        return;
    Journal journal(s, QStringLiteral("Delete"));
    const Block b = selection(s);
    // Every register from the first selected one to the end has moved, so all of them are
    // rewritten.
    moveBlock(s, b, true);
    ShowEditMsg(s, QStringLiteral("Delete"), b.h - 1, kLastRegister);
    rewriteRange(s, b, b.h - 1, kLastRegister);
    journal.commit();
    finish(s);
}

void PrgInsert(Session &s)
{
    if (!begin(s))
        return;
    const Block b = selection(s);
    // The question is asked only when moving the block down would push non-blank cells off the
    // end. Cancel leaves the table untouched and records nothing.
    if (lastRowsHoldText(s, b)) {
        const MessageBox box{Str(kLastDataQuestion), Buttons::OkCancel, Icon::Question};
        if (s.prompter.message(box) == Answer::Cancel) {
            cancelInsert(s);
            return;
        }
    }
    Journal journal(s, QStringLiteral("Insert"));
    moveBlock(s, b, false);
    ShowEditMsg(s, QStringLiteral("Insert"), b.h - 1, kLastRegister);
    rewriteRange(s, b, b.h - 1, kLastRegister);
    journal.commit();
    finish(s);
}

bool PrgEditUndoAllowed(Session &s)
{
    // Undo and redo use the same guard and message as begin, before the caller takes an edit from
    // the journal.
    if (!s.prgEdit.mEditFlg)
        return true;
    showMessage(s.prompter, Str(kEditingMessage));
    return false;
}

void PrgApplyEdit(Session &s, const ProgramEdit &edit, bool undo)
{
    if (!begin(s))
        return;
    // Undo goes from after back to before, and redo goes the other way. The cell comparison and
    // the register writes use the same pair.
    const ProgramCells &from = undo ? edit.after : edit.before;
    const ProgramCells &to = undo ? edit.before : edit.after;
    const ChangedRegisters changed = changedRegisters(s, from, to);
    const QString name = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    ShowEditMsg(s, name, changed.first, changed.last);
    // Only the cells the edit changed go back: later changes elsewhere stay.
    for (int reg = 0; reg < kRegisterCount && reg < to.rows.size(); ++reg) {
        for (int column = 1; column <= s.program.lastColumn(); ++column) {
            if (from.rows[reg].value(column - 1) != to.rows[reg].value(column - 1))
                s.program.setCell(reg + 1, column, to.rows[reg].value(column - 1));
        }
    }
    // No Journal is opened here, so applying an undo or redo adds nothing to the history itself.
    for (Axis axis : {AxisX, AxisY}) {
        for (int reg : changed.regs[axis]) {
            showRegister(s, reg);
            rewrite(s, axis, reg);
        }
    }
    finish(s);
}

} // namespace klx
