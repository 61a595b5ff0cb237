#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace klx {

class Link;
struct MachineState;

// The polling cycle and the link supervision. Timer1 ticks every PollInterval ms and sends
// one request per tick in a cycle of ten steps (POS, SPD, IDC X, IDC Y, POS, SPD, INR X,
// INR Y, ERD X, ERD Y), nothing while a poll is outstanding. Step 0 also watches the link:
// after five cycles without a POS reply, the start of the sixth closes it and raises
// linkTimedOut ("408").
class PollCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettleMs = 100; // Timer1RespnsEnd
    static constexpr int kSettlePasses = 500001;
    static constexpr int kReplyTickMs = 10; // Timer1Respns
    static constexpr int kReplyTicks = 8;
    static constexpr int kLinkLostCycles = 5;

    PollCycle(Link &link, MachineState &state);

    Link &link() const { return link_; }
    MachineState &state() const { return st_; }

    // The polling tick (Timer1).
    void tick();
    // SendCommand of a poll request; the tick counts it as sent even off line.
    void sendPoll(const QString &request);

    void setPollInterval(int ms);
    void startPolling();
    void stopPolling();
    bool isPolling() const { return Timer1.isActive(); }
    // Starts Timer1 only while the link is shown on line.
    void RestartPollingIfOnLine();
    // Restarts polling after an operation: NoReplyCount = 0, Timer1 when "On Line".
    void GetStatusStart();
    // The poll reply wait after a poll request: ReplyTicks = 1, Timer1Respns at 10 ms.
    void startReplyWait();
    // Until the outstanding poll is answered or given up; at most about 100 ms.
    void WaitPollSettled();
    // Driving and ProgramRunFlag false, polling stopped and settled, then the port closed.
    void LinkLost();

    QTimer Timer1;       // the polling cycle, every PollInterval ms
    QTimer Timer1Respns; // 10 ms ticks of the poll reply wait

signals:
    // The cycle is about to run its first step again: every request of the previous cycle
    // has been answered or given up.
    void cycleStarting();
    // The link was closed for want of replies; "408" is for the error line.
    void linkTimedOut();

private:
    bool runStep(int step);
    void checkLink();
    void replyTick();
    bool twoAxis() const;
    void markReply();
    void traceCycle();
    void giveUpLink();

    Link &link_;
    MachineState &st_;
    QString pollRequest_;      // the last poll request sent
    qint64 cycleStartNs_ = -1; // on the trace's clock, -1 after polling (re)started
};

// The command bracket of the operations: stops polling and settles the outstanding poll on
// construction; on destruction restarts polling while the link is on line.
//
//   CommandBracket b(session.poll);
//   b.send(cmd::sto("X"));   // SendCommand + WaitMs(CommandWait)
class CommandBracket
{
public:
    explicit CommandBracket(PollCycle &poll);
    ~CommandBracket();
    CommandBracket(const CommandBracket &) = delete;
    CommandBracket &operator=(const CommandBracket &) = delete;

    // SendCommand, then WaitMs(CommandWait).
    void send(const QString &command);
    // SendCommand alone, for operations that wait in their own way.
    void sendOnly(const QString &command);
    // Leaves polling stopped at the end (the operation restarts it itself).
    void keepPollingStopped() { restart_ = false; }

private:
    PollCycle &poll_;
    bool restart_ = true;
};

} // namespace klx
