/*
 * Builds a session whose link has one port, the in-process simulated controller, with a settings
 * file in a temporary directory owned by the fixture.
 */
#pragma once

#include "core/settings.h"
#include "operation/connection.h"
#include "operation/session.h"
#include "qt_print.h"
#include "scripted_prompter.h"
#include "sim/core/controller.h"
#include "simport/sim_port.h"

#include <QTemporaryDir>

#include <memory>

// A session whose COM1 is the in-process simulated controller, with its own settings store.
struct SimFixture
{
    QTemporaryDir dir;
    klx::Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    klxsim::Controller controller;
    klx::Session s{prompter, settings};

    explicit SimFixture(klxsim::Model model = klxsim::Model::QT850KW) : controller(model)
    {
        // Members are built in declaration order, so the controller of the chosen model already
        // exists when the SimPort takes it.
        s.link.setPort(std::make_unique<klx::SimPort>(controller));
        s.link.ports().assign(1, klx::SimPort::kDeviceName);
    }
};
