#pragma once

#include <QString>

#include <optional>

namespace klx {

class Link;
class PollCycle;
class Prompter;
struct MachineState;

// Outcome of one identification on a port and speed.
enum class Identify
{
    Identified,
    NoAnswer,
    PortError, // the port cannot be used: bad setting, no such device, in use, not permitted
};

// One try on port n at `bps`: open, flush, "VER", wait up to 100 ms for the version reply.
// A port that cannot be opened is reported through the prompter; nothing when the try may
// be repeated (no answer, or an open failure that may pass).
std::optional<Identify> identifyOnce(Link &link, MachineState &st, Prompter &prompter, int n,
                                     const QString &bps);

// The port number of "COM<n>"; 0 for any other text.
int portNumberOf(const QString &portName);

// PollInterval (and Timer1) and CommandWait for a speed; other texts change nothing.
void applySpeedTiming(PollCycle &poll, const QString &bps);

} // namespace klx
