#include "ui/stop_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace klx {

StopKey::StopKey(std::function<void()> stop, QObject *parent)
    : QObject(parent), stop_(std::move(stop))
{}

void StopKey::guardSpace(QWidget *button)
{
    guarded_.emplace_back(button);
}

bool StopKey::isStopKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Pause;
}

bool StopKey::spaceOnGuardedButton(QObject *watched, const QKeyEvent *key) const
{
    if (key->key() != Qt::Key_Space)
        return false;
    for (const auto &button : guarded_)
        if (button && button == watched)
            return true;
    return false;
}

bool StopKey::propagatedFromLast(QObject *watched, const QEvent *event) const
{
    if (event != lastEvent_ || !lastReceiver_ || !watched->isWidgetType() ||
        !lastReceiver_->isWidgetType())
        return false;
    const auto *parent = static_cast<QWidget *>(watched);
    const auto *first = static_cast<QWidget *>(lastReceiver_.data());
    return parent != first && parent->isAncestorOf(first);
}

bool StopKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        lastEvent_ = nullptr;
        return spaceOnGuardedButton(watched, static_cast<QKeyEvent *>(event));
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (spaceOnGuardedButton(watched, key))
        return true;
    if (!isStopKey(key) || key->isAutoRepeat() || propagatedFromLast(watched, event))
        return false;
    lastEvent_ = event;
    lastReceiver_ = watched;
    if (stopping_)
        return false; // the stop under way waits for the controller; one is enough
    stopping_ = true;
    stop_();
    stopping_ = false;
    return false;
}

} // namespace klx
