/*
 * Parses one operator command line and runs it against the controller and the pseudo-terminal.
 * execute splits the line on spaces, looks up the lower-cased first word in a fixed table of
 * member handlers and passes the remaining words to that handler. Each handler checks its argument
 * count and values, then calls the controller; it returns an empty string on success or a problem
 * text, and may add report lines to out. execute then appends "ok" or "error: " plus the problem,
 * so every non-blank line ends its output with one of the two.
 */
#include "control_commands.h"

#include "names.h"
#include "pty_endpoint.h"
#include "state_report.h"

#include "core/controller.h"

#include <optional>

namespace klxsim::tool {

namespace {

const QString kOk = QStringLiteral("ok");

// The match ignores case; any other word gives an empty optional, which callers turn into a usage
// error.
std::optional<bool> onOff(const QString &text)
{
    if (text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Refuses non-numbers and negatives, so callers need only check an upper bound; error details are
// read with base 16.
std::optional<int> number(const QString &text, int base = 10)
{
    bool ok = false;
    const int v = text.toInt(&ok, base);
    return ok && v >= 0 ? std::optional<int>(v) : std::nullopt;
}

QString usage(const QString &form)
{
    return QStringLiteral("usage: ") + form;
}

} // namespace

// The fault line lists the names from the names table, so it follows that table.
QStringList ControlCommands::help()
{
    return {
        QStringLiteral("prg X|Y|XY REG          external program start from register REG (0-63)"),
        QStringLiteral("home X|Y|XY             external home search start"),
        QStringLiteral("input X|Y NAME on|off|auto   sensor input: stop0 stop1 stop2 inpos "
                       "limit+ limit- alarm emg"),
        QStringLiteral("cn3 NAME on|off         parallel input: home strobe x y mode0 mode1 "
                       "regsl0-regsl5"),
        QStringLiteral("error X|Y KIND [DETAIL] raise an error: soft+ soft- hard+ hard- alarm "
                       "emg program home; DETAIL in hex"),
        QStringLiteral("fault NAME VALUE        ") + names::faultNames().join(QLatin1Char(' ')) +
            QStringLiteral("; VALUE 0 = off"),
        QStringLiteral("fault clear             all faults off"),
        QStringLiteral("speed BAUD              the controller's line speed"),
        QStringLiteral("pacing on|off           send at the line speed"),
        QStringLiteral("turnaround MS           delay before each reply"),
        QStringLiteral("accel on|off            acceleration and deceleration ramps"),
        QStringLiteral("power                   power off and on"),
        QStringLiteral("unplug                  the device vanishes (closes the pseudo-terminal)"),
        QStringLiteral("state                   positions, status, errors, outputs, settings"),
        QStringLiteral("help                    this list"),
        QStringLiteral("quit                    end the simulator"),
    };
}

// Searches a table that is built once. quit and exit are absent because execute handles them
// before the lookup, and an unknown name gives nullptr.
ControlCommands::Handler ControlCommands::handlerFor(const QString &name) const
{
    static const QList<std::pair<QString, Handler>> table = {
        {QStringLiteral("prg"), &ControlCommands::program},
        {QStringLiteral("home"), &ControlCommands::home},
        {QStringLiteral("input"), &ControlCommands::input},
        {QStringLiteral("cn3"), &ControlCommands::cn3},
        {QStringLiteral("error"), &ControlCommands::error},
        {QStringLiteral("fault"), &ControlCommands::fault},
        {QStringLiteral("speed"), &ControlCommands::speed},
        {QStringLiteral("pacing"), &ControlCommands::pacing},
        {QStringLiteral("turnaround"), &ControlCommands::turnaround},
        {QStringLiteral("accel"), &ControlCommands::acceleration},
        {QStringLiteral("power"), &ControlCommands::power},
        {QStringLiteral("unplug"), &ControlCommands::unplug},
        {QStringLiteral("state"), &ControlCommands::state},
        {QStringLiteral("help"), &ControlCommands::helpCommand},
    };
    for (const auto &[key, handler] : table) {
        if (key == name)
            return handler;
    }
    return nullptr;
}

ControlCommands::Outcome ControlCommands::execute(const QString &line)
{
    Outcome outcome;
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank line yields no output at all, not even "ok".
    if (words.isEmpty())
        return outcome;
    // Only the command word is lower-cased; arguments keep their case, and each parser compares
    // them without regard to case.
    const QString name = words.takeFirst().toLower();
    if (name == QLatin1String("quit") || name == QLatin1String("exit")) {
        outcome.quit = true;
        outcome.lines.append(kOk);
        return outcome;
    }
    const Handler handler = handlerFor(name);
    const QString problem = handler ? (this->*handler)(words, outcome.lines)
                                    : QStringLiteral("unknown command (try help)");
    // Handler output, such as the state report, comes before the closing "ok" or "error: ..."
    // line.
    outcome.lines.append(problem.isEmpty() ? kOk : QStringLiteral("error: ") + problem);
    return outcome;
}

QString ControlCommands::program(const QStringList &args, QStringList &)
{
    const auto list = args.size() == 2 ? names::axes(args[0]) : std::nullopt;
    const auto reg = args.size() == 2 ? number(args[1]) : std::nullopt;
    // The register must be 0 to 63; with XY, X is started first, then Y.
    if (!list || !reg || *reg > 63)
        return usage(QStringLiteral("prg X|Y|XY REG"));
    for (Axis a : *list)
        ctl_.startProgramExternally(a, *reg);
    return {};
}

QString ControlCommands::home(const QStringList &args, QStringList &)
{
    // home takes exactly one axis word; with XY, X is started before Y.
    const auto list = args.size() == 1 ? names::axes(args[0]) : std::nullopt;
    if (!list)
        return usage(QStringLiteral("home X|Y|XY"));
    for (Axis a : *list)
        ctl_.startHomeExternally(a);
    return {};
}

QString ControlCommands::input(const QStringList &args, QStringList &)
{
    const auto list = args.size() == 3 ? names::axes(args[0]) : std::nullopt;
    const auto which = args.size() == 3 ? names::axisInput(args[1]) : std::nullopt;
    // Only one axis is allowed, so XY is refused.
    if (!list || list->size() != 1 || !which)
        return usage(QStringLiteral("input X|Y NAME on|off|auto"));
    InputForce force = InputForce::Auto;
    // on forces the input active and off forces it inactive; auto hands it back to the simulated
    // machine.
    if (const auto on = onOff(args[2]))
        force = *on ? InputForce::Active : InputForce::Inactive;
    else if (args[2].compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0)
        return usage(QStringLiteral("input X|Y NAME on|off|auto"));
    ctl_.forceInput(list->first(), *which, force);
    return {};
}

QString ControlCommands::cn3(const QStringList &args, QStringList &)
{
    const auto which = args.size() == 2 ? names::cn3Input(args[0]) : std::nullopt;
    const auto on = args.size() == 2 ? onOff(args[1]) : std::nullopt;
    if (!which || !on)
        return usage(QStringLiteral("cn3 NAME on|off"));
    // A CN3 input takes only on or off; it has no auto setting.
    ctl_.setCn3Input(*which, *on);
    return {};
}

QString ControlCommands::error(const QStringList &args, QStringList &)
{
    const bool sized = args.size() == 2 || args.size() == 3;
    const auto list = sized ? names::axes(args[0]) : std::nullopt;
    const auto kind = sized ? names::axisError(args[1]) : std::nullopt;
    // DETAIL is optional (0 when absent) and is read as hex up to FF, so "error X alarm 1F"
    // injects detail 31.
    const auto detail = args.size() == 3 ? number(args[2], 16) : std::optional<int>(0);
    if (!list || list->size() != 1 || !kind || !detail || *detail > 0xFF)
        return usage(QStringLiteral("error X|Y KIND [DETAIL]"));
    ctl_.injectError(list->first(), *kind, *detail);
    return {};
}

QString ControlCommands::fault(const QStringList &args, QStringList &)
{
    // "fault clear" is the only one-word form; every other form needs a name and a value, where 0
    // switches that fault off.
    if (args.size() == 1 && args[0].compare(QLatin1String("clear"), Qt::CaseInsensitive) == 0) {
        ctl_.clearFaults();
        return {};
    }
    const auto which = args.size() == 2 ? names::fault(args[0]) : std::nullopt;
    const auto value = args.size() == 2 ? number(args[1]) : std::nullopt;
    if (!which || !value)
        return usage(QStringLiteral("fault NAME VALUE | fault clear"));
    ctl_.setFault(*which, *value);
    return {};
}

QString ControlCommands::speed(const QStringList &args, QStringList &)
{
    const auto baud = args.size() == 1 ? number(args[0]) : std::nullopt;
    // number() already refuses negatives; this check also refuses 0.
    if (!baud || *baud <= 0)
        return usage(QStringLiteral("speed BAUD"));
    ctl_.setLineSpeed(*baud);
    return {};
}

QString ControlCommands::pacing(const QStringList &args, QStringList &)
{
    const auto on = args.size() == 1 ? onOff(args[0]) : std::nullopt;
    if (!on)
        return usage(QStringLiteral("pacing on|off"));
    ctl_.setPacing(*on);
    return {};
}

QString ControlCommands::turnaround(const QStringList &args, QStringList &)
{
    // Any non-negative value is accepted here, 0 included.
    const auto ms = args.size() == 1 ? number(args[0]) : std::nullopt;
    if (!ms)
        return usage(QStringLiteral("turnaround MS"));
    ctl_.setTurnaroundMs(*ms);
    return {};
}

QString ControlCommands::acceleration(const QStringList &args, QStringList &)
{
    const auto on = args.size() == 1 ? onOff(args[0]) : std::nullopt;
    if (!on)
        return usage(QStringLiteral("accel on|off"));
    ctl_.setAcceleration(*on);
    return {};
}

QString ControlCommands::power(const QStringList &args, QStringList &)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("power"));
    ctl_.powerCycle();
    return {};
}

QString ControlCommands::unplug(const QStringList &args, QStringList &)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("unplug"));
    // The controller is told first, then the pseudo-terminal is closed.
    ctl_.unplug();
    pty_.close();
    return {};
}

QString ControlCommands::state(const QStringList &args, QStringList &out)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("state"));
    // The report goes into out ahead of the "ok"; its device field reads "unplugged" once the
    // pseudo-terminal is closed.
    out += stateReport(ctl_, pty_.isOpen() ? pty_.slavePath() : QStringLiteral("unplugged"));
    return {};
}

// Ignores any arguments.
QString ControlCommands::helpCommand(const QStringList &, QStringList &out)
{
    out += help();
    return {};
}

} // namespace klxsim::tool
