/*
 * Turns the command line into an Options value. declareOptions sets up the parser's options, and
 * both parsing and the help text use it, so the two cannot drift. parseOptions stops early for
 * help or version, then checks the model, the numbers and the faults in turn. It writes a message
 * into error when the model, a number or a fault is bad.
 */
#include "options.h"

#include "names.h"

#include <QCommandLineParser>

namespace klxsim::tool {

namespace {

// Splits at the first '=': "delay=50" gives DelayReplies with 50, a bare "lf" or "lf=" gives value
// 1, and "drop=x" or a negative value fails.
bool parseFault(const QString &text, Options *options, QString *error)
{
    const QString name = text.section(QLatin1Char('='), 0, 0);
    const QString valueText = text.section(QLatin1Char('='), 1);
    const auto fault = names::fault(name);
    bool ok = true;
    const int value = valueText.isEmpty() ? 1 : valueText.toInt(&ok);
    if (!fault || !ok || value < 0) {
        *error = QStringLiteral("bad fault '%1' (one of %2, as NAME or NAME=VALUE)")
                     .arg(text, names::faultNames().join(QLatin1Char(' ')));
        return false;
    }
    options->faults.append({*fault, value});
    return true;
}

bool readNumber(const QCommandLineParser &p, const QString &name, int *out, QString *error)
{
    // An absent option leaves *out as it was, so the Options default stays.
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    // Negatives and non-numbers are refused, and the message names the option and its text.
    if (!ok || v < 0) {
        *error = QStringLiteral("bad --%1 '%2'").arg(name, p.value(name));
        return false;
    }
    *out = v;
    return true;
}

void declareOptions(QCommandLineParser &p)
{
    p.setApplicationDescription(QStringLiteral(
        "A simulated KLX-1RT/2RT controller on a pseudo-terminal. Prints the device path on "
        "the first line, then serves until SIGINT, SIGTERM, \"quit\" or the end of standard "
        "input. Type \"help\" on standard input for the control commands."));
    // The same short options as klx and klxctl: -h, -V, -s for the line speed.
    p.addOptions({
        {QStringLiteral("model"), QStringLiteral("QT850KW (two axes), QT830K or QT830KW."),
         QStringLiteral("model"), QStringLiteral("QT850KW")},
        {{QStringLiteral("s"), QStringLiteral("speed")},
         QStringLiteral("The controller's line speed in bit/s."),
         QStringLiteral("baud"),
         QStringLiteral("9600")},
        {QStringLiteral("turnaround"), QStringLiteral("Delay before each reply, in ms."),
         QStringLiteral("ms"), QStringLiteral("2")},
        {QStringLiteral("pacing"), QStringLiteral("Send replies at the line speed.")},
        {QStringLiteral("acceleration"), QStringLiteral("Ramp speeds by the rates.")},
        {QStringLiteral("fault"),
         QStringLiteral("A reply fault, NAME or NAME=VALUE; repeatable. Names: ") +
             names::faultNames().join(QLatin1Char(' ')),
         QStringLiteral("fault")},
        {QStringLiteral("link"), QStringLiteral("Create a symbolic link to the device."),
         QStringLiteral("path")},
        {QStringLiteral("ignore-eof"),
         QStringLiteral("Keep serving when standard input ends (for runs in the background).")},
        {QStringLiteral("trace"), QStringLiteral("Log commands and replies on standard error.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")},
        {{QStringLiteral("V"), QStringLiteral("version")}, QStringLiteral("Show the version.")},
    });
}

} // namespace

bool parseOptions(const QStringList &arguments, Options *options, QString *error)
{
    QCommandLineParser p;
    declareOptions(p);
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    options->help = p.isSet(QStringLiteral("help"));
    options->version = p.isSet(QStringLiteral("version"));
    // Help and version skip every other check, so "--help --model nonsense" still shows the help.
    if (options->help || options->version)
        return true;
    const auto model = names::model(p.value(QStringLiteral("model")));
    if (!model) {
        *error = QStringLiteral("bad --model '%1'").arg(p.value(QStringLiteral("model")));
        return false;
    }
    options->model = *model;
    if (!readNumber(p, QStringLiteral("speed"), &options->speed, error) ||
        !readNumber(p, QStringLiteral("turnaround"), &options->turnaroundMs, error))
        return false;
    options->pacing = p.isSet(QStringLiteral("pacing"));
    options->acceleration = p.isSet(QStringLiteral("acceleration"));
    options->ignoreEof = p.isSet(QStringLiteral("ignore-eof"));
    options->trace = p.isSet(QStringLiteral("trace"));
    options->link = p.value(QStringLiteral("link"));
    // Each --fault is appended in order; the first bad one stops parsing.
    for (const QString &f : p.values(QStringLiteral("fault"))) {
        if (!parseFault(f, options, error))
            return false;
    }
    // A speed of 0 passes readNumber but makes parsing fail here.
    return options->speed > 0;
}

QString usageText()
{
    QCommandLineParser p;
    declareOptions(p);
    // The program's name, not the path it was started by.
    QString text = p.helpText();
    // helpText begins with "Usage: " and the path the program was started by; everything before "
    // [options]" is replaced, so "Usage: ./build/klx-sim [options]" becomes "Usage: klx-sim
    // [options]".
    const qsizetype nameEnd = text.indexOf(QLatin1String(" [options]"));
    if (text.startsWith(QLatin1String("Usage: ")) && nameEnd > 0)
        text.replace(0, nameEnd, QStringLiteral("Usage: klx-sim"));
    return text;
}

} // namespace klxsim::tool
