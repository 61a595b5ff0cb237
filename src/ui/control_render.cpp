#include "ui/control_render.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace klx {

void renderState(QWidget *w, const Control &c)
{
    if (w->isEnabled() != c.enabled)
        w->setEnabled(c.enabled);
    // Hidden only by the record; a window that is not shown yet keeps its children "visible".
    if (w->isHidden() == c.visible)
        w->setVisible(c.visible);
}

void renderButton(QAbstractButton *b, const Control &c, bool checkable)
{
    renderState(b, c);
    if (b->text() != c.text)
        b->setText(c.text);
    if (checkable && b->isChecked() != c.checked) {
        const QSignalBlocker block(b);
        b->setChecked(c.checked);
    }
}

void renderLabel(QLabel *l, const Control &c)
{
    renderState(l, c);
    // A record's text is plain: text from the controller must not be read as markup.
    if (l->textFormat() != Qt::PlainText)
        l->setTextFormat(Qt::PlainText);
    if (l->text() != c.text)
        l->setText(c.text);
}

void renderEntry(QLineEdit *e, const Control &c)
{
    renderState(e, c);
    if (e->text() != c.text) {
        const QSignalBlocker block(e);
        e->setText(c.text);
    }
}

void renderList(QComboBox *list, const Control &c)
{
    renderState(list, c);
    if (list->currentIndex() != c.selected) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(c.selected);
    }
}

void renderScroll(QScrollBar *bar, const Control &c)
{
    renderState(bar, c);
    if (bar->value() != c.selected) {
        const QSignalBlocker block(bar);
        bar->setValue(c.selected);
    }
}

void renderAction(QAction *a, const Control &c, bool checkable)
{
    if (a->isEnabled() != c.enabled)
        a->setEnabled(c.enabled);
    if (a->isVisible() != c.visible)
        a->setVisible(c.visible);
    // A separator's "-" is the line itself; a text would be drawn beside it.
    if (a->text() != c.text && !c.text.isEmpty() && !a->isSeparator())
        a->setText(c.text);
    if (checkable && a->isChecked() != c.checked)
        a->setChecked(c.checked);
    if (a->toolTip() != c.tip && !c.tip.isEmpty()) {
        a->setToolTip(c.tip);
        a->setStatusTip(c.tip);
    }
}

} // namespace klx
