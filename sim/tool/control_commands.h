/*
 * Declares the command runner that main feeds with each control line. It holds references to the
 * controller and the pseudo-terminal, dispatches through a name table to private member handlers,
 * and returns the lines to print plus whether to quit.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace klxsim {
class Controller;
}

namespace klxsim::tool {

class PtyEndpoint;

// The operator's side of the simulator: one text command changes the controller's outside
// world (inputs, starts, faults, errors, unplug) or shows its state.
class ControlCommands
{
public:
    // What one command line produced: the lines to print, in order, and whether the simulator
    // should end.
    struct Outcome
    {
        QStringList lines; // ends with "ok" or "error: ..."
        bool quit = false;
    };

    // Only references are kept, so the controller and the endpoint must outlive this object.
    ControlCommands(Controller &controller, PtyEndpoint &pty) : ctl_(controller), pty_(pty) {}

    Outcome execute(const QString &line);
    static QStringList help();

private:
    using Handler = QString (ControlCommands::*)(const QStringList &args, QStringList &out);

    // All handlers share one signature: an empty return means success, anything else is the
    // problem text, and extra output goes into out.
    QString program(const QStringList &args, QStringList &out);
    QString home(const QStringList &args, QStringList &out);
    QString input(const QStringList &args, QStringList &out);
    QString cn3(const QStringList &args, QStringList &out);
    QString error(const QStringList &args, QStringList &out);
    QString fault(const QStringList &args, QStringList &out);
    QString speed(const QStringList &args, QStringList &out);
    QString pacing(const QStringList &args, QStringList &out);
    QString turnaround(const QStringList &args, QStringList &out);
    QString acceleration(const QStringList &args, QStringList &out);
    QString power(const QStringList &args, QStringList &out);
    QString unplug(const QStringList &args, QStringList &out);
    QString state(const QStringList &args, QStringList &out);
    QString helpCommand(const QStringList &args, QStringList &out);

    Handler handlerFor(const QString &name) const;

    Controller &ctl_;
    PtyEndpoint &pty_;
};

} // namespace klxsim::tool
