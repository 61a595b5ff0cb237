#pragma once

#include "core/view_state.h"
#include "operation/program_edit_journal.h"

#include <array>

namespace klx {

// The grid MSFlexGrid1 as the behaviour sees it: the current cell (Row, Col) is one corner of
// the selection, (RowSel, ColSel) the other. Grid rows 1..64 are registers 0..63.
struct GridRecord
{
    int Row = 1;
    int Col = 1;
    int RowSel = 1;
    int ColSel = 11;
    int TopRow = 1;        // first register row shown
    bool HighLight = true; // the selection is drawn
    int top() const { return Row < RowSel ? Row : RowSel; }
    int bottom() const { return Row < RowSel ? RowSel : Row; }
    int left() const { return Col < ColSel ? Col : ColSel; }
    int right() const { return Col < ColSel ? ColSel : Col; }
};

// Rows of the grid that fit its height below the header row.
inline constexpr int kGridVisibleRows = 22;

// Indexes of the edit row's lists cmbSet(0..8).
enum PrgList : int
{
    ListCommandX = 0,
    ListSpeedX = 1,
    ListTimerX = 2,
    ListEndPX = 3,
    ListBoth = 4,
    ListCommandY = 5,
    ListSpeedY = 6,
    ListTimerY = 7,
    ListEndPY = 8,
};

// The values of one axis put aside while the operator tries other commands.
struct SavedEditData
{
    QString data;
    QString subData;
    int speed = -1;
    int timer = -1;
    int endP = -1;
    int both = -1;
};

// Where the window should move the focus when `focusSerial` changes.
enum class PrgFocus
{
    None,
    Window, // the edit window itself (after block edits and File Open)
    Reg,    // txtReg
};

// The program edit window frmPrgEdit and its window state.
struct PrgEditRecord
{
    QString title = QStringLiteral("QT850K Program Edit");
    std::array<Control, 2> lblHead{{{QStringLiteral("Xaxis")}, {QStringLiteral("Yaxis")}}};
    std::array<int, 2> lblHeadWidth{4920, 4000}; // twips
    GridRecord MSFlexGrid1;

    Control lblBoth{QStringLiteral("Both")};
    Control lblX{QStringLiteral("X")};
    Control lblY{QStringLiteral("Y")};
    Control txtReg{QStringLiteral("0")};
    Control VScroll1{QString(), true, true, false, 0}; // `selected` is the value 0..63
    std::array<Control, 9> cmbSet;
    std::array<Control, 2> txtData;
    std::array<Control, 2> lblHi{
        {{QStringLiteral("-"), false, false}, {QStringLiteral("-"), false, false}}};
    std::array<Control, 2> txtSubData{{{QString(), false, false}, {QString(), false, false}}};
    // Layout per command: widths in twips, the sub-data box's length limit.
    std::array<int, 2> dataWidth{1212, 1212};
    std::array<int, 2> subDataWidth{612, 612};
    std::array<int, 2> subDataMaxLength{5, 5};

    std::array<Control, 2> cmdEdit{{{QStringLiteral("Enter")}, {QStringLiteral("Reset")}}};
    Control cmdClose{QStringLiteral("Close")};
    Control lblOnLine{QStringLiteral("Off Line")};
    // Label10..Label12: speeds, timers and end pulse of X; Label13..Label15 of Y.
    std::array<Control, 6> refLabel;
    std::array<Control, 2> menuFile{
        {{QStringLiteral("Open(&O)...")}, {QStringLiteral("Save(&S)...")}}};
    std::array<Control, 6> menuEdit{{{QStringLiteral("Cut")},
                                     {QStringLiteral("Copy")},
                                     {QStringLiteral("Paste")},
                                     {QStringLiteral("-")},
                                     {QStringLiteral("Delete")},
                                     {QStringLiteral("Insert")}}};
    Control menuDryRun{QStringLiteral("Dry Run(&D)")};

    int mEditRegNo = -1;
    bool mEditFlg = false;
    std::array<SavedEditData, 2> mSaveData;
    std::array<bool, 2> mSaveDataFlg{};
    bool mGridMoveFlg = false;
    bool mBlockMoveFlg = false;
    std::array<int, 2> LastSpeedIndex{};
    QString mClipText;
    bool mClipFilled = false; // something was cut or copied
    ProgramEditJournal journal;

    PrgFocus focus = PrgFocus::None;
    int focusSerial = 0;
    bool windowVisible = false;
    bool enabled = true; // the whole window takes input (EnableWindows)
};

// The small progress window of the block edits.
struct EditMsgRecord
{
    QString title = QStringLiteral("Edit");
    Control Label1;
    Control Label2{QStringLiteral("Re-DownLoading ････")};
    Control Label4{QStringLiteral("REG :")};
    Control lblReg;
    int blinkCount = 0;
    bool windowVisible = false;
};

// The entries of the edit row's lists.
const QStringList &prgListItems(int list);

} // namespace klx
