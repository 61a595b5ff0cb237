/*
 * Tracks buttons that act while held and reports each hold's start and end. Every watched button
 * is an Entry with an index and a held flag. The event filter goes on the button and once on each
 * distinct window. A button's events go through handleMouse, then handleKey, then handleLoss.
 * Window deactivation, hiding or disabling ends every hold in that window, and leaving the active
 * application state ends all holds. begin and end flip held at once but post down_ and up_ through
 * the event queue. end ignores entries not held, so each start gets exactly one stop.
 */
#include "ui/hold_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace klx {

namespace {

bool isEnterKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Valid only for mouse events; the caller has already checked the event type.
bool isLeftButton(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

} // namespace

HoldWatch::HoldWatch(DownHandler down, UpHandler up, QObject *parent)
    : QObject(parent), down_(std::move(down)), up_(std::move(up))
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    endAll();
            });
}

void HoldWatch::watch(QAbstractButton *button, int index)
{
    // key keeps the raw address so entryOf can still match the button during its destruction, when
    // the QPointer may already be null.
    entries_.push_back({button, index, false, button});
    button->installEventFilter(this);
    QWidget *window = button->window();
    // A window shared by several buttons gets the filter only once, so its events are not handled
    // twice.
    for (const auto &w : windows_)
        if (w == window)
            return;
    windows_.emplace_back(window);
    window->installEventFilter(this);
}

bool HoldWatch::isHeld(int index) const
{
    for (const auto &e : entries_)
        if (e.index == index && e.held)
            return true;
    return false;
}

HoldWatch::Entry *HoldWatch::entryOf(QObject *watched)
{
    for (auto &e : entries_)
        if (e.key == watched)
            return &e;
    return nullptr;
}

bool HoldWatch::eventFilter(QObject *watched, QEvent *event)
{
    Entry *e = entryOf(watched);
    // An object that is not a watched button can only be one of the watched windows.
    if (!e) {
        handleWindowEvent(watched, event);
        return false;
    }
    // The filter never consumes anything: the button still receives every event and behaves as
    // usual. The true return only stops the later handlers from looking at the event.
    if (handleMouse(*e, event) || handleKey(*e, event))
        return false;
    handleLoss(*e, event);
    return false;
}

bool HoldWatch::handleMouse(Entry &e, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A disabled button still sees the event here, before it drops it.
        if (isLeftButton(event) && e.button->isEnabled() && !e.held)
            begin(e, true);
        return true;
    case QEvent::MouseButtonRelease:
        // The pressed button keeps the implicit mouse grab, so the release reaches it even after
        // the pointer has moved off.
        if (isLeftButton(event))
            end(e);
        return true;
    default:
        return false;
    }
}

bool HoldWatch::handleKey(Entry &e, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys other than Enter are claimed here only so handleLoss skips them; they change no state.
    if (!isEnterKey(key))
        return true;
    if (event->type() == QEvent::KeyRelease) {
        // Auto-repeat sends releases between repeated presses while the key is still down, so only
        // the real release ends the hold.
        if (!key->isAutoRepeat())
            end(e);
        return true;
    }
    // A fresh press starts a hold. A repeat during a hold posts another down_ without touching
    // held. A repeat after the hold was ended, for example by focus loss, is ignored, so the held
    // key does not restart anything.
    if (!key->isAutoRepeat() && !e.held) {
        begin(e, false);
    } else if (key->isAutoRepeat() && e.held) {
        // A held key repeats its key-down; each one is a new start request.
        const int index = e.index;
        QMetaObject::invokeMethod(
            this, [this, index] { down_(index, false); }, Qt::QueuedConnection);
    }
    return true;
}

void HoldWatch::handleLoss(Entry &e, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        end(e);
        break;
    case QEvent::EnabledChange:
        if (!e.button->isEnabled())
            end(e);
        break;
    case QEvent::ActivationChange:
        if (!e.button->isActiveWindow())
            end(e);
        break;
    default:
        break;
    }
}

void HoldWatch::handleWindowEvent(QObject *window, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::WindowDeactivate && t != QEvent::Hide && t != QEvent::EnabledChange)
        return;
    // Only a window becoming disabled ends its holds; becoming enabled does nothing.
    if (t == QEvent::EnabledChange && static_cast<QWidget *>(window)->isEnabled())
        return;
    for (auto &e : entries_)
        if (e.button && e.button->window() == window)
            end(e);
}

void HoldWatch::begin(Entry &e, bool byMouse)
{
    // held is set immediately, before the queued handler runs. A release arriving in between still
    // finds the entry held, and its up_ is queued behind this down_.
    e.held = true;
    const int index = e.index;
    QMetaObject::invokeMethod(
        this, [this, index, byMouse] { down_(index, byMouse); }, Qt::QueuedConnection);
}

void HoldWatch::end(Entry &e)
{
    // This guard makes end idempotent. Release, focus loss and hide may all arrive for one press,
    // but only the first of them posts up_.
    if (!e.held)
        return;
    e.held = false;
    const int index = e.index;
    QMetaObject::invokeMethod(
        this, [this, index] { up_(index); }, Qt::QueuedConnection);
}

void HoldWatch::endAll()
{
    for (auto &e : entries_)
        end(e);
}

} // namespace klx
