#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace klx {
class Machine;
struct StatusReport;
} // namespace klx

namespace klxctl {

// The values of one axis that the controller answered in a polling cycle.
struct AnsweredFields
{
    bool position = false; // POS
    bool speed = false;    // SPD
    bool running = false;  // INR of the axis
    bool error = false;    // ERD of the axis
    bool reg = false;      // IDC of the axis (asked only while a program runs)
};

// Watches the decoded replies of a polling cycle and notes which values they answered: a
// value counts only when its reply was readable, since an unreadable one leaves the old value.
class ReplyTracker
{
public:
    void reset() { axes_ = {}; }
    void note(const klx::StatusReport &report);
    const AnsweredFields &axis(int i) const { return axes_.at(i); }
    bool anyAnswered() const;

private:
    std::array<AnsweredFields, 2> axes_{};
};

// An axis error as the error line shows it: "212", "Axis:Y  Alarm Error.".
struct AxisErrorReport
{
    QString code; // empty: no error
    QString text;
};

// One axis at the end of a polling cycle; a value the cycle did not answer is absent.
struct AxisSnapshot
{
    QString axis; // "X" or "Y"
    std::optional<qint32> pulses;
    std::optional<double> position; // user units
    QString positionText;           // as the main window shows it
    std::optional<qint64> speed;    // pulses per second
    std::optional<double> speedUnits;
    std::optional<bool> running;
    std::optional<bool> paused; // the axis' program is paused
    std::optional<AxisErrorReport> error;
    std::optional<int> currentRegister;
    // The sensor inputs active (bit j: Stop0, Stop1, Stop2, Inpos, Limit+, Limit-, Alarm, EMG),
    // by the active levels of the axis' parameters: absent without them.
    std::optional<quint8> inputs;
};

// The sensor inputs' names as the input/output window shows them, bit 0 first.
const QStringList &sensorInputNames();

// The axes of the model: X, and Y on the two-axis model. User units only of an axis whose
// pulse scale is known.
QList<AxisSnapshot> takeSnapshot(const klx::Machine &s, const ReplyTracker &answered,
                                 const std::array<bool, 2> &scaleKnown);

// "X  position 1,000 (1000 pulses)  speed 0  run off  error none  register -  pause off
// inputs Limit+" (on one line); an absent value shows as "-" ("position - (1000 pulses)"
// without the pulse scale), no active input as "inputs none".
QString snapshotText(const AxisSnapshot &a);
// {"time":"2026-12-13T07:40:01.123Z","X":{...},"Y":{...}} on one line; absent values null.
QString snapshotJson(const QList<AxisSnapshot> &axes, const QDateTime &time);

} // namespace klxctl
