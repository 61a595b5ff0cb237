/*
 * Turns klxctl's command-line arguments into a CliOptions or a one-line error, and builds the
 * usage text from the same option set. parseCli runs fixed stages: rewrite a bare --simulator to
 * carry a model, parse with a QCommandLineParser prepared by setUp, read the valued options, the
 * flags, the positional command words, then the cross-option checks. Each stage after parsing runs
 * only while the error is still empty, so the first problem found is the one reported, except
 * readFlags, which always runs. usageText calls setUp too, so the help lists exactly the options
 * the parser accepts.
 */
#include "cli_options.h"

#include "exit_codes.h"

#include "core/help_text.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace klxctl {

namespace {

// Simulator models accepted. The first is the default for a bare --simulator and the one named in
// the help. Input is upper-cased before it is compared, so "qt830k" matches.
const QStringList kModels = {QStringLiteral("QT850KW"), QStringLiteral("QT830K"),
                             QStringLiteral("QT830KW")};
// --speed must equal one of these strings exactly: " 9600" or "9600.0" is refused.
const QStringList kSpeeds = {QStringLiteral("9600"), QStringLiteral("19200"),
                             QStringLiteral("38400"), QStringLiteral("57600"),
                             QStringLiteral("115200")};

// One positional command word, the kind it maps to, and whether it consumes the next positional
// word as its argument.
struct CommandWord
{
    const char *word;
    CommandKind kind;
    const char *argument; // name of its argument in messages, or nullptr
};

// commandWord searches this table in order with an exact, case-sensitive match, so "Info" is an
// unknown command.
constexpr CommandWord kCommandWords[] = {
    {"info", CommandKind::Info, nullptr},        {"upload", CommandKind::Upload, "FILE"},
    {"download", CommandKind::Download, "FILE"}, {"verify", CommandKind::Verify, "FILE"},
    {"status", CommandKind::Status, nullptr},    {"watch", CommandKind::Watch, nullptr},
    {"send", CommandKind::Send, "LINE"},         {"dry-run", CommandKind::DryRun, "FILE"},
};

QCommandLineOption option(const QStringList &names, const QString &description,
                          const QString &valueName = {})
{
    return QCommandLineOption(names, description, valueName);
}

QList<QCommandLineOption> options()
{
    const QString s = QStringLiteral(" ");
    return {
        option({"d", "device"},
               "COM1..COM16 or USB (through the port table), a device path (/dev/ttyUSB0) or a "
               "device server (rfc2217://HOST:PORT, tcp://HOST:PORT)",
               "DEV"),
        option({"s", "speed"}, "speed tried first: " + kSpeeds.join(s), "BPS"),
        option({"devices"},
               "upload or verify every controller of FILE (lines of NAME DEVICE) into or "
               "against DIR/NAME.qtd",
               "FILE"),
        option({"jobs"}, "--devices: controllers served at once (default 4)", "N"),
        option({"simulator"},
               "use the built-in simulated controller; MODEL may be left out: " + kModels.join(s) +
                   " (default " + kModels.first() + ")",
               "MODEL"),
        option({"program", "programs"}, "transfer only the programs"),
        option({"parameters", "parameter"},
               "transfer only the parameters, modes and home-search settings"),
        option({"axis"}, "transfer (dry-run: run) only one axis", "X|Y"),
        option({"force"}, "download programs that fail the program check"),
        option({"json"}, "info, status and watch print JSON (one object per line)"),
        option({"count"}, "watch: stop after N cycles", "N"),
        option({"timeout"}, "send: collect replies for MS milliseconds (default 500)", "MS"),
        option({"from"}, "dry-run: start the programs at register REG (default 0)", "REG"),
        option({"csv"}, "dry-run: write the path as CSV to OUT", "OUT"),
        option({"input"}, "dry-run: input N of IJP is on (1) or off (0); inputs not given are off",
               "N=0|1"),
        option({"trace"},
               "write every line sent and received, with its time and what was done with it, "
               "to FILE (- for standard error), one line at a time",
               "FILE"),
        option({"q", "quiet"}, "no progress line and no line saying what was done"),
        option({"h", "help"}, "this text"),
        option({"V", "version"}, "the version"),
    };
}

void setUp(QCommandLineParser &p)
{
    p.setApplicationDescription(commandsText());
    p.addOptions(options());
    p.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("a command, see above"),
                            QStringLiteral("COMMAND [ARGUMENT] [COMMAND [ARGUMENT]...]"));
}

// "--simulator" may stand without its model: it then takes the default model, unless the
// next argument names one.
QStringList withSimulatorModel(const QStringList &arguments)
{
    QStringList out;
    // ["--simulator","info"] becomes ["--simulator=QT850KW","info"], while
    // ["--simulator","qt830k"] is kept so the parser takes qt830k as the value. Everything from
    // "--" on is copied unchanged, so words after it are never rewritten.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            out += arguments.mid(i);
            break;
        }
        const bool nextIsModel =
            i + 1 < arguments.size() && kModels.contains(arguments.at(i + 1).toUpper());
        out.append(arg == QLatin1String("--simulator") && !nextIsModel
                       ? QStringLiteral("--simulator=") + kModels.first()
                       : arg);
    }
    return out;
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString parserError(const QCommandLineParser &p)
{
    if (!p.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option ") + dashed(p.unknownOptionNames().first());
    // This relies on the exact English wording of QCommandLineParser's missing-value message. Any
    // other text falls through and is returned as the parser gave it.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.+)'\\.$"));
    const QRegularExpressionMatch m = missing.match(p.errorText());
    if (m.hasMatch())
        return m.captured(1) + QStringLiteral(" needs a value");
    return p.errorText();
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // A negative, empty or non-numeric text gives nullopt, while "0" passes. Callers apply their
    // own bounds, as checkDevicesList does for --jobs.
    return ok && v >= 0 ? std::optional<int>(v) : std::nullopt;
}

QString readDryRunValues(const QCommandLineParser &p, CliOptions &o)
{
    if (p.isSet(QStringLiteral("from"))) {
        const std::optional<int> reg = wholeNumber(p.value(QStringLiteral("from")));
        if (!reg || *reg > 63)
            return QStringLiteral("--from takes a register 0 to 63");
        o.fromRegister = *reg;
    }
    o.csvFile = p.value(QStringLiteral("csv"));
    // N is any run of digits and the value only 0 or 1. "3=1" is read, while "x=1" and "3=2" are
    // refused.
    static const QRegularExpression input(QStringLiteral("^(\\d+)=([01])$"));
    for (const QString &v : p.values(QStringLiteral("input"))) {
        const QRegularExpressionMatch m = input.match(v);
        if (!m.hasMatch())
            return QStringLiteral("--input takes N=0 or N=1");
        o.inputs.insert(m.captured(1).toInt(), m.captured(2) == QLatin1String("1"));
    }
    return {};
}

// Reads the options with values into `o`; the first problem found, or nothing.
QString readValues(const QCommandLineParser &p, CliOptions &o)
{
    o.device = p.value(QStringLiteral("device"));
    // An unset --device leaves o.device empty, which connectController reads as "use the saved
    // port". A set but blank one is an error.
    if (p.isSet(QStringLiteral("device")) && o.device.trimmed().isEmpty())
        return QStringLiteral("the device name is empty: --device takes COM1..COM16, USB or "
                              "a device path");
    o.speed = p.value(QStringLiteral("speed"));
    if (p.isSet(QStringLiteral("speed")) && !kSpeeds.contains(o.speed))
        return QStringLiteral("--speed takes one of ") + kSpeeds.join(QStringLiteral(", "));
    // The axis is upper-cased first, so "--axis x" is accepted and stored as "X".
    o.axis = p.value(QStringLiteral("axis")).toUpper();
    if (p.isSet(QStringLiteral("axis")) && o.axis != QLatin1String("X") &&
        o.axis != QLatin1String("Y"))
        return QStringLiteral("--axis takes X or Y");
    // o.simulator stays empty unless the option is set. After withSimulatorModel, a set
    // --simulator always carries a value here.
    if (p.isSet(QStringLiteral("simulator"))) {
        o.simulator = p.value(QStringLiteral("simulator")).toUpper();
        if (!kModels.contains(*o.simulator))
            return QStringLiteral("--simulator takes ") + kModels.join(QStringLiteral(", "));
    }
    o.devices = p.value(QStringLiteral("devices"));
    if (p.isSet(QStringLiteral("devices")) && o.devices.trimmed().isEmpty())
        return QStringLiteral("--devices takes the file that lists the controllers");
    o.trace = p.value(QStringLiteral("trace"));
    if (p.isSet(QStringLiteral("trace")) && o.trace.isEmpty())
        return QStringLiteral("--trace takes a file, or - for standard error");
    // One trace file cannot follow a list of controllers, each run by a klxctl of its own.
    if (!o.trace.isEmpty() && !o.devices.isEmpty())
        return QStringLiteral("--trace follows one controller, not a --devices list");
    using NumberOption = std::pair<const char *, int *>;
    // An unset option leaves its target as CliOptions initialised it. Only negativity is checked
    // here, so "--count 0" is stored as 0.
    for (const auto &[name, target] :
         {NumberOption{"count", &o.count}, NumberOption{"timeout", &o.timeoutMs},
          NumberOption{"jobs", &o.jobs}}) {
        const QString key = QString::fromLatin1(name);
        if (!p.isSet(key))
            continue;
        const std::optional<int> n = wholeNumber(p.value(key));
        if (!n)
            return QStringLiteral("--%1 takes a whole number").arg(key);
        *target = *n;
    }
    // The dry-run values are read last, so their errors appear only once every earlier option is
    // valid.
    return readDryRunValues(p, o);
}

void readFlags(const QCommandLineParser &p, CliOptions &o)
{
    const bool programs = p.isSet(QStringLiteral("program"));
    const bool parameters = p.isSet(QStringLiteral("parameters"));
    // Both fields are overwritten only when at least one of the two flags is given. "--program"
    // alone sets programs true and parameters false, and neither flag leaves CliOptions' own
    // values.
    if (programs || parameters) {
        o.programs = programs;
        o.parameters = parameters;
    }
    o.force = p.isSet(QStringLiteral("force"));
    o.json = p.isSet(QStringLiteral("json"));
    o.quiet = p.isSet(QStringLiteral("quiet"));
    o.help = p.isSet(QStringLiteral("help"));
    o.version = p.isSet(QStringLiteral("version"));
}

const CommandWord *commandWord(const QString &word)
{
    for (const CommandWord &w : kCommandWords) {
        if (word == QLatin1String(w.word))
            return &w;
    }
    return nullptr;
}

QString readCommands(const QStringList &words, CliOptions &o)
{
    // Each word is looked up and, if its command takes an argument, the next word is taken
    // verbatim, even a command word. "upload info" uploads a file named info, and "upload a.qtd
    // verify a.qtd" yields two commands.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const CommandWord *found = commandWord(words.at(i));
        if (!found)
            return QStringLiteral("unknown command ") + words.at(i);
        Command c{found->kind, {}};
        // The ++i here moves past the argument, so the loop's own ++i lands on the next command
        // word. A trailing "upload" gives "upload needs a FILE".
        if (found->argument && ++i >= words.size())
            return QStringLiteral("%1 needs a %2").arg(found->word, found->argument);
        if (found->argument)
            c.argument = words.at(i);
        o.commands.append(c);
    }
    return {};
}

bool hasCommand(const CliOptions &o, CommandKind kind)
{
    for (const Command &c : o.commands) {
        if (c.kind == kind)
            return true;
    }
    return false;
}

// --devices runs one upload or verify per controller, each in a klxctl of its own.
QString checkDevicesList(const QCommandLineParser &p, const CliOptions &o)
{
    // Without --devices, --jobs has nothing to apply to and is refused rather than ignored.
    if (o.devices.isEmpty()) {
        if (p.isSet(QStringLiteral("jobs")))
            return QStringLiteral("--jobs applies only to --devices");
        return {};
    }
    if (p.isSet(QStringLiteral("device")) || o.simulator)
        return QStringLiteral("--devices excludes --device and --simulator");
    // Exactly one command, either upload or verify. --help and --version are let through so they
    // still print with a --devices option present.
    const bool one = o.commands.size() == 1 && (o.commands[0].kind == CommandKind::Upload ||
                                                o.commands[0].kind == CommandKind::Verify);
    if (!one && !o.help && !o.version)
        return QStringLiteral("--devices takes one command: upload DIR or verify DIR");
    // The range is checked only when --devices is used, after wholeNumber has already refused
    // negatives.
    if (o.jobs < 1 || o.jobs > 32)
        return QStringLiteral("--jobs takes 1 to 32");
    return {};
}

QString checkCombination(const QCommandLineParser &p, const CliOptions &o)
{
    // The checks run in this order and the first failure is returned. With neither --help nor
    // --version, a run without commands is refused.
    if (o.simulator && p.isSet(QStringLiteral("device")))
        return QStringLiteral("--simulator and --device exclude each other");
    if (o.commands.isEmpty() && !o.help && !o.version)
        return QStringLiteral("no command given");
    if (p.isSet(QStringLiteral("count")) && !hasCommand(o, CommandKind::Watch))
        return QStringLiteral("--count applies only to watch");
    // Options valid only for dry-run are refused when no dry-run command is present, even if given
    // with a value.
    for (const char *name : {"from", "csv", "input"}) {
        if (p.isSet(QString::fromLatin1(name)) && !hasCommand(o, CommandKind::DryRun))
            return QStringLiteral("--%1 applies only to dry-run").arg(QLatin1String(name));
    }
    return checkDevicesList(p, o);
}

} // namespace

// error is an out parameter and must be empty on entry. If it is not, every stage after parsing is
// skipped and nullopt comes back. On success it is left empty.
std::optional<CliOptions> parseCli(const QStringList &arguments, QString &error)
{
    QCommandLineParser p;
    setUp(p);
    CliOptions o;
    // QCommandLineParser takes the first element as the program name, so "klxctl" is put in front
    // of the rewritten arguments.
    if (!p.parse(QStringList{QStringLiteral("klxctl")} + withSimulatorModel(arguments)))
        error = parserError(p);
    if (error.isEmpty())
        error = readValues(p, o);
    readFlags(p, o);
    if (error.isEmpty())
        error = readCommands(p.positionalArguments(), o);
    if (error.isEmpty())
        error = checkCombination(p, o);
    // The partly filled options are dropped on any error. The caller gets only the message.
    if (!error.isEmpty())
        return std::nullopt;
    return o;
}

QString usageText()
{
    QCommandLineParser p;
    setUp(p);
    QString text = klx::helpTextNamed(p, QStringLiteral("klxctl"));
    // A blank line is inserted after the first line of the help text, and the exit codes follow at
    // the end.
    text.insert(text.indexOf(QLatin1Char('\n')) + 1, QLatin1Char('\n'));
    return text + QLatin1Char('\n') + exitCodesText();
}

} // namespace klxctl
