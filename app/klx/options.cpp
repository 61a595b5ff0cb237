#include "options.h"

namespace {

bool takeValue(const QStringList &args, qsizetype &i, const QString &attached, QString &value)
{
    if (!attached.isNull()) {
        value = attached;
        return true;
    }
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1Char('-')))
        return false;
    value = args.at(++i);
    return true;
}

// "--simulator", "--simulator MODEL" or "--simulator=MODEL"; "KLX-2RT" and "KLX-1RT" name
// the usual models too.
bool takeModel(const QStringList &args, qsizetype &i, const QString &attached, Options &o)
{
    QString model = attached;
    if (model.isNull() && i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1Char('-')))
        model = args.at(++i);
    model = model.isEmpty() ? kSimulatorModels.first() : model.toUpper();
    if (model == QLatin1String("KLX-2RT"))
        model = QStringLiteral("QT850KW");
    if (model == QLatin1String("KLX-1RT"))
        model = QStringLiteral("QT830K");
    o.simulator = model;
    return kSimulatorModels.contains(model);
}

bool readOne(const QStringList &args, qsizetype &i, Options &o, QString &error)
{
    const QString arg = args.at(i);
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? arg : arg.left(eq);
    const QString attached = eq < 0 ? QString() : arg.mid(eq + 1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h"))
        o.help = true;
    else if (name == QLatin1String("--version") || name == QLatin1String("-v"))
        o.version = true;
    else if (name == QLatin1String("--simulator")) {
        if (!takeModel(args, i, attached, o))
            error =
                QStringLiteral("--simulator takes ") + kSimulatorModels.join(QStringLiteral(", "));
    } else if (name == QLatin1String("--device") || name == QLatin1String("--screenshots")) {
        QString &target = name == QLatin1String("--device") ? o.device : o.screenshots;
        if (!takeValue(args, i, attached, target) || target.isEmpty())
            error = name + QStringLiteral(" needs a value");
    } else {
        error = QStringLiteral("unknown argument ") + arg;
    }
    return error.isEmpty();
}

} // namespace

std::optional<Options> parseOptions(const QStringList &args, QString &error)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i)
        if (!readOne(args, i, o, error))
            return std::nullopt;
    if (o.simulator && !o.device.isEmpty()) {
        error = QStringLiteral("--simulator and --device exclude each other");
        return std::nullopt;
    }
    return o;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: klx [OPTION]...\n"
        "The operator and programming tool of the KLX-1RT/2RT motion controllers.\n"
        "\n"
        "  --simulator [MODEL]  work with the built-in simulated controller instead of a\n"
        "                       serial port; MODEL is QT850KW (KLX-2RT, the default),\n"
        "                       QT830K or QT830KW (KLX-1RT); its settings are kept apart\n"
        "  --device PATH        use the device PATH (for example /dev/ttyUSB0 or a\n"
        "                       pseudo-terminal) for the saved port, for this run only\n"
        "  --screenshots DIR    render every window in its typical states to PNG files in\n"
        "                       DIR and exit (works without a display)\n"
        "  --help               show this help and exit\n"
        "  --version            show the version and exit\n"
        "\n"
        "Without options klx connects to the port and speed chosen last in its Option menu.\n");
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
