#pragma once

#include <QObject>

class QSocketNotifier;

namespace klxctl {

// SIGINT, SIGTERM and SIGHUP delivered into the event loop (through a pipe written by the
// signal handler), so a running transfer can be cancelled and watch can end cleanly. One
// instance.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    bool received() const { return received_; }
    // Ends the run as a stop signal would (a trace that can no longer be written).
    void requestStop();

signals:
    void stopRequested();

private:
    void onPipe();

    QSocketNotifier *notifier_ = nullptr;
    bool received_ = false;
};

} // namespace klxctl
