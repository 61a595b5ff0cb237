#pragma once

#include "operation/program_edit_journal.h"

#include <QObject>
#include <QUndoCommand>

class QAction;
class QUndoStack;
class QWidget;

namespace klx {

class Session;

// The program edit window's undo history: the journal's edits as undo commands, and the
// Undo and Redo actions of its Edit menu (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z).
class ProgramUndo : public QObject
{
    Q_OBJECT
public:
    ProgramUndo(Session &s, QWidget *window);

    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }
    QUndoStack *stack() const { return stack_; }
    // Takes the edits the journal gained since the last call; a table filled anew clears
    // the history.
    void takeEdits();

private:
    void run(bool undo);

    Session &s_;
    QUndoStack *stack_;
    QAction *undo_;
    QAction *redo_;
    int taken_ = 0;
    int reset_ = 0;
};

// One edit of the journal. Its first redo is the edit itself, already done.
class ProgramUndoCommand : public QUndoCommand
{
public:
    ProgramUndoCommand(Session &s, ProgramEdit edit);
    void undo() override;
    void redo() override;

private:
    Session &s_;
    ProgramEdit edit_;
    bool done_ = true;
};

} // namespace klx
