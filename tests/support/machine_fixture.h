#pragma once

#include "core/settings.h"
#include "operation/machine.h"
#include "scripted_prompter.h"
#include "sim/core/controller.h"
#include "simport/sim_port.h"

#include <QTemporaryDir>

#include <memory>

// The controller side alone, no window record: its COM1 is the in-process simulated
// controller, with a settings store of its own.
struct MachineFixture
{
    QTemporaryDir dir;
    klx::Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    klxsim::Controller controller;
    klx::Machine m{prompter, settings};

    explicit MachineFixture(klxsim::Model model = klxsim::Model::QT850KW) : controller(model)
    {
        m.link.setPort(std::make_unique<klx::SimPort>(controller));
        m.link.ports().assign(1, klx::SimPort::kDeviceName);
        m.state.PortName = QStringLiteral("COM1");
        m.state.BpsText = QStringLiteral("9600");
    }
};
