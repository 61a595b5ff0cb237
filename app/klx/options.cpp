/*
 * Turns klx's arguments into Options. Qt's own options are removed first, and a bare or spaced
 * --simulator is rewritten to --simulator=MODEL. Then QCommandLineParser, set up by setUp, parses
 * the result, and readOptions checks and copies the values. The first problem found becomes the
 * error text. usageText builds its own parser with the same setUp, so the help text always matches
 * what is parsed.
 */
#include "options.h"

#include "qt_options.h"

#include "core/help_text.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "KLX-2RT" and "KLX-1RT" name the usual models too.
QString modelName(const QString &word)
{
    // Case is ignored: "qt830kw" becomes "QT830KW", and the product names map to models. Any other
    // word is returned uppercased and checked later.
    const QString m = word.toUpper();
    if (m == QLatin1String("KLX-2RT"))
        return kSimulatorModels.first();
    if (m == QLatin1String("KLX-1RT"))
        return QStringLiteral("QT830K");
    return m;
}

// The word after --simulator is its model unless it is an option or names a file.
bool isModelWord(const QString &word)
{
    // Example: "qt830k" counts as a model, while "-d", "job.qtd" or "dir/x" do not, and leave the
    // default model in place.
    return !word.startsWith(QLatin1Char('-')) && !word.contains(QLatin1Char('.')) &&
           !word.contains(QLatin1Char('/'));
}

// "--simulator" may stand without its model: "--simulator MODEL" becomes "--simulator=MODEL"
// and a lone "--simulator" takes the default model.
QStringList withSimulatorModel(const QStringList &args)
{
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Everything from "--" on is copied unchanged, so a file named "--simulator" after it
        // stays a file.
        if (arg == QLatin1String("--")) {
            out += args.mid(i);
            break;
        }
        if (arg != QLatin1String("--simulator")) {
            out << arg;
            continue;
        }
        // Example: ["--simulator","-d","/dev/x"] becomes ["--simulator=QT850KW","-d","/dev/x"]. An
        // argument already written as "--simulator=QT830K" passes through untouched.
        const bool modelNext = i + 1 < args.size() && isModelWord(args.at(i + 1));
        out << QStringLiteral("--simulator=") +
                   (modelNext ? args.at(++i) : kSimulatorModels.first());
    }
    return out;
}

void setUp(QCommandLineParser &p)
{
    p.setApplicationDescription(
        QStringLiteral("The operator and programming tool of the KLX-1RT/2RT motion "
                       "controllers.\nWithout options klx connects to the port and speed chosen "
                       "last in its Option menu."));
    p.addOptions({
        {{QStringLiteral("d"), QStringLiteral("device")},
         QStringLiteral("Use the device PATH (/dev/ttyUSB0, a pseudo-terminal, or a device "
                        "server: rfc2217://HOST:PORT, tcp://HOST:PORT) for the saved port, for "
                        "this run only."),
         QStringLiteral("PATH")},
        {QStringLiteral("simulator"),
         QStringLiteral("Work with the built-in simulated controller instead of a serial port. "
                        "MODEL may be left out: QT850KW (KLX-2RT, the default), QT830K or "
                        "QT830KW (KLX-1RT). Its settings are kept apart."),
         QStringLiteral("MODEL")},
        {QStringLiteral("trace"),
         QStringLiteral("Write every line sent and received, with its time and what was done "
                        "with it, to FILE (- for standard error), one line at a time. The "
                        "View > Communication window shows the same."),
         QStringLiteral("FILE")},
        {QStringLiteral("screenshots"),
         QStringLiteral("Render every window in its typical states to PNG files in DIR, "
                        "again on a dark desktop in DIR/dark and at twice the scale in DIR/2x, "
                        "and exit (works without a display; with QT_SCALE_FACTOR set, only "
                        "the set at that scale)."),
         QStringLiteral("DIR")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")},
        {{QStringLiteral("V"), QStringLiteral("version")}, QStringLiteral("Show the version.")},
    });
    p.addPositionalArgument(QStringLiteral("FILE"),
                            QStringLiteral("A data file (.qtd) to load at start-up. While on "
                                           "line klx asks, naming the file, before writing it "
                                           "into the controller."),
                            QStringLiteral("[FILE]"));
}

QString parserError(const QCommandLineParser &p)
{
    if (!p.unknownOptionNames().isEmpty()) {
        const QString name = p.unknownOptionNames().first();
        // One-letter names get one dash, longer names two, so the message echoes the usual
        // spelling.
        return QStringLiteral("unknown option ") + (name.size() == 1 ? "-" : "--") + name;
    }
    // Qt's English "Missing value" message is shortened to klx's wording; any other parser error
    // is passed on as it is.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.+)'\\.$"));
    const QRegularExpressionMatch m = missing.match(p.errorText());
    if (m.hasMatch())
        return m.captured(1) + QStringLiteral(" needs a value");
    return p.errorText();
}

// The options read into `o`; the first problem found, or nothing.
QString readOptions(const QCommandLineParser &p, Options &o)
{
    o.help = p.isSet(QStringLiteral("help"));
    o.version = p.isSet(QStringLiteral("version"));
    o.device = p.value(QStringLiteral("device"));
    o.screenshots = p.value(QStringLiteral("screenshots"));
    o.trace = p.value(QStringLiteral("trace"));
    for (const char *name : {"device", "screenshots", "trace"}) {
        // Catches an empty value such as "--device=", which the parser accepts as set.
        if (p.isSet(QLatin1String(name)) && p.value(QLatin1String(name)).isEmpty())
            return QStringLiteral("--%1 needs a value").arg(QLatin1String(name));
    }
    if (p.isSet(QStringLiteral("simulator"))) {
        o.simulator = modelName(p.value(QStringLiteral("simulator")));
        // Checked after modelName, so the product names and any letter case pass.
        if (!kSimulatorModels.contains(*o.simulator))
            return QStringLiteral("--simulator takes ") +
                   kSimulatorModels.join(QStringLiteral(", "));
    }
    // Both options choose the port, so only one may be given.
    if (o.simulator && !o.device.isEmpty())
        return QStringLiteral("--simulator and --device exclude each other");
    const QStringList files = p.positionalArguments();
    if (files.size() > 1)
        return QStringLiteral("one data file at a time: ") + files.join(QLatin1Char(' '));
    if (!files.isEmpty())
        o.file = QFileInfo(files.first()).absoluteFilePath();
    return {};
}

} // namespace

std::optional<Options> parseOptions(const QStringList &args, QString &error)
{
    QCommandLineParser p;
    setUp(p);
    const QStringList own = withSimulatorModel(withoutQtOptions(args));
    Options o;
    // The parser treats the first element as the program name, so "klx" is put in front.
    error = p.parse(QStringList{QStringLiteral("klx")} + own) ? readOptions(p, o) : parserError(p);
    if (!error.isEmpty())
        return std::nullopt;
    return o;
}

QString usageText()
{
    QCommandLineParser p;
    setUp(p);
    // Adds a note on Qt's options, which this parser never sees.
    return klx::helpTextNamed(p, QStringLiteral("klx")) +
           QStringLiteral("\nQt's own options are accepted too, such as -style NAME, "
                          "-platform NAME and -reverse.\n");
}

QString noDisplayText()
{
    return QStringLiteral(
        "klx: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "klx is a desktop application and needs a graphical display. On this machine you can:\n"
        "  - run it on a virtual display:      xvfb-run -a klx --simulator\n"
        "  - use the command-line companion:   klxctl --help\n"
        "  - render its windows to PNG files:  klx --screenshots DIR\n");
}
