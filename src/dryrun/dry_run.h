#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace klx {

inline constexpr int kDryRunRegisters = 64;
inline constexpr int kDryRunParamWords = 14; // 32-bit registers 72..7F hex

// What a download would leave in one axis of the controller: the program's register words
// and the parameter block.
struct DryRunAxisCode
{
    std::array<quint32, kDryRunRegisters> program{};
    std::array<quint32, kDryRunParamWords> params{};
};

// Asked when a program reaches an IJP on an input that was not set beforehand; the answer
// holds for the rest of the run. Nothing means inactive.
using DryRunInputAnswer = std::function<std::optional<bool>(int axis, int reg, int input)>;

struct DryRunSetup
{
    bool twoAxis = true;
    std::array<DryRunAxisCode, 2> axes{};
    int fromRegister = 0;
    std::array<bool, 2> run{{true, false}}; // the axes whose program starts
    std::array<qint32, 2> startPosition{};  // counters at the start, in pulses
    bool ramps = false;                     // accelerate and decelerate by the rates
    QHash<int, bool> inputs;                // IJP input number -> active
    DryRunInputAnswer askInput;
    // Bounds that cut a program that does not end: executed registers and virtual time.
    int registerLimit = 100000;
    qint64 timeLimitMs = 60LL * 60 * 1000;
};

// The state after `ms` milliseconds: positions and the register each axis's program is at
// (-1 when it does not run). Positions between two samples change at a steady speed.
struct DryRunSample
{
    qint64 ms = 0;
    std::array<qint32, 2> position{};
    std::array<int, 2> reg{{-1, -1}};
    bool operator==(const DryRunSample &) const = default;
};

enum class DryRunIssue
{
    Cut,              // did not end within the bounds; `reg`/`toReg` the registers last looped
    CutWhileRunning,  // did not end within the bounds while `reg` ran, not in a loop
    EmptyRegister,    // ran into an empty register `toReg` from `reg`
    ProgramError,     // the controller refused the register (bad word, loops too deep)
    SoftLimitPlus,    // stopped at the software limit, `position` the limit
    SoftLimitMinus,   //
    PassesLimitPlus,  // the limits are off, but the path goes past the + value
    PassesLimitMinus, //
};

struct DryRunWarning
{
    DryRunIssue issue = DryRunIssue::Cut;
    int axis = 0;
    int reg = -1;
    int toReg = -1;
    qint64 ms = 0;
    qint32 position = 0;
};

struct DryRunResult
{
    QList<DryRunSample> samples; // from the start (ms 0) to the end
    qint64 totalMs = 0;
    std::array<int, 2> executed{}; // registers executed by each axis
    QList<DryRunWarning> warnings;
    QList<int> inputsAsked; // in the order they were asked
};

// Runs the programs on a simulated controller of their own, stepped one virtual
// millisecond at a time, until every started program ends, fails or a bound is reached.
DryRunResult runDryRun(const DryRunSetup &setup);

} // namespace klx
