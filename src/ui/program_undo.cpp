/*
 * Mirrors the session's program edit journal in a Qt undo stack and drives that stack from the
 * Undo and Redo menu actions. Journal edits are already applied, so takeEdits wraps each new one
 * in a command whose first redo, which the push triggers, does nothing. Later undo and redo calls
 * replay the edit through PrgApplyEdit in the chosen direction. The journal's reset counter tells
 * this object when the table was filled anew, and the stack is then cleared.
 */
#include "ui/program_undo.h"

#include "operation/prg_block_edit.h"
#include "operation/session.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

namespace klx {

ProgramUndoCommand::ProgramUndoCommand(Session &s, ProgramEdit edit)
    : QUndoCommand(edit.name), s_(s), edit_(std::move(edit))
{}

void ProgramUndoCommand::undo()
{
    PrgApplyEdit(s_, edit_, true);
}

void ProgramUndoCommand::redo()
{
    // QUndoStack::push calls redo at once, and the edit is already in the table, so that first
    // call only clears done_.
    if (std::exchange(done_, false))
        return;
    PrgApplyEdit(s_, edit_, false);
}

ProgramUndo::ProgramUndo(Session &s, QWidget *window)
    : QObject(window), s_(s), stack_(new QUndoStack(this)),
      undo_(new QAction(QStringLiteral("Undo(&U)"), window)),
      redo_(new QAction(QStringLiteral("Redo(&R)"), window))
{
    stack_->setUndoLimit(ProgramEditJournal::kKept);
    // Starting from the journal's current state keeps edits made before this history began out of
    // the stack.
    reset_ = s.prgEdit.journal.reset;
    taken_ = s.prgEdit.journal.end;
    undo_->setObjectName(QStringLiteral("menuUndo"));
    redo_->setObjectName(QStringLiteral("menuRedo"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    undo_->setEnabled(false);
    redo_->setEnabled(false);
    connect(stack_, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
    connect(stack_, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
    // The actions, not this object: the stack still signals while this object is destroyed.
    connect(stack_, &QUndoStack::undoTextChanged, undo_, [action = undo_](const QString &text) {
        action->setText(
            QStringLiteral("Undo%1(&U)").arg(text.isEmpty() ? text : QLatin1Char(' ') + text));
    });
    connect(stack_, &QUndoStack::redoTextChanged, redo_, [action = redo_](const QString &text) {
        action->setText(
            QStringLiteral("Redo%1(&R)").arg(text.isEmpty() ? text : QLatin1Char(' ') + text));
    });
    // The step is run through kit::later rather than inside the triggered signal itself.
    connect(undo_, &QAction::triggered, this, [this] { kit::later(this, [this] { run(true); }); });
    connect(redo_, &QAction::triggered, this, [this] { kit::later(this, [this] { run(false); }); });
}

void ProgramUndo::run(bool undo)
{
    // A block edit or transfer under way holds the window; its shortcut must wait as well.
    if (!s_.prgEdit.enabled || (undo ? !stack_->canUndo() : !stack_->canRedo()) ||
        !PrgEditUndoAllowed(s_))
        return;
    if (undo)
        stack_->undo();
    else
        stack_->redo();
}

void ProgramUndo::takeEdits()
{
    const ProgramEditJournal &j = s_.prgEdit.journal;
    // A changed reset count means the table was filled anew, so no older command may be undone
    // against it.
    if (j.reset != reset_) {
        reset_ = j.reset;
        stack_->clear();
    }
    // Edits the journal has already dropped from its front are skipped. Example: with first() at
    // 10, end at 14 and taken_ at 8, the loop pushes edits[0] to edits[3], which are edits 10 to
    // 13.
    for (int n = std::max(taken_, j.first()); n < j.end; ++n)
        stack_->push(new ProgramUndoCommand(s_, j.edits[std::size_t(n - j.first())]));
    taken_ = j.end;
}

} // namespace klx
