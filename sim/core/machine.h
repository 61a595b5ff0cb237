/*
 * Models a controller with two axes, each with an AxisUnit, a working register file, a committed
 * register file and a shared set of 16 CN3 inputs. Time is kept in milliseconds and moves forward
 * only through advanceTo. Operator commands and the program/home motion helpers all act on the
 * unit of the given axis index.
 */
#pragma once

#include "axisunit.h"
#include "registerfile.h"
#include "replies.h"
#include "types.h"

#include <QByteArray>

#include <array>

namespace klxsim {

// The controller's inside, free of any line handling: two axes, their register files and
// the parallel inputs, advanced in steps of one millisecond.
class Machine
{
public:
    explicit Machine(Model model);

    Model model() const { return model_; }
    // Only the QT850KW drives two axes.
    bool twoAxis() const { return model_ == Model::QT850KW; }
    // The one-axis controller has registers for Y but no Y drive.
    bool drives(int axis) const { return axis == 0 || twoAxis(); }

    AxisUnit &unit(int axis) { return units_[axis]; }
    const AxisUnit &unit(int axis) const { return units_[axis]; }
    RegisterFile &registers(int axis) { return regs_[axis]; }
    const RegisterFile &registers(int axis) const { return regs_[axis]; }
    // A register outside the existing ranges reads as 0.
    quint32 word(int axis, int reg) const { return regs_[axis].read32(reg); }

    // Time.
    void start(qint64 nowMs) { now_ = nowMs; }
    qint64 now() const { return now_; }
    bool active() const;
    void advanceTo(qint64 ms);

    void setAcceleration(bool on);
    bool acceleration() const { return acceleration_; }
    void setFirmwareText(const QByteArray &text) { firmware_ = text; }
    const QByteArray &firmwareText() const { return firmware_; }
    void setLayout(int axis, const MachineLayout &layout);

    // Operator commands.
    void jog(int axis, int dir);
    void presetMove(int axis, qint64 pulses);
    void setManualSpeed(int axis, int value);
    void stopAxis(int axis);
    void clearPosition(int axis);
    void reset();
    void homeStart(int axis, bool report);
    void homeStop(int axis);
    void programRun(int axis, int reg, bool report);
    void programStep(int axis, int reg);
    void programPause(int axis);
    void programResume(int axis);
    void programEnd(int axis);
    void setHostOutputs(quint16 bits);
    quint16 outputs() const;
    void commit(int axis);
    void powerCycle();

    // Inputs and outputs seen by programs.
    bool cn3Active(int bit) const { return cn3_[bit]; }
    void setCn3(int bit, bool active) { cn3_[bit] = active; }
    bool programInputActive(int number) const;
    void setProgramOutput(int number, bool on);
    void pulseOutput(int number, int ms);
    quint16 statusWord2(int axis) const;
    void checkSafetyInputs();

    // Motion for programs and home searches.
    bool moveTo(int axis, qint64 counterTarget, int pps);
    int companionSpeed(int axis, int reg) const;
    void releaseCompanion(int axis);
    void startHome(int axis, bool endPulse);

private:
    void stepMs();
    int manualPps(int axis) const;
    void endReports(int axis);

    Model model_;
    // Set by start and moved forward by advanceTo, in milliseconds.
    qint64 now_ = 0;
    bool acceleration_ = false;
    QByteArray firmware_ = kFirmwareText;
    std::array<AxisUnit, kAxisCount> units_;
    std::array<RegisterFile, kAxisCount> regs_;
    // Committed parameter blocks, copied back into regs_ on powerCycle.
    std::array<RegisterFile, kAxisCount> committed_;
    // Zero-initialised, so every CN3 input starts inactive.
    std::array<bool, 16> cn3_{};
};

} // namespace klxsim
