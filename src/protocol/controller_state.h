#pragma once

#include "protocol/status_decode.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace klx {

struct MachineState;

// The last values an axis reported, as the controller sent them.
struct AxisReadings
{
    std::optional<qint32> positionPulses;
    std::optional<qint64> speed; // pulses per second
    std::optional<int> reg;      // the register a program runs
    quint32 errorBits = 0;
    quint32 errorDetail = 0;
    quint32 statusWord = 0;
    quint32 reportWord = 0;
};

// The controller as the replies describe it: every version and status line decoded into
// typed values, the poll step it answers marked, and a signal for each, for the operation
// layer to present and for readers without windows (klxctl, plots).
class ControllerState : public QObject
{
    Q_OBJECT
public:
    explicit ControllerState(MachineState &state);

    const AxisReadings &axis(int i) const { return axes_[i]; }
    bool onLine() const;

    // A line that is not a register reply.
    void takeReply(const QString &line);

signals:
    // The identification's version reply named the model; before VersionReceived is set.
    void modelIdentified(const QString &modelName);
    // The version reply was taken: VersionReceived and PortOnline are set.
    void versionReceived();
    // A status reply, after its poll step was marked answered and the readings updated.
    void statusReceived(const klx::StatusReport &report);

private:
    void takeVersion(const QString &line);
    void takeStatus(const StatusReport &r);
    void markAnswered(const StatusReport &r);

    MachineState &st_;
    std::array<AxisReadings, 2> axes_;
};

} // namespace klx
