#pragma once

#include "core/numbers.h"
#include "core/view_state.h"

#include <QString>

#include <optional>

namespace klx {

class Session;

// Characters `from` (counted from 1) to `from + count - 1` of a reply line.
inline QString field(const QString &line, int from, int count)
{
    return line.mid(from - 1, count);
}

inline std::optional<quint32> hexField(const QString &line, int from, int count)
{
    const QString f = field(line, from, count);
    if (f.size() != count)
        return std::nullopt;
    return parseHex(f);
}

// Switches a lamp only when its state differs from the cached one.
void setLamp(Session &s, Lamp &lamp, bool &shown, bool on);

// The INR reply: drive, pause, inputs, outputs, CN3 inputs and the automatic-start reports.
void handleAxisStatus(Session &s, const QString &line);

} // namespace klx
