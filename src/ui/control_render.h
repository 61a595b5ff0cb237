#pragma once

#include "core/view_state.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace klx {

// Puts a control's record onto its widget. Signals are blocked while a value is set, so
// rendering never reads as an operator's action; a text box keeps its cursor when its text
// is already the record's.
void renderState(QWidget *w, const Control &c);
void renderButton(QAbstractButton *b, const Control &c, bool checkable = false);
void renderLabel(QLabel *l, const Control &c);
void renderEntry(QLineEdit *e, const Control &c);
void renderList(QComboBox *list, const Control &c);
void renderScroll(QScrollBar *bar, const Control &c);
void renderAction(QAction *a, const Control &c, bool checkable = false);

} // namespace klx
