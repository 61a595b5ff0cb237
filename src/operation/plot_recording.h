#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace klx {

// Both axes as the poll replies left them at one moment, in pulses and pulses per second.
struct PlotSample
{
    qint64 ms = 0; // since the recording began
    std::array<qint32, 2> position{};
    std::array<qint64, 2> speed{};
};

enum class PlotEventKind
{
    DriveStart,
    DriveStop,
    ErrorRaised, // detail: the highest error bit
    ErrorCleared,
    InputOn, // detail: the sensor input bit (0 Stop0 .. 7 EMG)
    InputOff,
    ProgramStart, // the controller reports a program running
    ProgramEnd,
    HomeStart, // the controller reports a home search running
    HomeEnd,
};

struct PlotEvent
{
    qint64 ms = 0;
    int axis = 0;
    PlotEventKind kind = PlotEventKind::DriveStart;
    int detail = 0;
    bool operator==(const PlotEvent &) const = default;
};

// What the status replies say of one axis, for finding what changed between two of them.
struct AxisSnapshot
{
    bool driving = false;
    quint8 inputs = 0; // active sensor inputs by bit, as the input lamps show them
    quint32 errorBits = 0;
    bool program = false;
    bool home = false;
};

// The events between two successive snapshots of an axis, stamped `ms`.
QList<PlotEvent> detectEvents(qint64 ms, int axis, const AxisSnapshot &before,
                              const AxisSnapshot &after);

// "X drive start", "Y Limit+ on", "X error 213": the mark's caption, also its CSV text.
QString plotEventText(const PlotEvent &e);
// The event a caption names (time left 0); nothing for any other text.
std::optional<PlotEvent> parsePlotEvent(const QString &text);

// The samples and events of a run, kept in rings: the oldest give way once full, so the
// memory stays bounded however long the tool stays on line.
class PlotRecording
{
public:
    // 10 minutes at 50 position and speed replies a second; the poll cycle gives about 16.
    static constexpr qsizetype kSampleCapacity = 30000;
    static constexpr qsizetype kEventCapacity = 4000;
    using Clock = std::function<qint64()>; // milliseconds, from any origin

    explicit PlotRecording(Clock clock = {});

    void clear();
    qint64 now() const;
    void addSample(const PlotSample &sample);
    void addEvent(const PlotEvent &event);

    qsizetype sampleCount() const { return samples_.size; }
    const PlotSample &sample(qsizetype i) const { return samples_.at(i); }
    qsizetype eventCount() const { return events_.size; }
    const PlotEvent &event(qsizetype i) const { return events_.at(i); }
    // The first sample at or after `ms` (sampleCount() when none).
    qsizetype firstSampleFrom(qint64 ms) const;
    std::optional<qint64> lastMs() const;
    // Counts every change, so a picture knows when to draw again.
    quint64 serial() const { return serial_; }
    // Samples taken since the recording began, including those the ring let go.
    quint64 samplesTaken() const { return taken_; }

private:
    template <typename T> struct Ring
    {
        std::vector<T> items;
        qsizetype capacity = 0;
        qsizetype head = 0; // index of the oldest
        qsizetype size = 0;
        void push(const T &v);
        const T &at(qsizetype i) const { return items[(head + i) % capacity]; }
        void reset();
    };

    Clock clock_;
    qint64 origin_ = 0;
    Ring<PlotSample> samples_;
    Ring<PlotEvent> events_;
    quint64 serial_ = 0;
    quint64 taken_ = 0;
};

} // namespace klx
