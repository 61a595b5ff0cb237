#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;

namespace klx {

// Buttons that act while held: the press starts something and the end of the press must
// stop it. The end is reported exactly once, however the press ends: button or key up
// (wherever the mouse or the focus is by then), focus lost, window or application
// deactivated, button disabled or hidden. An axis started by a press must never keep
// running because its release event went elsewhere.
//
// Handlers run from the event loop, in the order the events came, so that a handler that
// waits (and processes events) sees the later release as a nested call, never the widget.
class HoldWatch : public QObject
{
    Q_OBJECT
public:
    using DownHandler = std::function<void(int index, bool byMouse)>;
    using UpHandler = std::function<void(int index)>;

    HoldWatch(DownHandler down, UpHandler up, QObject *parent = nullptr);

    void watch(QAbstractButton *button, int index);
    bool isHeld(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QAbstractButton> button;
        int index = 0;
        bool held = false;
        // Compared as a plain address: events still reach the filter while a button is
        // being destroyed, when it is no longer a QAbstractButton.
        const QObject *key = nullptr;
    };

    Entry *entryOf(QObject *watched);
    bool handleMouse(Entry &e, QEvent *event);
    bool handleKey(Entry &e, QEvent *event);
    void handleLoss(Entry &e, QEvent *event);
    void handleWindowEvent(QObject *window, QEvent *event);
    void begin(Entry &e, bool byMouse);
    void end(Entry &e);
    void endAll();

    DownHandler down_;
    UpHandler up_;
    std::vector<Entry> entries_;
    std::vector<QPointer<QObject>> windows_;
};

} // namespace klx
