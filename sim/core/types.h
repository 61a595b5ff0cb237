#pragma once

#include <QtGlobal>

namespace klxsim {

enum class Model
{
    QT850KW,
    QT830K,
    QT830KW
};

enum class Axis
{
    X = 0,
    Y = 1
};
constexpr int kAxisCount = 2;
inline int axisIndex(Axis a)
{
    return static_cast<int>(a);
}
inline char axisLetter(Axis a)
{
    return a == Axis::X ? 'X' : 'Y';
}

// Reply faults; each takes a value, 0 switches it off.
enum class Fault
{
    Silent,       // any value: no reply at all
    DropEveryNth, // n: every n-th reply is not sent
    DelayReplies, // ms: extra delay before each reply
    SplitReply,   // ms: each reply leaves in two bursts, the second ms after the first
    LfAfterCr,    // any value: replies end with CR LF
    GarbageLine,  // n: a line of garbage goes before every n-th reply
    OverlongLine, // n: a line of 60 characters goes before every n-th reply
    MissingCr,    // n: every n-th reply lacks its CR
};
constexpr int kFaultCount = 8;

// Error bits of an axis as "ERD" reports them; the value is the bit number.
enum class AxisError
{
    SoftLimitPlus = 0,
    SoftLimitMinus = 1,
    HardLimitPlus = 2,
    HardLimitMinus = 3,
    Alarm = 4,
    Emg = 5,
    Program = 6,
    Home = 7,
};

// Sensor inputs of an axis (connector CN4 for X, CN5 for Y); the value is the status bit.
enum class AxisInput
{
    Stop0 = 0, // near home
    Stop1 = 1, // home
    Stop2 = 2, // encoder Z
    Inpos = 3,
    LimitPlus = 4,
    LimitMinus = 5,
    Alarm = 6,
    Emg = 7,
};
constexpr int kAxisInputCount = 8;

// Auto: the simulated machine decides (sensor positions, in-position when still).
enum class InputForce
{
    Auto,
    Active,
    Inactive
};

// Parallel inputs of connector CN3; the value is the bit of status word 2 (low = active).
enum class Cn3Input
{
    Home = 0,
    Strobe = 1,
    X = 2,
    Y = 3,
    Mode0 = 4,
    Mode1 = 5,
    RegSL0 = 8,
    RegSL1 = 9,
    RegSL2 = 10,
    RegSL3 = 11,
    RegSL4 = 12,
    RegSL5 = 13,
};

enum class ProgramState
{
    Idle,
    Running,
    Paused,
    Stepping
};

// Where the sensors of one simulated axis sit, in machine pulses (a frame that position
// clears do not move). The counter reads machine position minus the offset set by clears.
struct MachineLayout
{
    qint64 startPosition = 25500; // machine position at power-on (counter 0)
    qint64 home = 0;              // centre of the home sensor
    qint64 nearHomeHalfWidth = 5000;
    qint64 homeHalfWidth = 200;
    qint64 zPitch = 1000; // one Z pulse every zPitch pulses, at multiples of it
    qint64 zWidth = 2;
    bool limitsFitted = true;
    qint64 limitPlus = 4000000; // hard limit + active at and beyond
    qint64 limitMinus = -4000000;
};

} // namespace klxsim
