/*
 * Puts the simulated controller on line for the drive tests. The constructor wires the session's
 * applyModel hook to klx::ApplyModel, so connecting applies the model. goOnline connects, restarts
 * polling and waits until start-up step 6 is answered. commands strips the polling traffic from
 * what the controller received, leaving only the operator's commands. The destructor stops polling
 * before it closes the port.
 */
#pragma once

#include "operation/apply_model.h"
#include "operation/connection.h"
#include "support/sim_fixture.h"
#include "support/wait_for.h"

// The simulated controller on line with the model applied and polling running, and the
// operator's commands it received.
struct DriveFixture : SimFixture
{
    explicit DriveFixture(klxsim::Model model = klxsim::Model::QT850KW) : SimFixture(model)
    {
        s.hooks.applyModel = [this](const QString &m) { klx::ApplyModel(s, m); };
    }
    ~DriveFixture()
    {
        s.poll.stopPolling();
        s.link.ClosePort();
    }
    bool goOnline()
    {
        if (!klx::Connect(s))
            return false;
        s.poll.RestartPollingIfOnLine();
        // The result is true only when Connect succeeds and StepAnswered[6] becomes true within
        // the wait.
        return waitFor([this] { return s.state.StepAnswered[6]; });
    }
    QStringList commands() const
    {
        // Lines are matched whole, so a command such as "SPD 100," is kept while the poll line
        // "SPD" is dropped.
        static const QStringList polls{"POS",   "SPD",   "IDC X", "IDC Y", "INR X",
                                       "INR Y", "ERD X", "ERD Y", "VER"};
        QStringList out;
        for (const QString &line : controller.receivedLines())
            if (!polls.contains(line))
                out << line;
        return out;
    }
    void jogMode(int option)
    {
        // Exactly one of the three jog options ends up checked, as with radio buttons; an option
        // outside 0–2 leaves none checked.
        for (int i = 0; i < 3; ++i)
            s.main.optJog[i].checked = i == option;
    }
    void speedOption(int option)
    {
        for (int i = 0; i < 5; ++i)
            s.main.optSpeed[i].checked = i == option;
    }
    qint64 driveSpeed(int n, int axis) const
    {
        // Speed n of an axis is parameter row 3 + n, so driveSpeed(2, 0) reads row 5 of the X
        // column.
        return static_cast<qint64>(s.params.ParamTable[3 + n][axis]);
    }
};
