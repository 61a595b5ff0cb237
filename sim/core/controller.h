#pragma once

#include "clock.h"
#include "types.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

class QTimer;

namespace klxsim {

class Machine;
class Transmitter;

// A KLX-1RT/2RT as the host sees it on the wire: command lines in, reply lines out, with
// its own line speed, turnaround, optional pacing and faults on demand. Time comes from a
// Clock; with the real clock it runs on timers only while something moves or is pending.
class Controller : public QObject, private ClockClient
{
    Q_OBJECT
public:
    explicit Controller(Model model = Model::QT850KW, QObject *parent = nullptr);
    Controller(Model model, VirtualClock *clock, QObject *parent = nullptr); // clock outlives it
    ~Controller() override;

    Model model() const;
    QString versionText() const; // the "VER" reply without CR

    void setLineSpeed(int baud);
    int lineSpeed() const;
    void setTurnaroundMs(int ms);
    int turnaroundMs() const;
    void setPacing(bool on);
    bool pacing() const;
    void setAcceleration(bool on); // ramps by the acceleration and deceleration rates
    // What the "VER" reply says after the model instead of "Ver1.20" (any bytes, cut to the
    // firmware field: 9 characters after "QT850KW "), for tests of odd firmware texts.
    void setFirmwareText(const QByteArray &text);
    bool acceleration() const;

    // Bytes written by the host at the host port's speed. Never emits inside this call.
    void receive(const QByteArray &bytes, int hostBaud);

    // Faults on the reply path (value 0 switches a fault off).
    void setFault(Fault fault, int value = 1);
    int fault(Fault fault) const;
    void clearFaults();

    // The device vanishes: nothing is answered any more and unplugged() is emitted once.
    void unplug();
    bool isUnplugged() const;

    // The outside world of the controller.
    void injectError(Axis axis, AxisError error, int detail = 0);
    void forceInput(Axis axis, AxisInput input, InputForce force);
    bool inputActive(Axis axis, AxisInput input) const;
    void setCn3Input(Cn3Input input, bool active);
    bool cn3InputActive(Cn3Input input) const;
    void setMachineLayout(Axis axis, const MachineLayout &layout);
    MachineLayout machineLayout(Axis axis) const;
    // Runs the controller starts itself, reported in the status (external start inputs).
    void startProgramExternally(Axis axis, int reg);
    void startHomeExternally(Axis axis);
    // Power off and on: motion stops, positions clear, uncommitted parameter writes are
    // lost and the power-on home search and program start modes act.
    void powerCycle();

    // State inspection.
    qint32 position(Axis axis) const;
    qint64 machinePosition(Axis axis) const;
    int speed(Axis axis) const;   // pulses per second, 0 when still
    bool isBusy(Axis axis) const; // the drive bit of the status
    bool isHoming(Axis axis) const;
    ProgramState programState(Axis axis) const;
    int currentRegister(Axis axis) const;
    quint8 errorBits(Axis axis) const;
    quint8 errorDetail(Axis axis) const;
    quint16 outputs() const; // X in bits 0-2, Y in bits 8-10 (Out0, Drive, Error)
    quint16 statusWord1(Axis axis) const;
    quint16 statusWord2(Axis axis) const;
    quint32 registerValue(Axis axis, int reg) const; // 32-bit register 0x00-0x7F
    void setRegisterValue(Axis axis, int reg, quint32 value);

    // Counters and logs.
    QStringList receivedLines() const; // every complete command line, in order
    QStringList rejectedLines() const; // lines that were not understood
    void clearLogs();
    int commandCount(const QString &keyword) const;
    int replyCount() const;        // replies produced, sent or not
    int droppedReplyCount() const; // replies suppressed by the silent and drop faults
    int garbledChunkCount() const; // host chunks lost to a speed mismatch

signals:
    void transmit(const QByteArray &bytes);
    void unplugged();

private:
    void init(Model model);
    qint64 nowMs() const;
    const Machine &current() const;
    void service();
    void scheduleWake();
    void handleLine(const QByteArray &line, qint64 arrivedUs);
    qint64 nextWakeMs() const override;
    void wake() override;

    std::unique_ptr<RealClock> realClock_;
    Clock *clock_ = nullptr;
    VirtualClock *virtualClock_ = nullptr;
    QTimer *timer_ = nullptr;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<Transmitter> transmitter_;
    QByteArray lineBuffer_;
    bool lineOverlong_ = false;
    int lineSpeed_ = 9600;
    int turnaroundMs_ = 2;
    bool unplugged_ = false;
    int garbledChunks_ = 0;
    QStringList received_;
    QStringList rejected_;
    QHash<QString, int> commandCounts_;
};

} // namespace klxsim
