#include "ui/stop_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace klx {

StopKey::StopKey(std::function<void()> stop, QObject *parent)
    : QObject(parent), stop_(std::move(stop))
{}

void StopKey::guardStartKeys(QWidget *button)
{
    guarded_.emplace_back(button);
}

bool StopKey::isStopKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Pause;
}

bool StopKey::startKeyOnGuardedButton(QObject *watched, const QKeyEvent *key) const
{
    const int k = key->key();
    if (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter)
        return false;
    for (const auto &button : guarded_)
        if (button && button == watched)
            return true;
    return false;
}

bool StopKey::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (startKeyOnGuardedButton(watched, key))
        return true;
    // A key comes to the application once, at the window that has the keyboard; from there
    // the same event goes to the focused control and, not taken, to each of its parents.
    // Only the window's delivery counts as the press, so nothing that happens while the stop
    // waits for the controller (the key's release among others) can make it count twice.
    if (type == QEvent::KeyPress && watched->isWindowType() && isStopKey(key) &&
        !key->isAutoRepeat())
        pressed();
    return false;
}

void StopKey::pressed()
{
    ++presses_;
    if (stopping_)
        return;
    stopping_ = true;
    while (presses_ > 0) {
        --presses_;
        stop_();
    }
    stopping_ = false;
}

} // namespace klx
