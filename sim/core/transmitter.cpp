/*
 * Turns reply lines into timed byte chunks that takeDue hands out by the clock. faults_ holds one
 * setting per fault. For the counted faults, a setting n acts on every n-th reply. With pacing on,
 * chunks follow one another on the line and each byte becomes due one character time after the one
 * before.
 */
#include "transmitter.h"

namespace klxsim {

namespace {

constexpr char kGarbage[] = "#%?*!~";
constexpr int kOverlongLength = 60;

} // namespace

bool Transmitter::every(Fault fault) const
{
    const int n = faults_[int(fault)];
    // The counter is raised before the check, so n = 3 acts on replies 3, 6, 9 and so on.
    return n > 0 && replies_ % n == 0;
}

void Transmitter::queueReply(const QByteArray &line, qint64 readyUs)
{
    ++replies_;
    // Dropped replies still count toward the every-n-th faults.
    if (faults_[int(Fault::Silent)] > 0 || every(Fault::DropEveryNth)) {
        ++dropped_;
        return;
    }
    const qint64 at = readyUs + qint64(faults_[int(Fault::DelayReplies)]) * 1000;
    if (every(Fault::GarbageLine))
        enqueue(QByteArray(kGarbage) + '\r', at);
    if (every(Fault::OverlongLine))
        enqueue(QByteArray(kOverlongLength, 'Z') + '\r', at);
    QByteArray bytes = line;
    if (!every(Fault::MissingCr))
        bytes += '\r';
    if (faults_[int(Fault::LfAfterCr)] > 0 && bytes.endsWith('\r'))
        bytes += '\n';
    const int gapMs = faults_[int(Fault::SplitReply)];
    // The second half follows gapMs later. For example, a 10-byte reply sends 5 bytes now and 5
    // after the gap.
    if (gapMs > 0 && bytes.size() > 1) {
        const qsizetype half = bytes.size() / 2;
        enqueue(bytes.first(half), at);
        enqueue(bytes.sliced(half), at + qint64(gapMs) * 1000);
        return;
    }
    enqueue(bytes, at);
}

void Transmitter::enqueue(QByteArray bytes, qint64 readyUs)
{
    // A paced chunk waits until the last byte already queued has gone out.
    const qint64 start = pacing_ ? qMax(readyUs, lineFreeUs_) : readyUs;
    chunks_.push_back({start, std::move(bytes), 0});
    const Chunk &c = chunks_.back();
    lineFreeUs_ = pacing_ ? dueOf(c, c.bytes.size() - 1) : start;
}

qint64 Transmitter::dueOf(const Chunk &c, qsizetype index) const
{
    // Byte i is due (i + 1) character times after the start. With start 1000 and 100 µs per
    // character, byte 0 is due at 1100 and byte 1 at 1200.
    return pacing_ ? c.startUs + (index + 1) * charTimeUs() : c.startUs;
}

QByteArray Transmitter::takeDue(qint64 nowUs)
{
    QByteArray out;
    while (!chunks_.empty()) {
        Chunk &c = chunks_.front();
        while (c.sent < c.bytes.size() && dueOf(c, c.sent) <= nowUs)
            out += c.bytes[c.sent++];
        // Bytes leave in queue order. A chunk not fully due holds back later chunks, even ones
        // whose times have passed.
        if (c.sent < c.bytes.size())
            break;
        chunks_.pop_front();
    }
    return out;
}

qint64 Transmitter::nextDueUs() const
{
    // -1 means nothing is queued.
    if (chunks_.empty())
        return -1;
    const Chunk &c = chunks_.front();
    return dueOf(c, c.sent);
}

} // namespace klxsim
