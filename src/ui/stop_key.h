#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace klx {

// The keyboard stop of every window of the application, installed on the application:
// Esc and Pause call `stop` whatever control has the focus, also while a message box is
// open. The key then goes on to the focused control, so Esc still cancels an edit or closes
// a window as before. Space, Enter and Return press none of the buttons given to
// `guardStartKeys`, those that start motion: a key that starts an axis must be a deliberate
// one, and these are the keys that confirm or go on elsewhere, while a clicked button keeps
// the focus.
class StopKey : public QObject
{
    Q_OBJECT
public:
    explicit StopKey(std::function<void()> stop, QObject *parent = nullptr);

    void guardStartKeys(QWidget *button);
    static bool isStopKey(const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool startKeyOnGuardedButton(QObject *watched, const QKeyEvent *key) const;
    void pressed();

    std::function<void()> stop_;
    std::vector<QPointer<QWidget>> guarded_;
    // Presses not yet acted on: one that comes while a stop waits for the controller is the
    // next step of the stop, taken when that one is done.
    int presses_ = 0;
    bool stopping_ = false;
};

} // namespace klx
