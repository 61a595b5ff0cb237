/*
 * Exercises frmPrgEdit over a SimSession: loading register fields with put, moving with txtReg,
 * the grid's block edits, undo and redo, the edit message shown during on-line rewrites, and the
 * menu and header layout. On-line operations are checked through the command strings the simulator
 * records, and off-line ones through grid cells and PrgChanged. cell() indices are one greater in
 * both row and column than clickCell()'s: clickCell(grid(), 0, 6) selects the cell read back as
 * cell(1, 7).
 */
#include "core/strings.h"
#include "operation/prg_edit_window.h"
#include "sim_session.h"
#include "ui/frmEditMsg.h"
#include "ui/frmPrgEdit.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace klx;

namespace {

class FrmPrgEditTest : public ::testing::Test, public SimSession
{
protected:
    // The window is built over the session s as a member and shown in SetUp.
    frmPrgEdit w{s};

    void SetUp() override
    {
        PrgEditShow(s);
        ASSERT_TRUE(waitFor([this] { return w.isVisible(); }));
    }
    void put(Axis axis, int regNo, const QStringList &texts)
    {
        // Fields beyond the given texts keep their default. The notifier is then touched so the
        // window re-renders the register.
        RegisterFields f;
        for (int i = 0; i < texts.size(); ++i)
            f[i] = texts.at(i);
        s.program.setRegisterFields(axis, regNo, f);
        s.views.touch();
    }
    QComboBox *list(int i) { return ui::child<QComboBox>(&w, QStringLiteral("cmbSet(%1)").arg(i)); }
    QLineEdit *box(const char *name) { return ui::child<QLineEdit>(&w, QLatin1String(name)); }
    QTableView *grid() { return w.grid(); }
    // Types the register number into txtReg and presses Return to jump there.
    void goTo(int regNo)
    {
        ui::typeInto(box("txtReg"), QString::number(regNo));
        ui::key(box("txtReg"), Qt::Key_Return);
    }
    QString cell(int row, int col) { return s.program.cell(row, col); }
};

TEST_F(FrmPrgEditTest, TryingJmpAndReturningToAbsRestoresTheValues)
{
    put(AxisX, 2, {"ABS", "1,000", "3", "0", "0", "0"});
    goTo(2);
    EXPECT_EQ(box("txtData(0)")->text(), "1,000");
    // JMP clears the data box to "0" and empties and disables the second list. Going back to ABS
    // restores "1,000" and "3", so the earlier values are remembered.
    ui::choose(list(0), "JMP");
    EXPECT_EQ(box("txtData(0)")->text(), "0");
    EXPECT_EQ(list(1)->currentIndex(), -1);
    EXPECT_FALSE(list(1)->isEnabled());
    ui::choose(list(0), "ABS");
    EXPECT_EQ(box("txtData(0)")->text(), "1,000");
    EXPECT_EQ(list(1)->currentText(), "3");
    EXPECT_TRUE(list(1)->isEnabled());
}

TEST_F(FrmPrgEditTest, GridClickWithUnsavedEditsAsksAndYesWritesTheEditedRegister)
{
    goOnline();
    put(AxisX, 5, {"REP", "4"});
    goTo(3);
    // Changing register 3 to END without storing leaves an unsaved edit, which clicking register 5
    // in the grid then asks about.
    ui::choose(list(0), "END");
    prompter.answers = {Answer::Yes};
    ui::clickCell(grid(), 5, 1);
    ASSERT_TRUE(waitFor([this] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(114)});
    ASSERT_TRUE(waitFor([this] { return commands().size() >= 2; }));
    // Yes writes register 3 for both axes, one command each, and then the window moves on to
    // register 5.
    EXPECT_EQ(commands(), (QStringList{"IXS X3,DF000000", "IXS Y3,FFFFFFFF"}));
    EXPECT_EQ(cell(4, 1), "END");
    ASSERT_TRUE(waitFor([this] { return box("txtReg")->text() == "5"; }));
    EXPECT_EQ(list(0)->currentText(), "REP");
    EXPECT_EQ(box("txtData(0)")->text(), "4");
    EXPECT_FALSE(s.program.PrgChanged[AxisX]) << "on line the register went to the controller";
}

TEST_F(FrmPrgEditTest, EnterOnTheLastRegisterStoresItAndStaysThere)
{
    // Register 63 is the last one, so Edit stores it and the register number stays at 63 even on a
    // second press.
    goTo(63);
    ui::choose(list(0), "TIM");
    ui::typeInto(box("txtData(0)"), "1500");
    ui::click(ui::child<QPushButton>(&w, "cmdEdit(0)"));
    ASSERT_TRUE(waitFor([this] { return cell(64, 1) == "TIM"; }));
    EXPECT_EQ(cell(64, 2), "1,500");
    EXPECT_EQ(box("txtReg")->text(), "63");
    EXPECT_EQ(box("txtData(0)")->text(), "1,500");
    ui::click(ui::child<QPushButton>(&w, "cmdEdit(0)"));
    EXPECT_EQ(box("txtReg")->text(), "63");
}

TEST_F(FrmPrgEditTest, DeleteKeyOffLineMovesTheXColumnsUp)
{
    // Register i gets data i on X and i + 1 on Y, so each cell's value shows which register it
    // came from.
    for (int i = 0; i < kRegisterCount; ++i) {
        put(AxisX, i, {"JMP", QString::number(i)});
        put(AxisY, i, {"REP", QString::number(i + 1)});
    }
    ui::settle();
    ui::clickCell(grid(), 2, 0);
    // A shift-click extends the selection to rows 2–3 and columns 0–5, the X columns only.
    ui::clickCell(grid(), 3, 5, Qt::ShiftModifier);
    ui::key(grid(), Qt::Key_Delete);
    ASSERT_TRUE(waitFor([this] { return cell(3, 2) == "4"; }));
    // Deleting registers 2 and 3 pulls each later X register up by two. For example, register 2
    // now holds "4", and registers 62 and 63 are left empty.
    for (int i = 2; i <= 61; ++i)
        EXPECT_EQ(cell(i + 1, 2), QString::number(i + 2));
    EXPECT_EQ(cell(63, 1), "");
    EXPECT_EQ(cell(64, 2), "");
    // The Y data column, cell column 8, is untouched: register i still holds i + 1.
    for (int i = 0; i < kRegisterCount; ++i)
        EXPECT_EQ(cell(i + 1, 8), QString::number(i + 1));
    EXPECT_TRUE(s.program.PrgChanged[AxisX]);
    EXPECT_FALSE(s.program.PrgChanged[AxisY]);
    // Off line, the delete sends no command and only marks X as changed.
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(grid()->hasFocus()) << "the grid takes the next key at once";
}

TEST_F(FrmPrgEditTest, InsertThatWouldPushOutRegister63CanBeCancelled)
{
    put(AxisX, 63, {"END"});
    put(AxisX, 0, {"NOP"});
    ui::settle();
    ui::clickCell(grid(), 0, 0);
    prompter.answers = {Answer::Cancel};
    // Insert at register 0 while register 63 is occupied would push it out, so the window asks
    // first. Cancel must leave every cell and PrgChanged as they were.
    ui::key(grid(), Qt::Key_Insert);
    ASSERT_TRUE(waitFor([this] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shownTexts(), QStringList{Str(115)});
    ui::settle();
    EXPECT_EQ(cell(1, 1), "NOP");
    EXPECT_EQ(cell(64, 1), "END");
    EXPECT_FALSE(s.program.PrgChanged[AxisX]);
    EXPECT_TRUE(grid()->isEnabled());
}

TEST_F(FrmPrgEditTest, OnLineDeleteShowsTheEditMessageAndRewritesToTheEnd)
{
    goOnline();
    bool shown = false;
    bool gridTookInput = false;
    bool messageGreyed = false;
    QString caption;
    // The window's edit message is passed as the connection context, so the lambda is dropped with
    // it. On every view change while the message is visible, the lambda records its caption and
    // whether the grid was enabled or the message greyed.
    QObject::connect(&s.views, &ViewNotifier::changed, w.editMessage(), [&] {
        if (w.editMessage()->isVisible()) {
            shown = true;
            caption = ui::child<QLabel>(w.editMessage(), "Label1")->text();
            gridTookInput = gridTookInput || grid()->isEnabled();
            messageGreyed = messageGreyed || !w.editMessage()->isEnabled();
        }
    });
    ui::clickCell(grid(), 10, 0);
    ui::key(grid(), Qt::Key_Delete);
    // Deleting at register 10 rewrites registers 10 to 63 on X, 54 commands. The wait allows 20000
    // for them.
    ASSERT_TRUE(waitFor([this] { return commands().size() >= 54; }, 20000));
    ASSERT_TRUE(waitFor([this] { return !w.editMessage()->isVisible(); }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Delete  &");
    // The edit window takes no input meanwhile, but its message is not greyed with it.
    EXPECT_FALSE(gridTookInput);
    EXPECT_FALSE(messageGreyed);
    const QStringList sent = commands();
    EXPECT_EQ(sent.first(), "IXS XA,FFFFFFFF");
    EXPECT_EQ(sent.last(), "IXS X3F,FFFFFFFF");
    EXPECT_EQ(sent.size(), 54) << "X registers 10 to 63 only";
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(FrmPrgEditTest, OnLinePasteIntoThreeRowsRewritesThemQuietly)
{
    goOnline();
    put(AxisY, 0, {"TIM", "7"});
    // Copies the single Y cell of register 0, then pastes into a three-row selection.
    ui::clickCell(grid(), 0, 6);
    ui::key(grid(), Qt::Key_C, Qt::ControlModifier);
    bool shown = false;
    QObject::connect(&s.views, &ViewNotifier::changed, w.editMessage(),
                     [&] { shown = shown || w.editMessage()->isVisible(); });
    ui::clickCell(grid(), 4, 6);
    ui::clickCell(grid(), 6, 6, Qt::ShiftModifier);
    ui::key(grid(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return commands().size() >= 3; }));
    ui::settle();
    // Only the first selected register receives the copied TIM. The other two are still sent, and
    // no edit message appears for this paste.
    EXPECT_EQ(commands(), (QStringList{"IXS Y4,C8000000", "IXS Y5,FFFFFFFF", "IXS Y6,FFFFFFFF"}))
        << "one copied cell fills the first cell of the selection only";
    EXPECT_EQ(cell(5, 7), "TIM");
    EXPECT_EQ(cell(6, 7), "");
    EXPECT_FALSE(shown);
}

// Ctrl+C, Ctrl+V and Ctrl+X act when the letter is let go, with the modifiers held when it
// went down: an operator may let go of Ctrl first.
enum class LetGo
{
    LetterFirst,
    CtrlFirst
};

class GridCtrlKeys : public FrmPrgEditTest, public ::testing::WithParamInterface<LetGo>
{
protected:
    void ctrl(Qt::Key letter)
    {
        // The letter goes down with Ctrl held. Then either Ctrl is released first, with no
        // modifier left on the letter's release, or the letter is released with Ctrl still held.
        QTest::keyPress(grid(), letter, Qt::ControlModifier); // Ctrl down, then the letter
        if (GetParam() == LetGo::CtrlFirst) {
            QTest::keyRelease(grid(), Qt::Key_Control, Qt::NoModifier);
            QTest::keyRelease(grid(), letter, Qt::NoModifier);
        } else {
            QTest::keyRelease(grid(), letter, Qt::ControlModifier); // the letter, then Ctrl
        }
        ui::settle();
        // A block operation takes the window's input until its end has been rendered.
        ASSERT_TRUE(waitFor([this] { return grid()->isEnabled(); }));
    }
};

TEST_P(GridCtrlKeys, CopyPasteAndCutActWhicheverKeyIsLetGoFirst)
{
    // Copying JMP 7 into register 2, cutting register 1 and pasting it at register 4 checks all
    // three keys under each release order.
    put(AxisX, 0, {"JMP", "7"});
    put(AxisX, 1, {"TIM", "3"});
    ui::clickCell(grid(), 0, 1);
    ctrl(Qt::Key_C);
    ui::clickCell(grid(), 2, 1);
    ctrl(Qt::Key_V);
    EXPECT_TRUE(waitFor([this] { return cell(3, 2) == "7"; }));
    ui::clickCell(grid(), 1, 1);
    ctrl(Qt::Key_X);
    EXPECT_TRUE(waitFor([this] { return cell(2, 2) == ""; }));
    ui::clickCell(grid(), 4, 1);
    ctrl(Qt::Key_V);
    EXPECT_TRUE(waitFor([this] { return cell(5, 2) == "3"; }));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Names each instance by its release order, so a failure shows which order broke.
INSTANTIATE_TEST_SUITE_P(Release, GridCtrlKeys,
                         ::testing::Values(LetGo::LetterFirst, LetGo::CtrlFirst),
                         [](const auto &info) {
                             return info.param == LetGo::CtrlFirst ? "CtrlFirst" : "LetterFirst";
                         });

TEST_F(FrmPrgEditTest, LetterPressedBeforeCtrlDoesNothing)
{
    put(AxisX, 0, {"JMP", "7"});
    ui::clickCell(grid(), 0, 1);
    ui::key(grid(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return grid()->isEnabled(); }));
    ui::clickCell(grid(), 2, 1);
    // Here the letter goes down before Ctrl, so releasing it with Ctrl held must paste nothing.
    QTest::keyPress(grid(), Qt::Key_V);
    QTest::keyPress(grid(), Qt::Key_Control);
    QTest::keyRelease(grid(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyRelease(grid(), Qt::Key_Control);
    ui::settle();
    EXPECT_EQ(cell(3, 2), "");
    // The same cell takes a Ctrl+V pressed the usual way.
    ui::key(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([this] { return cell(3, 2) == "7"; }));
}

TEST_F(FrmPrgEditTest, EditMenuShowsItsKeysAndAPlainSeparator)
{
    // A null entry marks index 3 as the separator. The others list the key shown after a tab in
    // the item's text.
    const char *keys[] = {"Ctrl+X", "Ctrl+C", "Ctrl+V", nullptr, "Del", "Ins"};
    for (int i = 0; i < 6; ++i) {
        auto *a = w.findChild<QAction *>(QStringLiteral("menuEdit(%1)").arg(i));
        ASSERT_TRUE(a);
        if (!keys[i]) {
            EXPECT_TRUE(a->isSeparator());
            EXPECT_EQ(a->text(), "") << "a separator draws its text beside the line";
            continue;
        }
        // Each item's text is the record's menu text, a tab, and then its key.
        EXPECT_EQ(a->text(), s.prgEdit.menuEdit[i].text + "\t" + keys[i]);
    }
}

TEST_F(FrmPrgEditTest, CloseBoxHidesTheWindow)
{
    // Closing only hides the window and clears windowVisible, so PrgEditShow can show the same
    // window again.
    w.close();
    ui::settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(s.prgEdit.windowVisible);
    PrgEditShow(s);
    EXPECT_TRUE(waitFor([this] { return w.isVisible(); }));
}

// The grid's columns keep their fixed widths; their heads must still show whole.
TEST_F(FrmPrgEditTest, EveryColumnHeadShowsWhole)
{
    ui::settle();
    const QHeaderView *header = grid()->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The grid must have 11 columns. Each header's text width in the header font must fit within
    // its section width.
    ASSERT_EQ(grid()->model()->columnCount(), 11);
    for (int c = 0; c < grid()->model()->columnCount(); ++c) {
        const QString head = grid()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(head), header->sectionSize(c)) << head.toStdString();
    }
}

} // namespace

namespace {

TEST_F(FrmPrgEditTest, CtrlZUndoesADeleteAndCtrlYRedoesIt)
{
    for (int i = 0; i < kRegisterCount; ++i)
        put(AxisX, i, {"JMP", QString::number(i)});
    ui::settle();
    // Snapshot of the whole grid, rows 1 to 64 and columns 1 to 11, in cell() coordinates.
    const QString before = s.program.blockText({1, 64, 1, 11});
    ui::clickCell(grid(), 2, 0);
    ui::key(grid(), Qt::Key_Delete);
    ASSERT_TRUE(waitFor([this] { return cell(3, 2) == "3"; }));
    const QString after = s.program.blockText({1, 64, 1, 11});
    // The window is activated and the grid focused so the Ctrl+Z and Ctrl+Y shortcuts reach it.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grid()->setFocus();
    auto *undo = w.findChild<QAction *>(QStringLiteral("menuUndo"));
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), "Undo Delete(&U)");
    ui::key(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return s.program.blockText({1, 64, 1, 11}) == before; }));
    ui::key(grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return s.program.blockText({1, 64, 1, 11}) == after; }));
    // Ctrl+Shift+Z is the second redo key. With the one delete already redone, it must change
    // nothing.
    ui::key(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    runEvents(100);
    EXPECT_EQ(s.program.blockText({1, 64, 1, 11}), after) << "nothing more to redo";
    ui::key(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return s.program.blockText({1, 64, 1, 11}) == before; }));
    ui::key(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return s.program.blockText({1, 64, 1, 11}) == after; }));
}

TEST_F(FrmPrgEditTest, TheEditMenuBeginsWithUndoAndRedoAndTheirKeys)
{
    auto *menu = w.findChild<QMenu *>(QStringLiteral("menuEditMenu"));
    ASSERT_TRUE(menu);
    const QList<QAction *> items = menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->objectName(), "menuUndo");
    EXPECT_EQ(items[1]->objectName(), "menuRedo");
    EXPECT_TRUE(items[2]->isSeparator());
    // Undo has Ctrl+Z, and Redo has Ctrl+Y and Ctrl+Shift+Z, in that order.
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(items[1]->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_FALSE(items[0]->isEnabled()) << "nothing to undo yet";
    // The File menu's Open and Save have the desktop's keys.
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("menuFile(0)"))->shortcut(),
              QKeySequence(QKeySequence::Open));
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("menuFile(1)"))->shortcut(),
              QKeySequence(QKeySequence::Save));
}

} // namespace
