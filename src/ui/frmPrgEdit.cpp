/*
 * Builds the program editor as a fixed design in twips, placed through layout_, which scales twip
 * positions to pixels by factor(). The window holds a QTableView over a ProgramGridModel of
 * s_.program, an edit row with register entry, scroll bar, per-axis lists and data entries,
 * Enter/Reset/Close buttons, six reference labels and File/Edit/Dry run menus. Each user action
 * goes to a Prg* operation on the session, most through kit::later, and render() redraws every
 * widget from s_.prgEdit when the ViewNotifier changes. syncing_ stays true while renderGrid
 * writes into the grid, so the grid's signals do not echo back. Grid positions reach the session
 * 1-based.
 */
#include "ui/frmPrgEdit.h"
#include "ui/control_help.h"

#include "operation/dry_run_window.h"
#include "operation/editor_titles.h"
#include "operation/prg_block_edit.h"
#include "operation/prg_edit_row.h"
#include "operation/prg_edit_window.h"
#include "operation/session.h"
#include "ui/control_render.h"
#include "ui/frmEditMsg.h"
#include "ui/program_grid_model.h"
#include "ui/program_undo.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace klx {

using kit::indexed;

namespace {

// Column widths of the grid in twips, column 0 (the register numbers) first.
constexpr int kColumnTwips[12] = {400, 800, 1550, 550, 550, 550, 900, 800, 1550, 550, 550, 550};
// renderGrid turns this into pixels as round(224 × factor / kTwipsPerPixel) and uses it for both
// the rows and the header height.
constexpr int kRowTwips = 224;
constexpr int kSmallestHeadPixels = 8;
constexpr int kGridLeft = 120;
constexpr int kGridTop = 330;
// The visible rows plus the header row; the grid is placed 224 × kGridRows + 60 twips high.
constexpr int kGridRows = kGridVisibleRows + 1;
constexpr int kHeadTop = 5640;
// Tops of the X line and the Y line of the edit row.
constexpr int kLineTop[2] = {5940, 6360};
constexpr int kCommandLeft = 1200;
constexpr int kDataLeft = 2280;
// Width of lblHi, which sits between each data entry and its sub-data entry.
constexpr int kHiWidth = 120;
constexpr int kOptionLeft[4] = {3600, 4260, 4920, 5580};
constexpr int kOptionWidth = 600;
constexpr int kLineHeight = 330;
constexpr int kClientWidth = 9720;
constexpr int kClientHeight = 8040;

// Selection colour used, with white text, while the record's HighLight is set.
const QColor kHighlight(0, 0, 128);

// The grid's keys of the Edit menu's items, shown beside them (they act on release, so they
// are no menu shortcuts).
const QKeySequence kEditKeys[6] = {
    QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
    QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(),
    QKeySequence(Qt::Key_Delete),       QKeySequence(Qt::Key_Insert)};

} // namespace

// The build steps create every widget before wireGrid and wireRegister connect them; refit sizes
// the client once everything is placed, and render runs last so the window starts from the record.
frmPrgEdit::frmPrgEdit(Session &session, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      s_(session)
{
    setObjectName(QStringLiteral("frmPrgEdit"));
    // The layout keeps its design size; on a small screen or at a large scale the window
    // can be made smaller and scrolls over it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrClient"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget hands ownership to the scroll area.
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    scroll->setWidget(client_);
    setCentralWidget(scroll);
    buildGrid();
    buildEditRow();
    buildButtons();
    buildReferenceLabels();
    buildMenus();
    describeProgramEditWindow(this);
    wireGrid();
    wireRegister();
    refit();
    editMsg_ = new frmEditMsg(s_.editMsg, s_.views, this);
    connect(&s_.views, &ViewNotifier::changed, this, &frmPrgEdit::render);
    render();
}

frmPrgEdit::~frmPrgEdit() = default;

void frmPrgEdit::buildGrid()
{
    for (int i = 0; i < 2; ++i) {
        lblHead_[i] = kit::label(client_, indexed("lblHead", i), s_.prgEdit.lblHead[i].text);
        lblHead_[i]->setAlignment(Qt::AlignCenter);
        lblHead_[i]->setFrameShape(QFrame::Panel);
        lblHead_[i]->setFrameShadow(QFrame::Raised);
        // Initial placement only; render places the heads again with the widths given in the
        // record.
        layout_.place(lblHead_[i], i == 0 ? 520 : 5440, 60, i == 0 ? 4920 : 4000, 240);
    }
    model_ = new ProgramGridModel(s_.program, this);
    MSFlexGrid1_ = new QTableView(client_);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setModel(model_);
    // A single rectangle at most, which forwardSelection reduces to an anchor and its opposite
    // corner.
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are never edited in place; values change through the edit row below the grid.
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    MSFlexGrid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSFlexGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->setCornerButtonEnabled(false);
    // The grid's rows are 224 twips high; its font must fit them.
    QFont small = MSFlexGrid1_->font();
    small.setPixelSize(11);
    MSFlexGrid1_->setFont(small);
    MSFlexGrid1_->horizontalHeader()->setFont(small);
    MSFlexGrid1_->verticalHeader()->setFont(small);
    // Lets renderGrid's scaled widths and heights go below the style's usual minimum at small
    // scales.
    MSFlexGrid1_->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1_->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0px; }"));
    MSFlexGrid1_->verticalHeader()->setMinimumSectionSize(1);
    // Key presses, key releases and focus loss on the grid are handled in eventFilter.
    MSFlexGrid1_->installEventFilter(this);
    // The twelve columns add up to 9300 twips; with 300 added the grid is placed 9600 twips wide.
    int width = 0;
    for (int twips : kColumnTwips)
        width += twips;
    layout_.place(MSFlexGrid1_, kGridLeft, kGridTop, width + 300, kRowTwips * kGridRows + 60);
    auto *line = new QFrame(client_);
    line->setObjectName(QStringLiteral("Shape1"));
    line->setFrameShape(QFrame::HLine);
    layout_.place(line, kGridLeft, kHeadTop - 120, kClientWidth - 240, 30);
}

// Every entry is filtered, so eventFilter selects its whole text when it gains focus.
QLineEdit *frmPrgEdit::entry(const QString &name, int maxLength)
{
    auto *e = new QLineEdit(client_);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    return e;
}

void frmPrgEdit::buildEditRow()
{
    const struct
    {
        const char *name, *text;
        int left, width;
    } heads[] = {{"Label8", "REG", 120, 600},
                 {"Label1", "Command", kCommandLeft, 1020},
                 {"Label3", "Data", kDataLeft, 1212},
                 {"Label4", "Speed", kOptionLeft[0], kOptionWidth},
                 {"Label5", "Timer", kOptionLeft[1], kOptionWidth},
                 {"Label6", "End P", kOptionLeft[2], kOptionWidth},
                 {"lblBoth", "Both", kOptionLeft[3], kOptionWidth}};
    for (const auto &h : heads) {
        QLabel *l = kit::label(client_, QLatin1String(h.name), QLatin1String(h.text));
        l->setAlignment(Qt::AlignCenter);
        layout_.place(l, h.left, kHeadTop, h.width, 270);
        // Kept because render sets its text from the record's lblBoth.
        if (QLatin1String(h.name) == QLatin1String("lblBoth"))
            lblBoth_ = l;
    }
    txtReg_ = entry(QStringLiteral("txtReg"), 2);
    // Centred, unlike the right-aligned default that entry gives.
    txtReg_->setAlignment(Qt::AlignCenter);
    layout_.place(txtReg_, 120, kLineTop[0] + 180, 480, kLineHeight);
    VScroll1_ = new QScrollBar(Qt::Vertical, client_);
    VScroll1_->setObjectName(QStringLiteral("VScroll1"));
    // A fixed range of 0 to 63; renderScroll then sets the bar from the record's VScroll1.
    VScroll1_->setRange(0, 63);
    layout_.place(VScroll1_, 600, kLineTop[0], 255, 2 * kLineHeight + 90);
    buildAxisLine(0, kLineTop[0]);
    buildAxisLine(1, kLineTop[1]);
}

// k is 0 for X and 1 for Y. Each axis gets four lists from cmbSet_[k * ListCommandY] on, and the X
// line also gets ListBoth. wireRegister and renderEditRow use entries 0 to 8, so all of them must
// be created here.
void frmPrgEdit::buildAxisLine(int k, int top)
{
    QLabel *letter = kit::label(client_, k == 0 ? QStringLiteral("lblX") : QStringLiteral("lblY"),
                                k == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
    letter->setAlignment(Qt::AlignCenter);
    layout_.place(letter, 900, top, 240, kLineHeight);
    (k == 0 ? lblX_ : lblY_) = letter;
    const int first = k * ListCommandY;
    for (int f = 0; f < 4; ++f) {
        auto *c = new QComboBox(client_);
        c->setObjectName(indexed("cmbSet", first + f));
        c->addItems(prgListItems(first + f));
        // The first list is the command at kCommandLeft, 1020 wide; the other three take option
        // columns 0 to 2.
        layout_.place(c, f == 0 ? kCommandLeft : kOptionLeft[f - 1], top,
                      f == 0 ? 1020 : kOptionWidth, kLineHeight);
        cmbSet_[first + f] = c;
    }
    if (k == 0) {
        cmbSet_[ListBoth] = new QComboBox(client_);
        cmbSet_[ListBoth]->setObjectName(indexed("cmbSet", ListBoth));
        cmbSet_[ListBoth]->addItems(prgListItems(ListBoth));
        layout_.place(cmbSet_[ListBoth], kOptionLeft[3], top, kOptionWidth, kLineHeight);
    }
    // The data entry's width and the positions of lblHi and the sub-data entry are set only in
    // renderEditRow, from the widths in the record.
    txtData_[k] = entry(indexed("txtData", k), 10);
    layout_.place(txtData_[k], kDataLeft, top, 1212, kLineHeight);
    lblHi_[k] = kit::label(client_, indexed("lblHi", k), QStringLiteral("-"));
    lblHi_[k]->setAlignment(Qt::AlignCenter);
    txtSubData_[k] = entry(indexed("txtSubData", k), 5);
}

void frmPrgEdit::buildButtons()
{
    const char *captions[] = {"Enter", "Reset"};
    for (int i = 0; i < 2; ++i) {
        cmdEdit_[i] = kit::button(client_, indexed("cmdEdit", i), QLatin1String(captions[i]));
        // Enter sits at the top and Reset 450 twips below it.
        layout_.place(cmdEdit_[i], 6420, kLineTop[0] - 240 + 450 * i, 1200, 420);
    }
    // Enter goes through kit::later, while Reset calls its operation straight from the click.
    connect(cmdEdit_[0], &QPushButton::clicked, this,
            [this] { kit::later(this, [this] { PrgEnter(s_); }); });
    connect(cmdEdit_[1], &QPushButton::clicked, this, [this] { PrgReset(s_); });
    cmdClose_ = kit::button(client_, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    layout_.place(cmdClose_, 7860, kLineTop[0] - 240, 1200, 420);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { PrgEditClose(s_); });
    auto *frame = new QFrame(client_);
    frame->setObjectName(QStringLiteral("Shape2"));
    frame->setFrameShape(QFrame::Box);
    layout_.place(frame, 7860, kLineTop[0] + 210, 1200, 420);
    lblOnLine_ = kit::label(frame, QStringLiteral("lblOnLine"), QString());
    lblOnLine_->setAlignment(Qt::AlignCenter);
    // Placed inside the frame, so its position is relative to the box.
    layout_.place(lblOnLine_, 30, 30, 1140, 360);
    layout_.setSample(lblOnLine_, QStringLiteral("Off Line"));
}

void frmPrgEdit::buildReferenceLabels()
{
    for (int i = 0; i < 6; ++i) {
        refLabel_[i] = kit::label(client_, QStringLiteral("Label%1").arg(10 + i), QString());
        refLabel_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        refLabel_[i]->setFrameShape(QFrame::Panel);
        refLabel_[i]->setFrameShadow(QFrame::Sunken);
        layout_.place(refLabel_[i], 240 + 1560 * i, 6780, 1440, 1140);
        layout_.setSample(refLabel_[i],
                          QStringLiteral("Speed-X\n1:  8,000\n2:  8,000\n3:  8,000\n4:  8,000"));
    }
}

void frmPrgEdit::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    file->setObjectName(QStringLiteral("menuFileMenu"));
    for (int i = 0; i < 2; ++i) {
        menuFile_[i] = file->addAction(s_.prgEdit.menuFile[i].text);
        menuFile_[i]->setObjectName(indexed("menuFile", i));
    }
    menuFile_[0]->setShortcut(QKeySequence::Open);
    menuFile_[1]->setShortcut(QKeySequence::Save);
    connect(menuFile_[0], &QAction::triggered, this,
            [this] { kit::later(this, [this] { PrgFileOpen(s_); }); });
    connect(menuFile_[1], &QAction::triggered, this,
            [this] { kit::later(this, [this] { PrgFileSave(s_); }); });
    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit(&E)"));
    edit->setObjectName(QStringLiteral("menuEditMenu"));
    // Supplies the undo and redo actions placed first in the Edit menu; render calls takeEdits on
    // it.
    undo_ = new ProgramUndo(s_, this);
    edit->addAction(undo_->undoAction());
    edit->addAction(undo_->redoAction());
    edit->addSeparator();
    // The order matches kEditKeys and menuEdit_. The null entry at index 3 becomes a separator but
    // still fills menuEdit_[3], so render's loop over all six finds an action.
    void (*const items[])(Session &) = {PrgCut, PrgCopy, PrgPaste, nullptr, PrgDelete, PrgInsert};
    for (int i = 0; i < 6; ++i) {
        if (!items[i]) {
            menuEdit_[i] = edit->addSeparator();
            menuEdit_[i]->setObjectName(indexed("menuEdit", i));
            continue;
        }
        menuEdit_[i] = edit->addAction(s_.prgEdit.menuEdit[i].text);
        menuEdit_[i]->setObjectName(indexed("menuEdit", i));
        // op is copied into both lambdas, so each menu item keeps its own operation.
        auto *op = items[i];
        connect(menuEdit_[i], &QAction::triggered, this,
                [this, op] { kit::later(this, [this, op] { op(s_); }); });
    }
    menuDryRun_ = menuBar()->addAction(s_.prgEdit.menuDryRun.text);
    menuDryRun_->setObjectName(QStringLiteral("menuDryRun"));
    connect(menuDryRun_, &QAction::triggered, this,
            [this] { kit::later(this, [this] { DryRunShow(s_); }); });
}

void frmPrgEdit::wireGrid()
{
    connect(MSFlexGrid1_, &QAbstractItemView::pressed, this, &frmPrgEdit::gridPressed);
    connect(MSFlexGrid1_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmPrgEdit::gridSelectionChanged);
    connect(MSFlexGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmPrgEdit::gridCurrentChanged);
    connect(MSFlexGrid1_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The scroll bar counts rows from 0 and the session from 1. renderGrid's own setValue runs
        // under syncing_ and is not forwarded.
        if (!syncing_)
            PrgGridScrolled(s_, value + 1);
    });
}

void frmPrgEdit::wireRegister()
{
    // textEdited comes only from typing, not from renderEntry's setText; the text is copied into
    // the deferred call.
    connect(txtReg_, &QLineEdit::textEdited, this, [this](const QString &text) {
        kit::later(this, [this, text] { PrgRegEdited(s_, text); });
    });
    connect(VScroll1_, &QScrollBar::valueChanged, this, [this](int value) {
        kit::later(this, [this, value] { PrgScrollChanged(s_, value); });
    });
    for (int k = 0; k < 2; ++k) {
        connect(txtData_[k], &QLineEdit::textEdited, this,
                [this, k](const QString &text) { PrgDataEdited(s_, k, text); });
        connect(txtSubData_[k], &QLineEdit::textEdited, this,
                [this, k](const QString &text) { PrgSubDataEdited(s_, k, text); });
    }
    for (int list = 0; list < 9; ++list) {
        // activated fires only for a user's choice, so renderList setting the index reports
        // nothing.
        connect(cmbSet_[list], &QComboBox::activated, this,
                [this, list](int position) { PrgListChosen(s_, list, position); });
    }
}

void frmPrgEdit::gridPressed(const QModelIndex &index)
{
    // A Shift-press keeps the old anchor, so the selection stretches from it; a plain press moves
    // the anchor to the pressed cell.
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        anchor_ = index;
    forwardSelection();
    kit::later(this, [this] { PrgGridCellRule(s_); });
}

void frmPrgEdit::gridSelectionChanged()
{
    // Selections written by renderGridSelection run under syncing_ and are not reported back.
    if (syncing_)
        return;
    const QItemSelection sel = MSFlexGrid1_->selectionModel()->selection();
    if (sel.isEmpty())
        return;
    // The union of all ranges, held as a rectangle of columns (x) and rows (y).
    QRect rect;
    for (const QItemSelectionRange &r : sel)
        rect |= QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.bottom()));
    // A header click selects whole rows or columns: the anchor is their first cell.
    if (!anchor_.isValid() || !rect.contains(anchor_.column(), anchor_.row())) {
        anchor_ = model_->index(rect.top(), rect.left());
        forwardSelection();
        kit::later(this, [this] { PrgGridCellRule(s_); });
        return;
    }
    forwardSelection();
}

void frmPrgEdit::gridCurrentChanged(const QModelIndex &current)
{
    // Mouse changes are handled by gridPressed. With Shift held the anchor stays and
    // gridSelectionChanged reports the grown selection.
    if (syncing_ || QApplication::mouseButtons() != Qt::NoButton)
        return;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        return;
    anchor_ = current;
    forwardSelection();
    kit::later(this, [this] { PrgGridCellRule(s_); });
}

// Row and column of the anchor, then the selection's corner opposite to it (grid numbers).
void frmPrgEdit::forwardSelection()
{
    if (!anchor_.isValid())
        return;
    // The rectangle starts at the anchor, so the anchor always lies on one of its corners.
    QRect rect(anchor_.column(), anchor_.row(), 1, 1);
    for (const QItemSelectionRange &r : MSFlexGrid1_->selectionModel()->selection())
        rect |= QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.bottom()));
    // With the anchor at row 2, column 3 and a selection over rows 2 to 5 and columns 1 to 3, the
    // opposite corner is row 5, column 1, and the session gets 3, 4, 6, 2.
    const int otherRow = anchor_.row() == rect.top() ? rect.bottom() : rect.top();
    const int otherCol = anchor_.column() == rect.left() ? rect.right() : rect.left();
    PrgGridSelected(s_, anchor_.row() + 1, anchor_.column() + 1, otherRow + 1, otherCol + 1);
}

// The keys act when they are let go, with the modifiers held when they went down: Ctrl may be
// let go before the letter.
Qt::KeyboardModifiers frmPrgEdit::keyDownModifiers(QKeyEvent *key, bool release)
{
    // The keypad flag is dropped, so Delete and Insert on the number pad count as having no
    // modifier.
    const Qt::KeyboardModifiers now = key->modifiers() & ~Qt::KeypadModifier;
    // A repeat reports the modifiers stored at the first press, or the current ones if none were
    // stored.
    if (key->isAutoRepeat())
        return keyDown_.value(key->key(), now);
    if (!release) {
        keyDown_.insert(key->key(), now);
        return now;
    }
    // The stored modifiers are removed at release. For Ctrl down, C down, Ctrl up, C up, the
    // release still reports Ctrl and so copies; a release whose press went elsewhere uses the
    // current modifiers.
    return keyDown_.contains(key->key()) ? keyDown_.take(key->key()) : now;
}

// Returns true on both press and release of a recognised key, so the table never acts on it
// itself; only a release that is not auto-repeated runs the operation. The modifiers must match
// exactly, so Ctrl+Shift+C does nothing.
bool frmPrgEdit::gridKey(QKeyEvent *key, bool release)
{
    void (*op)(Session &) = nullptr;
    const Qt::KeyboardModifiers mods = keyDownModifiers(key, release);
    if (mods == Qt::ControlModifier) {
        if (key->key() == Qt::Key_C)
            op = PrgCopy;
        else if (key->key() == Qt::Key_V)
            op = PrgPaste;
        else if (key->key() == Qt::Key_X)
            op = PrgCut;
    } else if (mods == Qt::NoModifier) {
        if (key->key() == Qt::Key_Delete)
            op = PrgDelete;
        else if (key->key() == Qt::Key_Insert)
            op = PrgInsert;
    }
    if (!op)
        return false;
    if (release && !key->isAutoRepeat())
        kit::later(this, [this, op] { op(s_); });
    return true;
}

bool frmPrgEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == MSFlexGrid1_ && (type == QEvent::KeyPress || type == QEvent::KeyRelease))
        return gridKey(static_cast<QKeyEvent *>(event), type == QEvent::KeyRelease);
    if (watched == MSFlexGrid1_ && type == QEvent::FocusOut)
        keyDown_.clear(); // their release goes elsewhere
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::FocusIn)
        QTimer::singleShot(0, e, [e] { e->selectAll(); });
    if (e != txtReg_)
        return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter in the register entry counts as leaving it and is consumed.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            kit::later(this, [this] { PrgRegLeft(s_); });
            return true;
        }
    }
    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to another window or to a popup does not count as leaving the register.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            kit::later(this, [this] { PrgRegLeft(s_); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPrgEdit::closeEvent(QCloseEvent *event)
{
    kit::closeOrHide(event, closing_, [this] { PrgEditClose(s_); });
}

void frmPrgEdit::renderGridSelection()
{
    const GridRecord &g = s_.prgEdit.MSFlexGrid1;
    QItemSelectionModel *sel = MSFlexGrid1_->selectionModel();
    // The record is 1-based and the model 0-based. With no valid corner, for example when the
    // model has no rows, nothing is changed.
    const QModelIndex tl = model_->index(g.top() - 1, g.left() - 1);
    const QModelIndex br = model_->index(g.bottom() - 1, g.right() - 1);
    const QModelIndex anchor = model_->index(g.Row - 1, g.Col - 1);
    if (!tl.isValid() || !br.isValid())
        return;
    const QItemSelection wanted(tl, br);
    // NoUpdate moves the current cell without touching the selection.
    if (sel->currentIndex() != anchor)
        sel->setCurrentIndex(anchor, QItemSelectionModel::NoUpdate);
    if (sel->selection() != wanted)
        sel->select(wanted, QItemSelectionModel::ClearAndSelect);
    anchor_ = anchor;
    QPalette pal = MSFlexGrid1_->palette();
    // With HighLight off the selection takes the base colour and cannot be seen.
    const QColor highlight = g.HighLight ? kHighlight : pal.color(QPalette::Base);
    const QColor text = g.HighLight ? QColor(Qt::white) : pal.color(QPalette::Text);
    if (pal.color(QPalette::Highlight) != highlight) {
        pal.setColor(QPalette::Highlight, highlight);
        pal.setColor(QPalette::HighlightedText, text);
        MSFlexGrid1_->setPalette(pal);
    }
}

// The column widths are fixed, so the heads ("Command" in 800 twips) get a font small
// enough for every one of them to show whole.
void frmPrgEdit::fitHeaderFont()
{
    // The font search runs again only when the scale or the column count changes.
    const std::pair<double, int> fitFor{layout_.factor(), model_->columnCount()};
    if (fitFor == headsFitFor_)
        return;
    headsFitFor_ = fitFor;
    QHeaderView *header = MSFlexGrid1_->horizontalHeader();
    QFont font = MSFlexGrid1_->font();
    // Steps down from the grid's 11-pixel font to kSmallestHeadPixels; if no size fits, the heads
    // keep 8 pixels.
    for (int px = font.pixelSize(); px >= kSmallestHeadPixels; --px) {
        font.setPixelSize(px);
        if (headsFit(QFontMetrics(font)))
            break;
    }
    if (header->font() != font)
        header->setFont(font);
}

bool frmPrgEdit::headsFit(const QFontMetrics &metrics) const
{
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString head = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Two pixels of room are kept, since the header's padding is set to 0.
        if (metrics.horizontalAdvance(head) + 2 > MSFlexGrid1_->columnWidth(c))
            return false;
    }
    return true;
}

void frmPrgEdit::renderGrid()
{
    // Covers refresh, selection and scroll, so none of the signals they cause reach the session.
    syncing_ = true;
    model_->refresh();
    const double f = layout_.factor();
    const int rowPx = static_cast<int>(std::lround(kRowTwips * f / TwipsLayout::kTwipsPerPixel));
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(rowPx);
    MSFlexGrid1_->horizontalHeader()->setFixedHeight(rowPx);
    // Model column c uses kColumnTwips[c + 1], so the model may have at most the 11 columns after
    // the header's entry.
    MSFlexGrid1_->verticalHeader()->setFixedWidth(layout_.pixels(kColumnTwips[0], 0).width());
    for (int c = 0; c < model_->columnCount(); ++c)
        MSFlexGrid1_->setColumnWidth(c, layout_.pixels(kColumnTwips[c + 1], 0).width());
    // Runs after the widths are set, because headsFit measures against columnWidth.
    fitHeaderFont();
    renderGridSelection();
    // TopRow is 1-based, while the scroll bar starts at 0.
    MSFlexGrid1_->verticalScrollBar()->setValue(s_.prgEdit.MSFlexGrid1.TopRow - 1);
    syncing_ = false;
}

void frmPrgEdit::renderEditRow()
{
    const PrgEditRecord &r = s_.prgEdit;
    if (client_->isEnabled() != r.enabled)
        kit::setInputEnabled(this, r.enabled);
    renderEntry(txtReg_, r.txtReg);
    renderScroll(VScroll1_, r.VScroll1);
    for (int list = 0; list < 9; ++list)
        renderList(cmbSet_[list], r.cmbSet[list]);
    const int lineTop[2] = {kLineTop[0], kLineTop[1]};
    for (int k = 0; k < 2; ++k) {
        renderEntry(txtData_[k], r.txtData[k]);
        renderLabel(lblHi_[k], r.lblHi[k]);
        renderEntry(txtSubData_[k], r.txtSubData[k]);
        // The maximum length follows the record on every render, as does each entry's width.
        txtSubData_[k]->setMaxLength(r.subDataMaxLength[k]);
        layout_.place(txtData_[k], kDataLeft, lineTop[k], r.dataWidth[k], kLineHeight);
        // With a data width of 1212, lblHi starts at 3492 twips and the sub-data entry at 3612.
        const int hiLeft = kDataLeft + r.dataWidth[k];
        layout_.place(lblHi_[k], hiLeft, lineTop[k], kHiWidth, kLineHeight);
        layout_.place(txtSubData_[k], hiLeft + kHiWidth, lineTop[k], r.subDataWidth[k],
                      kLineHeight);
    }
    renderLabel(lblBoth_, r.lblBoth);
    renderLabel(lblX_, r.lblX);
    renderLabel(lblY_, r.lblY);
}

void frmPrgEdit::renderFocus()
{
    const PrgEditRecord &r = s_.prgEdit;
    // Focus moves only once for each new focusSerial, not on every render.
    if (r.focusSerial == focusSerial_)
        return;
    focusSerial_ = r.focusSerial;
    if (r.focus == PrgFocus::Reg) {
        txtReg_->setFocus(Qt::OtherFocusReason);
        txtReg_->selectAll();
    } else if (r.focus == PrgFocus::Window && isVisible()) {
        // Activating needs the window to be visible, which is why this runs after the visibility
        // step in render.
        activateWindow();
        // Disabling the window took the focus away; the grid gets it back.
        if (!focusWidget() || !focusWidget()->isEnabled() || !focusWidget()->hasFocus())
            MSFlexGrid1_->setFocus(Qt::OtherFocusReason);
    }
}

void frmPrgEdit::render()
{
    // Hidden, the window catches up when it is shown again; polling changes its record many
    // times a second.
    if (!s_.prgEdit.windowVisible && isHidden())
        return;
    if (undo_)
        undo_->takeEdits();
    const PrgEditRecord &r = s_.prgEdit;
    const QString title = EditorWindowTitle(s_, r.title);
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(ProgramModified(s_));
    for (int i = 0; i < 2; ++i) {
        renderLabel(lblHead_[i], r.lblHead[i]);
        layout_.place(lblHead_[i], i == 0 ? 520 : 5440, 60, r.lblHeadWidth[i], 240);
    }
    renderGrid();
    renderEditRow();
    for (int i = 0; i < 6; ++i)
        refLabel_[i]->setText(
            QString(r.refLabel[i].text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    renderLabel(lblOnLine_, r.lblOnLine);
    kit::paintOnLine(lblOnLine_);
    for (int i = 0; i < 6; ++i) {
        // A copy of the record's item gets a tab and the native key text, so the menu shows the
        // grid keys without making them shortcuts.
        Control item = r.menuEdit[i];
        if (!kEditKeys[i].isEmpty())
            item.text += QLatin1Char('\t') + kEditKeys[i].toString(QKeySequence::NativeText);
        renderAction(menuEdit_[i], item);
    }
    renderAction(menuDryRun_, r.menuDryRun);
    if (r.windowVisible != isVisible()) {
        if (r.windowVisible)
            firstPlace_.apply(this);
        setVisible(r.windowVisible);
        if (r.windowVisible)
            raise();
    }
    // Runs last, so the window and its widgets already match the record.
    renderFocus();
}

void frmPrgEdit::refit()
{
    // Fixes the scale first, since the client size and the menu height below both depend on it.
    layout_.apply(layout_.fitFactor());
    client_->setFixedSize(layout_.pixels(kClientWidth, kClientHeight));
    // The menu bar's height for the client's width, or its size hint when that gives no height.
    const int menuHeight = menuBar()->heightForWidth(client_->width());
    const QSize design(client_->width(),
                       client_->height() +
                           (menuHeight > 0 ? menuHeight : menuBar()->sizeHint().height()));
    // Never larger than the design: there is nothing more to show.
    setMaximumSize(design);
    kit::fitOnScreen(this, design);
}

// A new desktop font: the captions are measured again and the window grows or shrinks evenly.
void frmPrgEdit::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // client_ is checked because a font change can arrive before the constructor has created it.
    if (event->type() == QEvent::FontChange && client_) {
        refit();
        render(); // the grid's rows and columns follow the new scale
    }
}

} // namespace klx
