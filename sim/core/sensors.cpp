/*
 * Decides where each sensor input is active on an axis. Stop0 (near home), Stop1 (home) and the
 * limit switches are fixed spans. Stop2 is a Z window that repeats every zPitch. firstActive gives
 * the first position on a move's path where an input turns on, either a span's entry edge or the
 * next Z window edge.
 */
#include "sensors.h"

#include <limits>

namespace klxsim::sensors {

namespace {

struct Span
{
    qint64 lo;
    qint64 hi;
};

std::optional<Span> fixedSpan(const MachineLayout &l, AxisInput input)
{
    switch (input) {
    case AxisInput::Stop0:
        // Both ends are inclusive. With home 0 and half width 50, the span is -50..50.
        return Span{l.home - l.nearHomeHalfWidth, l.home + l.nearHomeHalfWidth};
    case AxisInput::Stop1:
        return Span{l.home - l.homeHalfWidth, l.home + l.homeHalfWidth};
    case AxisInput::LimitPlus:
        // A limit span reaches without bound past the switch, but only when limits are fitted.
        if (l.limitsFitted)
            return Span{l.limitPlus, std::numeric_limits<qint64>::max()};
        return std::nullopt;
    case AxisInput::LimitMinus:
        if (l.limitsFitted)
            return Span{std::numeric_limits<qint64>::min(), l.limitMinus};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // Rounds toward negative infinity: floorDiv(-7, 4) is -2, where plain division gives -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Next Z window edge strictly beyond from, in the direction of to.
qint64 nextZ(const MachineLayout &l, qint64 from, bool up)
{
    const qint64 pitch = qMax<qint64>(1, l.zPitch);
    // Width is kept within 1..pitch, so the window is never empty and never wider than the pitch.
    const qint64 width = qBound<qint64>(1, l.zWidth, pitch);
    if (up)
        return (floorDiv(from, pitch) + 1) * pitch;
    // Moving down, the next window is met at its top. With pitch 100, width 10 and from 250, that
    // is 209.
    return floorDiv(from - width, pitch) * pitch + width - 1;
}

} // namespace

bool placed(AxisInput input)
{
    switch (input) {
    case AxisInput::Stop0:
    case AxisInput::Stop1:
    case AxisInput::Stop2:
    case AxisInput::LimitPlus:
    case AxisInput::LimitMinus:
        return true;
    default:
        return false;
    }
}

bool active(const MachineLayout &layout, AxisInput input, qint64 machinePos)
{
    if (input == AxisInput::Stop2) {
        const qint64 pitch = qMax<qint64>(1, layout.zPitch);
        // The phase stays in 0..pitch-1 even for negative positions. With pos -95 and pitch 100,
        // the phase is 5.
        const qint64 phase = machinePos - floorDiv(machinePos, pitch) * pitch;
        return phase < qBound<qint64>(1, layout.zWidth, pitch);
    }
    const std::optional<Span> span = fixedSpan(layout, input);
    return span && machinePos >= span->lo && machinePos <= span->hi;
}

std::optional<qint64> firstActive(const MachineLayout &layout, AxisInput input, qint64 from,
                                  qint64 to)
{
    if (from == to)
        return std::nullopt;
    const bool up = to > from;
    const qint64 adjacent = up ? from + 1 : from - 1;
    // Covers a move that starts inside or right at the edge of the active region.
    if (active(layout, input, adjacent))
        return adjacent;
    qint64 entry = 0;
    if (input == AxisInput::Stop2) {
        entry = nextZ(layout, from, up);
    } else {
        const std::optional<Span> span = fixedSpan(layout, input);
        // A span with lo above hi is never active.
        if (!span || span->lo > span->hi)
            return std::nullopt;
        entry = up ? span->lo : span->hi;
        // A span lying wholly behind the start cannot be entered by this move.
        if ((up && entry < from) || (!up && entry > from))
            return std::nullopt;
    }
    if ((up && entry <= to) || (!up && entry >= to))
        return entry;
    return std::nullopt;
}

} // namespace klxsim::sensors
