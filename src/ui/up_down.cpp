/*
 * Stacks an up and a down arrow button in the widget: each click, or each auto-repeat while held,
 * emits stepped with +1 or -1, and resizeEvent splits the height between them.
 */
#include "ui/up_down.h"

#include <QToolButton>

namespace klx {

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        // Without focus, a click on an arrow leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The down button takes the remainder, so a height of 21 gives 10 pixels up and 11 down, with
    // no gap.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace klx
