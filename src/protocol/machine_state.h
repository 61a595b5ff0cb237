#pragma once

#include "link/link_state.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace klx {

// The shared flags and values through which the serial link, the polling cycle and every
// operation see the controller and each other. One record per run, inside the Session.
// Per-axis entries are indexed 0 = X, 1 = Y.
struct MachineState : LinkState
{
    // Identity and link
    QString ModelName;
    QString ProductName;
    QString FirmwareVersion;
    int VerAxisCode = 0;
    int VerUsbCode = 0;
    bool VersionReceived = false;
    bool AwaitingVersion = false; // the identification waits for a version reply
    bool OnLine = false;          // shown on line: polling runs between operations
    bool ApplyModelOnVer = true;
    QString PortName = QStringLiteral("COM1");
    QString BpsText = QStringLiteral("9600");
    QStringList BpsList{QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                        QStringLiteral("57600"), QStringLiteral("115200")};
    int PollInterval = 50;
    int CommandWait = 55;

    // Polling
    int PollStep = 0;
    bool ReplyPending = false;
    int PendingStep = 0;
    std::array<bool, 10> StepAnswered{};
    int ReplyTicks = 0;
    bool ReplyTimedOut = false;
    bool Timer2Fired = false;
    int NoReplyCount = 0;
    std::array<bool, 2> InrPending{};

    // Axis status reported by the controller
    std::array<bool, 2> Driving{};
    std::array<bool, 2> PrgPaused{};
    std::array<bool, 2> PrgReported{};
    std::array<bool, 2> HomeReported{};
    std::array<bool, 2> RegPolling{};
    quint32 OutputBits = 0;

    // Operations started from this application
    std::array<bool, 2> PrgRunning{};
    std::array<bool, 2> HomeRunning{};
    std::array<bool, 2> JogRunning{};
    bool ProgramRunFlag = false;
    bool DriveStarting = false;
    bool DriveStopRequested = false;
    bool DriveIdle = true;
    // Keyboard stops so far: a drive start that sees one arrive between its speed and its
    // move command sends no move.
    int StopKeyCount = 0;

    // Automatic start
    bool AutoStartActive = false;
    std::array<bool, 2> SavedPrgCheck{};
    std::array<bool, 2> SavedHomeCheck{};

    // Error line
    std::array<bool, 2> ErrorShown{};
    bool ErrorLabelHeld = false;

    // Lamp caches: a lamp is redrawn only when its state differs from these.
    std::array<bool, 2> RunLampShown{};
    std::array<bool, 2> ErrorLampShown{};
    std::array<bool, 8> XInputShown{};
    std::array<bool, 8> YInputShown{};
    std::array<bool, 16> Cn3InputShown{};

    // Data state shared with the editors, transfers and data files. ParaChanged and
    // ScaleChanged live in the ParamSet, PrgChanged and PrgLoading in the ProgramTable.
    bool TransferCancel = false;
    bool TransferActive = false;
    bool MainDataLoaded = false;
    QString MainDataModel;
    QString DefDataDir;
    QString JoyStickSetting = QStringLiteral("X+-");
};

} // namespace klx
