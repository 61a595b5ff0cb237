/*
 * Declares a command interpreter that holds a reference to one Machine, so the machine must
 * outlive it. execute takes one command line and returns a Result. The Result says whether the
 * line was understood, carries an optional reply and, for a line-speed change, the new speed. The
 * private members split the work by keyword group, with shared helpers that parse axes and fields.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace klxsim {

class Machine;

// Reads one command line and carries it out on the machine.
class Interpreter
{
public:
    struct Result
    {
        bool understood = false;
        QByteArray reply;  // empty: nothing to answer
        int lineSpeed = 0; // "SCI": the new speed
    };

    explicit Interpreter(Machine &machine) : m_(machine) {}

    Result execute(QByteArrayView line);

private:
    using Args = QByteArrayView;

    Result query(QByteArrayView keyword, Args args);
    Result motion(QByteArrayView keyword, Args args);
    Result program(QByteArrayView keyword, Args args);
    Result registers(QByteArrayView keyword, Args args);
    Result setup(QByteArrayView keyword, Args args);

    Result jog(Args args);
    Result twoFields(Args args, bool speeds);
    // op must be a Machine member that takes only an axis index, as stopAxis, clearPosition,
    // homeStop or commit do, and is meant to be applied to each parsed axis.
    Result forAxes(Args args, void (Machine::*op)(int));
    Result programFrom(Args args, bool step);
    Result writeRegister(Args args, bool wide, QByteArrayView line);
    Result readRegister(Args args, bool wide);
    Result changeSpeed(Args args);

    std::optional<QList<int>> axes(Args text) const;
    std::optional<int> oneAxis(Args text) const;

    // A reference, so every command acts directly on the one machine passed to the constructor.
    Machine &m_;
};

} // namespace klxsim
