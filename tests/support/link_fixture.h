#pragma once

#include "core/settings.h"
#include "fake_port.h"
#include "operation/connection.h"
#include "operation/session.h"
#include "qt_print.h"
#include "scripted_prompter.h"

#include <QTemporaryDir>

#include <memory>

// A session on a fake port assigned to COM1, with a settings store of its own.
struct LinkFixture
{
    static inline const QString kDevice = QStringLiteral("/dev/fake-com1");

    QTemporaryDir dir;
    klx::Settings settings{dir.path() + QStringLiteral("/settings.ini")};
    ScriptedPrompter prompter;
    klx::Session s{prompter, settings};
    FakePort *port = nullptr;

    LinkFixture()
    {
        auto p = std::make_unique<FakePort>();
        port = p.get();
        port->devices.insert(kDevice, klx::Presence::Present);
        s.link.setPort(std::move(p));
        s.link.ports().assign(1, kDevice);
    }

    // Port open and the controller counted as answering.
    void goOnline(const QString &model = QStringLiteral("QT850KW"))
    {
        s.link.openPort(1, QStringLiteral("9600"));
        s.state.PortOnline = true;
        s.state.ModelName = model;
        ShowOnLine(s, true);
    }
};
