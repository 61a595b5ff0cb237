#pragma once

#include "core/view_state.h"

#include <array>

namespace klx {

// Every control property of the main window that the behaviour reads or writes. Arrays are
// indexed like the controls: axis rows 0 = X, 1 = Y; drive index 0 X-, 1 Y-, 2 X+, 3 Y+.
struct MainRecord
{
    QString title = QStringLiteral("QT850K 2Axis Mortion Controller");

    Control lblOnLine{QStringLiteral("Off Line")};
    std::array<Control, 2> lblError;

    // Axis rows
    Control lblX{QStringLiteral("X")};
    Control lblY{QStringLiteral("Y")};
    std::array<Control, 2> cmdClear{{{QStringLiteral("C")}, {QStringLiteral("C")}}};
    std::array<Control, 2> lblPosition{{{QStringLiteral("0")}, {QStringLiteral("0")}}};
    std::array<Control, 2> lblSpeed{{{QStringLiteral("0")}, {QStringLiteral("0")}}};
    // Position and speed come from the controller; off line they keep their last values but
    // are shown as no longer live.
    bool readingsLive = false;
    std::array<Control, 4> cmdRun{{{QStringLiteral("-")},
                                   {QStringLiteral("-")},
                                   {QStringLiteral("+")},
                                   {QStringLiteral("+")}}};
    std::array<Control, 2> cmdStop{{{QStringLiteral("■")}, {QStringLiteral("■")}}};
    std::array<Control, 2> txtPulse{{{QStringLiteral("1,000")}, {QStringLiteral("1,000")}}};
    std::array<Control, 2> txtSpeed5{{{QStringLiteral("100")}, {QStringLiteral("100")}}};
    std::array<Control, 2> upSpeed5;  // `selected` holds the step: 1, 10 or 100
    std::array<Control, 2> cmbSpeedR; // items "1", "10", "100"; `selected` is the position

    // Jog mode and speed option groups (`checked` marks the selected option)
    std::array<Control, 3> optJog{{{QStringLiteral("Scan")},
                                   {QStringLiteral("Continuous")},
                                   {QStringLiteral("Preset"), true, true, true}}};
    std::array<Control, 5> optSpeed{{{QStringLiteral("1")},
                                     {QStringLiteral("2")},
                                     {QStringLiteral("3")},
                                     {QStringLiteral("4")},
                                     {QStringLiteral("5"), true, true, true}}};

    Control cmdJOY{QStringLiteral("JOY Stick...")};

    // Lamps and their captions
    std::array<Lamp, 2> pctRun;
    std::array<Lamp, 2> pctError;
    Control lblYrun{QStringLiteral("Y-RUN")};
    Control lblYerr{QStringLiteral("Y-ERR")};
    Control cmdReset{QStringLiteral("Reset")};

    // Home search group
    std::array<Control, 2> chkHome{{{QString(), true, true, true}, {QString(), true, true, true}}};
    std::array<Control, 2> lblHmStatus;
    std::array<Control, 2> cmdHome{{{QStringLiteral("Run")}, {QStringLiteral("Stop")}}};

    // Program group
    Control txtReg{QStringLiteral("0")};
    Control VScroll1{QString(), true, true, false, 0}; // `selected` is the value 0..63
    std::array<Control, 2> chkProgram{
        {{QString(), true, true, true}, {QString(), true, true, true}}};
    std::array<Control, 2> lblPrgStatus;
    std::array<Control, 2> lblReg;
    std::array<Control, 3> cmdProgram{
        {{QStringLiteral("Run")}, {QStringLiteral("Step")}, {QStringLiteral("Stop")}}};

    // Right column
    std::array<Control, 4> cmdDsp{{{QStringLiteral("Parameter/Mode...")},
                                   {QStringLiteral("ProgramEdit...")},
                                   {QStringLiteral("Input/Output...")},
                                   {QStringLiteral("Exit")}}};
    Control cmdPosSet{QStringLiteral("ABS. Position Set")};

    // Option menu: menuPort(1..16) "COM1".."COM16", menuPort(17) "USB" (index 0 unused);
    // menuBps(0) separator, 1 "115200BPS" .. 5 "9600BPS".
    std::array<Control, 18> menuPort;
    std::array<Control, 6> menuBps;
    // Option menu, after the speeds: "Connect(&C)..." off line (the port list, then a
    // connection), "Retry Connection(&R)..." off line after a failed one, "Disconnect(&D)"
    // on line (polling stops, the port is released).
    Control menuConnect{
        QStringLiteral("Connect(&C)..."),
        true,
        true,
        false,
        -1,
        QStringLiteral("Choose a port from the list and connect to the controller")};

    // File menu, Upload and Download: index 0 "All", 1 "X-axis", 2 "Y-axis".
    std::array<Control, 3> menuUpPrg;
    std::array<Control, 3> menuUpPara;
    std::array<Control, 3> menuDownPrg;
    std::array<Control, 3> menuDownPara;
    // File menu: read back and compare after each download (checked), kept in the settings.
    Control menuVerify{QStringLiteral("Verify after download(&V)")};
    // File menu: the data files used last, most recent first (`tip` holds the full path);
    // unused entries are hidden.
    std::array<Control, 8> menuRecent;

    // Object name of the entry box whose whole text the logic wants selected (after a
    // complaint about it); the window selects it and empties this.
    QString selectTextIn;
    // Requests to the window, carried out (and cleared) when it next renders: close itself
    // (which runs the shut-down) and show the version window.
    bool requestClose = false;
    bool requestAbout = false;

    // The choice last made in the shut-down's download-or-file window: 0 Download, 1 File,
    // 2 Cancel. It keeps its value when that window is closed without a button.
    int mSaveFlg = 0;

    MainRecord();
};

} // namespace klx
