/*
 * Turns the poll replies into time-stamped samples and events, kept in fixed-size rings.
 * detectEvents compares two snapshots of one axis and yields drive, error, input, program and home
 * events; plotEventText captions each event, and parsePlotEvent searches those captions to turn
 * text back into an event. PlotRecording stamps times as its clock minus an origin that clear
 * resets, and bumps serial on every change so a picture knows to redraw. Each Ring appends until
 * it reaches capacity, then overwrites its oldest entry.
 */
#include "operation/plot_recording.h"

#include "protocol/status_decode.h"

#include <QElapsedTimer>

#include <memory>

namespace klx {

namespace {

// As the input/output window names the sensor inputs.
const char *const kInputNames[8] = {"Stop0",  "Stop1",  "Stop2", "Inpos",
                                    "Limit+", "Limit-", "Alarm", "EMG"};
// In position goes on at the end of every move: marking it would bury the other marks.
constexpr quint8 kUnmarkedInputs = 1u << 3;

QString axisName(int axis)
{
    return axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
}

void inputEvents(QList<PlotEvent> &out, qint64 ms, int axis, quint8 before, quint8 after)
{
    // XOR keeps the bits that flipped and the mask drops Inpos. Before 0x18 (Inpos and Limit+),
    // after 0x08: changed is 0x10, giving one InputOff with detail 4, Limit+.
    const quint8 changed = (before ^ after) & ~kUnmarkedInputs;
    for (int bit = 0; bit < 8; ++bit) {
        if (changed & (1u << bit))
            out.append({ms, axis,
                        after & (1u << bit) ? PlotEventKind::InputOn : PlotEventKind::InputOff,
                        bit});
    }
}

void flagEvent(QList<PlotEvent> &out, qint64 ms, int axis, bool before, bool after,
               PlotEventKind on, PlotEventKind off)
{
    if (before != after)
        out.append({ms, axis, after ? on : off, 0});
}

} // namespace

QList<PlotEvent> detectEvents(qint64 ms, int axis, const AxisSnapshot &before,
                              const AxisSnapshot &after)
{
    QList<PlotEvent> out;
    // All events of one comparison share `ms` and come in this order: drive, error, inputs,
    // program, home.
    flagEvent(out, ms, axis, before.driving, after.driving, PlotEventKind::DriveStart,
              PlotEventKind::DriveStop);
    const std::optional<int> was = highestErrorBit(before.errorBits);
    const std::optional<int> is = highestErrorBit(after.errorBits);
    // Only a change of the highest set bit counts: a lower bit changing beneath it gives nothing,
    // and a drop from bit 5 to bit 2 is a new ErrorRaised with detail 2, not a clear.
    if (is && is != was)
        out.append({ms, axis, PlotEventKind::ErrorRaised, *is});
    else if (!is && was)
        out.append({ms, axis, PlotEventKind::ErrorCleared, 0});
    inputEvents(out, ms, axis, before.inputs, after.inputs);
    flagEvent(out, ms, axis, before.program, after.program, PlotEventKind::ProgramStart,
              PlotEventKind::ProgramEnd);
    flagEvent(out, ms, axis, before.home, after.home, PlotEventKind::HomeStart,
              PlotEventKind::HomeEnd);
    return out;
}

QString plotEventText(const PlotEvent &e)
{
    const QString a = axisName(e.axis) + QLatin1Char(' ');
    switch (e.kind) {
    case PlotEventKind::DriveStart:
        return a + QStringLiteral("drive start");
    case PlotEventKind::DriveStop:
        return a + QStringLiteral("drive stop");
    case PlotEventKind::ErrorRaised:
        // The number shown is 208 plus the bit, so detail 5 reads "error 213".
        return a + QStringLiteral("error %1").arg(208 + e.detail);
    case PlotEventKind::ErrorCleared:
        return a + QStringLiteral("error cleared");
    case PlotEventKind::InputOn:
        // Masking with 7 keeps the index inside the eight names.
        return a + QLatin1String(kInputNames[e.detail & 7]) + QStringLiteral(" on");
    case PlotEventKind::InputOff:
        return a + QLatin1String(kInputNames[e.detail & 7]) + QStringLiteral(" off");
    case PlotEventKind::ProgramStart:
        return a + QStringLiteral("program run");
    case PlotEventKind::ProgramEnd:
        return a + QStringLiteral("program end");
    case PlotEventKind::HomeStart:
        return a + QStringLiteral("home search");
    case PlotEventKind::HomeEnd:
        return a + QStringLiteral("home search end");
    }
    return a;
}

// Builds every caption and compares it with the text. Kinds without a detail try only detail 0,
// while the others try 0 to 7, so only error captions 208 to 215 are found.
std::optional<PlotEvent> parsePlotEvent(const QString &text)
{
    for (int axis = 0; axis < 2; ++axis) {
        // Counting up to HomeEnd relies on it being the last enumerator.
        for (int k = 0; k <= int(PlotEventKind::HomeEnd); ++k) {
            for (int detail = 0; detail < 8; ++detail) {
                const PlotEvent e{0, axis, PlotEventKind(k), detail};
                if (plotEventText(e) == text)
                    return e;
                const bool detailed = e.kind == PlotEventKind::ErrorRaised ||
                                      e.kind == PlotEventKind::InputOn ||
                                      e.kind == PlotEventKind::InputOff;
                if (!detailed)
                    break;
            }
        }
    }
    return std::nullopt;
}

// Until capacity is reached the item is appended and size grows; after that size stays at capacity
// and the item overwrites the oldest. Capacity 3 holding a,b,c with head 0, pushing d gives d,b,c
// with head 1, so at(0) is b and at(2) is d.
template <typename T> void PlotRecording::Ring<T>::push(const T &v)
{
    if (qsizetype(items.size()) < capacity) {
        items.push_back(v);
        ++size;
        return;
    }
    items[head] = v;
    head = (head + 1) % capacity;
}

template <typename T> void PlotRecording::Ring<T>::reset()
{
    // Capacity is kept, so the ring fills again after a clear.
    items.clear();
    head = 0;
    size = 0;
}

PlotRecording::PlotRecording(Clock clock) : clock_(std::move(clock))
{
    // Without a given clock a QElapsedTimer started here supplies milliseconds; the shared pointer
    // keeps it alive in every copy of the lambda.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    samples_.capacity = kSampleCapacity;
    events_.capacity = kEventCapacity;
    origin_ = clock_();
}

void PlotRecording::clear()
{
    samples_.reset();
    events_.reset();
    // Time starts again at 0 after a clear, while serial keeps rising so that a picture drawn
    // before the clear still sees a change.
    origin_ = clock_();
    taken_ = 0;
    ++serial_;
}

qint64 PlotRecording::now() const
{
    return clock_() - origin_;
}

void PlotRecording::addSample(const PlotSample &sample)
{
    samples_.push(sample);
    // Unlike sampleCount, this count goes on rising after the ring starts overwriting.
    ++taken_;
    ++serial_;
}

void PlotRecording::addEvent(const PlotEvent &event)
{
    events_.push(event);
    ++serial_;
}

// Binary search, valid while samples were added in non-decreasing ms. With times 0, 100, 200 and
// ms 150 it returns 2.
qsizetype PlotRecording::firstSampleFrom(qint64 ms) const
{
    qsizetype low = 0;
    qsizetype high = samples_.size;
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (samples_.at(mid).ms < ms)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::optional<qint64> PlotRecording::lastMs() const
{
    if (samples_.size == 0)
        return std::nullopt;
    return samples_.at(samples_.size - 1).ms;
}

} // namespace klx
