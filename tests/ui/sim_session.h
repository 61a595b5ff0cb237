#pragma once

#include "operation/working_windows.h"
#include "support/sim_fixture.h"
#include "support/wait_for.h"

// The simulated controller's session with the working windows' logic attached and the
// model applied.
struct SimSession : SimFixture
{
    klxsim::Controller &sim = controller;

    explicit SimSession(klxsim::Model model = klxsim::Model::QT850KW) : SimFixture(model)
    {
        klx::AttachWorkingWindows(s);
        useModel(model == klxsim::Model::QT850KW ? QStringLiteral("QT850KW")
                                                 : QStringLiteral("QT830K"));
    }

    void useModel(const QString &name)
    {
        s.state.ModelName = name;
        const bool two = klx::isTwoAxisModel(name);
        klx::ApplyModelWorkingWindows(s, two ? "KLX-2RT" : "KLX-1RT", two);
    }

    // Port open, the controller answering, the windows showing "On Line".
    void goOnline()
    {
        s.link.openPort(1, QStringLiteral("9600"));
        s.state.PortOnline = true;
        for (klx::Control *c :
             {&s.main.lblOnLine, &s.io.lblOnLine, &s.prgEdit.lblOnLine, &s.parameter.lblOnLine})
            c->text = QStringLiteral("On Line");
        s.views.touch();
    }

    // Command lines the controller received, without the status requests.
    QStringList commands() const
    {
        static const QStringList polls{"POS",   "SPD",   "IDC X", "IDC Y",
                                       "INR X", "INR Y", "ERD X", "ERD Y"};
        QStringList lines;
        for (const QString &l : sim.receivedLines()) {
            if (!polls.contains(l))
                lines.append(l);
        }
        return lines;
    }
};
