#pragma once

#include "types.h"

#include <QByteArray>

#include <array>
#include <deque>

namespace klxsim {

// The controller's sending side: turns reply lines into timed bursts of bytes, bent by the
// faults that are switched on, and paced at the line speed when pacing is on.
class Transmitter
{
public:
    void setFault(Fault fault, int value) { faults_[int(fault)] = qMax(0, value); }
    int fault(Fault fault) const { return faults_[int(fault)]; }
    void clearFaults() { faults_.fill(0); }
    void setPacing(bool on) { pacing_ = on; }
    bool pacing() const { return pacing_; }
    void setLineSpeed(int baud) { baud_ = qMax(1, baud); }
    qint64 charTimeUs() const { return 10'000'000LL / baud_; }

    // A reply line (without CR) ready to leave at readyUs.
    void queueReply(const QByteArray &line, qint64 readyUs);
    // Bytes that have left the controller by nowUs.
    QByteArray takeDue(qint64 nowUs);
    // When the next byte leaves, or -1.
    qint64 nextDueUs() const;
    void clear() { chunks_.clear(); }

    int replyCount() const { return replies_; }
    int droppedCount() const { return dropped_; }

private:
    struct Chunk
    {
        qint64 startUs;
        QByteArray bytes;
        qsizetype sent = 0;
    };

    bool every(Fault fault) const;
    void enqueue(QByteArray bytes, qint64 readyUs);
    qint64 dueOf(const Chunk &c, qsizetype index) const;

    std::array<int, kFaultCount> faults_{};
    std::deque<Chunk> chunks_;
    bool pacing_ = false;
    int baud_ = 9600;
    qint64 lineFreeUs_ = 0;
    int replies_ = 0;
    int dropped_ = 0;
};

} // namespace klxsim
