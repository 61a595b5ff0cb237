#pragma once

#include "axismotion.h"
#include "axissettings.h"
#include "homesearch.h"
#include "programrunner.h"
#include "types.h"

#include <array>

namespace klxsim {

// Everything of one axis: the pulse generator, its working settings, sensors, outputs,
// errors, home search and program.
class AxisUnit
{
public:
    AxisMotion motion;
    AxisSettings settings;
    MachineLayout layout;
    HomeSearch home;
    ProgramRunner program;
    bool accelerationOn = false;
    quint8 errorBits = 0;
    quint8 errorDetail = 0;
    std::array<InputForce, kAxisInputCount> force{};
    bool out0 = false;
    bool hostDrive = false;
    bool hostError = false;
    int out0PulseMs = 0;
    int manualSpeed = 0; // speed value set by "SPD"; 0 = drive speed 1
    bool programReport = false;
    bool homeReport = false;
    bool companion = false;      // moving for the other axis's Both register
    bool powerOnProgram = false; // start the program once the power-on home search ends

    Ramp ramp() const;
    bool inputActive(AxisInput input) const;
    bool busy() const;
    bool out0Effective() const { return out0 || out0PulseMs > 0; }
    quint16 statusWord1() const;

    // Sets the error bit and stops everything the axis does.
    void raiseError(AxisError error);
    // Whether a drive in direction dir may start; raises the error that forbids it.
    bool mayStart(int dir);
    // Raises the errors of active alarm and emergency inputs.
    void checkSafetyInputs();
    void pulseOut0(int ms);
    void stopAll();
    // One millisecond: motion, limits, home search, pulse outputs (not the program).
    void stepMs();

private:
    bool inputBit(AxisInput input) const;
    bool checkLimits(qint64 from);
    bool checkHardLimit(qint64 from, AxisInput limit, AxisError error);
    bool checkSoftLimit();
};

} // namespace klxsim
