#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace klxsim::tool {

// Lines from standard input, without spinning: a notifier wakes us when data is there.
class ControlChannel : public QObject
{
    Q_OBJECT
public:
    explicit ControlChannel(QObject *parent = nullptr);

signals:
    void line(const QString &text);
    void closed(); // end of input

private:
    void readInput();

    QSocketNotifier *notifier_ = nullptr;
    QByteArray pending_;
};

// SIGINT and SIGTERM turned into a Qt signal through a self-pipe.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);

signals:
    void stopRequested();

private:
    static void handle(int signo);
    static int pipe_[2];
};

} // namespace klxsim::tool
